/*
 * Draws one registered shot offscreen and supplies the helpers its steps call. render installs
 * virtual timers and a host bridge that answers from hostAnswers, resets the module's globals,
 * pushes the shot's component and runs setup. It then builds a fresh QQmlEngine whose network
 * serves only the addresses in served and shows the root of EKycModule::rootUrl in a white window.
 * The root is left to settle, driven by afterShown, settled again and grabbed. QML warnings, step
 * faults and layout faults are appended to the caller's list, each prefixed with the shot name,
 * and the stack, scope, bridge and timers are cleared afterwards.
 */
#include "page_shots.h"

#include "components/ekyc_fonts.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "main/state_objects.h"
#include "layout_check.h"
#include "offline_network.h"
#include "platform/host_bridge.h"
#include "platform/loading_overlay.h"
#include "platform/platform_info.h"
#include "platform/timers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace ekyc::shots {

namespace {

// Encodes into memory; if encoding fails the returned array stays empty.
QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picture served for the built-in logo address: the project's own word mark, the one the
// service simulator serves to the demo host.
QImage defaultLogo() {
    return QImage(QStringLiteral(":/page_shots/talvik_logo.png"));
}

// Walks visual child items depth first, so an image loading anywhere under the item keeps settle
// waiting.
bool anyImageLoading(QQuickItem* item) {
    // Image, AnimatedImage and BorderImage: status 2 is Loading.
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
        return true;
    for (QQuickItem* child : item->childItems()) {
        if (anyImageLoading(child))
            return true;
    }
    return false;
}

// Lets loaders, images and bindings settle; real time, bounded.
void settle(QQuickItem* root) {
    // Pumps events in slices of up to 20 ms for at least 250 ms and at most 3 s of real time. It
    // stops early only once no image is loading and the root's settled property is true; at 3 s
    // the loop ends whatever the state.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Past the entry animations (toast sheets slide in for 150 ms) and the transitions of
        // pages coming and going.
        if (clock.elapsed() > 250 && !anyImageLoading(root) && root->property("settled").toBool())
            break;
    }
    // One more pass runs events queued during the loop's last slice.
    QCoreApplication::processEvents();
}

// A name containing ':' is used as a full URL, such as qrc:/...; any other is resolved through
// Navigator::qmlUrl.
QString urlOf(const QString& component) {
    return component.contains(QLatin1Char(':')) ? component : Navigator::qmlUrl(component);
}

// The faults of the shot being drawn that its own steps met (a tap that misses the window).
QStringList* g_stepFaults = nullptr;

// What QML prints while a shot is drawn. Not every warning reaches the engine's warnings signal
// (a binding loop is printed straight to the log), so the log is read as well; a warning the
// signal brought is printed to the log in the same words and is not listed twice.
struct QmlLog {
    QStringList* warnings = nullptr;
    const Shot* shot = nullptr;
    QtMessageHandler next = nullptr;
};
QmlLog g_qmlLog;

// Only warnings and worse from .qml files are noted, minus those holding the expected text, and a
// repeat of the same line is listed once. Every message still goes on to the previous handler, and
// while g_qmlLog.warnings is null, outside a render, nothing is noted.
void noteQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QLatin1String file(context.file ? context.file : "");
    if (g_qmlLog.warnings && type != QtDebugMsg && type != QtInfoMsg &&
        file.endsWith(QLatin1String(".qml")) &&
        (g_qmlLog.shot->expectedWarning.isEmpty() ||
         !message.contains(g_qmlLog.shot->expectedWarning))) {
        const QString warning = g_qmlLog.shot->name + QStringLiteral(": ") + message;
        if (!g_qmlLog.warnings->contains(warning))
            g_qmlLog.warnings->append(warning);
    }
    if (g_qmlLog.next)
        g_qmlLog.next(type, context, message);
}

void resetModule(Navigator& navigator, QSize screen) {
    AppConfig::instance().reset();
    AppData::instance().clear();
    LoadingOverlay::current().hide();
    PlatformInfo::current().setIOS(false);
    PlatformInfo::current().setTopInset(0);
    PlatformInfo::current().setBottomInset(0);
    PlatformInfo::current().setLeftInset(0);
    PlatformInfo::current().setRightInset(0);
    PlatformInfo::current().setScreenSize(screen);
    AppScope::instance().reset();
    // State objects are declared again on the freshly reset scope, so each shot starts from the
    // same set.
    declareStateObjects(AppScope::instance());
    // Entries are removed from the top down until the stack is empty.
    while (navigator.count() > 0)
        navigator.remove(navigator.top());
    AppConfig::instance().setBuildContext({&navigator, &PlatformInfo::current()});
}

} // namespace

Navigator& ShotContext::navigator() {
    return *EKycModule::instance().navigator();
}

NavigatorEntry* ShotContext::push(const QString& component, const QVariantMap& properties,
                                  QObject* state, NavigatorEntry::Kind kind) {
    return navigator().push(kind, urlOf(component), properties, state);
}

// Events run both before the clock moves, so queued work starts first, and after, so work that the
// fired timers queued runs too.
void ShotContext::advance(qint64 milliseconds) {
    QCoreApplication::processEvents();
    timers->advance(milliseconds);
    QCoreApplication::processEvents();
}

void ShotContext::serve(const QString& url, const QByteArray& bytes,
                        const QByteArray& contentType) {
    served.insert(url, {bytes, contentType});
}

void ShotContext::servePng(const QString& url, const QImage& image) {
    serve(url, pngBytes(image), "image/png");
}

void ShotContext::answerHost(const QString& channel, const QString& method, const QVariant& value) {
    hostAnswers.insert(channel + QLatin1Char('/') + method, value);
}

QQuickItem* ShotContext::find(QQuickItem* root, const QString& objectName) {
    // Starting at the window's content item also reaches popups and other items that are not under
    // root; the first match in depth-first order wins.
    QQuickItem* top = root->window() ? root->window()->contentItem() : root;
    std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = search(child))
                return found;
        }
        return nullptr;
    };
    return search(top);
}

void ShotContext::tap(QQuickItem* item) {
    if (!item || !item->window())
        return;
    // The centre in scene coordinates: a 100 x 40 item at scene position (20, 700) is tapped at
    // (70, 720).
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // A tap the window never receives leaves the page as it was, and the picture would not show
    // what the shot is named for.
    if (!QRect(QPoint(), item->window()->size()).contains(at)) {
        if (g_stepFaults) {
            g_stepFaults->append(QStringLiteral("a tap on \"%1\" at (%2, %3) lies outside the "
                                                "%4 x %5 window")
                                     .arg(item->objectName())
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(item->window()->width())
                                     .arg(item->window()->height()));
        }
        return;
    }
    // The click goes to the window at that point, so the topmost item there receives it, which may
    // not be `item` itself.
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

void ShotContext::type(QQuickItem* anyItem, const QString& text) {
    if (!anyItem || !anyItem->window())
        return;
    // Each character goes to the window as a press and a release with key code 0 and the character
    // as text, and the window routes it to the focused item; the item only names the window.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(anyItem->window(), &press);
        QCoreApplication::sendEvent(anyItem->window(), &release);
    }
    QCoreApplication::processEvents();
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

QString fileNameOf(const QString& shotName) {
    QString name = shotName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + QStringLiteral(".png");
}

QImage render(const Shot& shot, QStringList* warnings) {
    registerFonts();
    VirtualTimers timers;
    Timers::setCurrent(&timers);
    ShotContext context;
    context.timers = &timers;
    context.servePng(AppConfig::defaultLogo(), defaultLogo());

    CallbackHostBridge bridge(
        [&context](QString channel, QString method, QVariant) -> QCoro::Task<QVariant> {
            const QString key = channel + QLatin1Char('/') + method;
            if (context.hostAnswers.contains(key))
                co_return context.hostAnswers.value(key);
            // Unanswered calls stay pending, like a host that never answers.
            struct Never {
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) const noexcept {}
                void await_resume() const noexcept {}
            };
            // Never suspends without keeping the handle, so the coroutine is never resumed and its
            // caller's await never ends.
            co_await Never{};
            co_return QVariant();
        });
    HostBridge::setCurrent(&bridge);

    Navigator& navigator = *EKycModule::instance().navigator();
    // The reset comes before the push so the entry starts from fresh globals. Setup runs before
    // the engine exists, and its served addresses are copied when the network factory is built.
    resetModule(navigator, shot.screen);
    if (!shot.component.isEmpty())
        navigator.push(shot.kind, urlOf(shot.component), shot.properties);
    if (shot.setup)
        shot.setup(context);

    QImage picture;
    {
        // The handler is installed only for this block; the guard restores the previous handler
        // and clears g_qmlLog on every way out.
        g_qmlLog = {warnings, &shot, qInstallMessageHandler(noteQmlWarning)};
        const auto restoreLog = qScopeGuard([] {
            qInstallMessageHandler(g_qmlLog.next);
            g_qmlLog = {};
        });
        QQmlEngine engine;
        // The served table is copied at this point, so addresses added later, for example in
        // afterShown, are never served by this engine.
        OfflineNetworkFactory network([&context] {
            QHash<QString, OfflineNetwork::Resource> resources;
            for (auto it = context.served.cbegin(); it != context.served.cend(); ++it)
                resources.insert(it.key(), {it->bytes, it->contentType});
            return resources;
        }());
        engine.setNetworkAccessManagerFactory(&network);
        // Engine warnings are filtered by expectedWarning but, unlike the log handler, not checked
        // for duplicates.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                         [warnings, &shot](const QList<QQmlError>& errors) {
                             for (const QQmlError& error : errors) {
                                 if (!shot.expectedWarning.isEmpty() &&
                                     error.toString().contains(shot.expectedWarning))
                                     continue;
                                 warnings->append(shot.name + QStringLiteral(": ") +
                                                  error.toString());
                             }
                         });
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(shot.screen);
        QQmlComponent component(&engine, EKycModule::rootUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        if (!root) {
            warnings->append(shot.name + QStringLiteral(": ") + component.errorString());
        } else {
            root->setParentItem(window.contentItem());
            root->setSize(shot.screen);
            window.show();
            root->forceActiveFocus();
            settle(root.get());
            if (shot.afterShown) {
                // g_stepFaults is set only while afterShown runs, so a tap outside the window is
                // recorded only for this shot's own steps.
                QStringList stepFaults;
                g_stepFaults = &stepFaults;
                shot.afterShown(context, root.get());
                g_stepFaults = nullptr;
                for (const QString& fault : std::as_const(stepFaults))
                    warnings->append(shot.name + QStringLiteral(": ") + fault);
                settle(root.get());
            }
            // The grabbed picture and the screen rectangle both go to the layout check, which
            // reports faults by geometry.
            picture = window.grabWindow();
            const QStringList faults =
                layout::check(window.contentItem(), QRectF(QPointF(), shot.screen), picture);
            for (const QString& fault : faults)
                warnings->append(shot.name + QStringLiteral(": geometry: ") + fault);
        }
        // The root and the stack entries are destroyed while the engine and window still exist,
        // and the events that follow let deferred deletions finish before those go out of scope.
        root.reset();
        while (navigator.count() > 0)
            navigator.remove(navigator.top());
        QCoreApplication::processEvents();
    }
    // The bridge and timers are locals of this function, so they are unset before it returns.
    AppScope::instance().reset();
    HostBridge::setCurrent(nullptr);
    Timers::setCurrent(nullptr);
    return picture;
}

} // namespace ekyc::shots
