/*
 * Drives a scenario's JSON steps against the live window and checks what the module does. run
 * installs a console sink that keeps every printed line and counts rendered frames; then it passes
 * each step to runStep, which dispatches on the step's key to touches, typing, checks of the
 * screen, the host's records or the simulator's state. All waiting goes through waitFor and pump,
 * which spin the event loop and move the module's virtual clock with real time, holding it while a
 * toast waits to be drawn. saveShot pictures the phone screen after page steps and stack changes
 * and checks each picture's layout; the first failing step saves a "failed" picture and ends the
 * run with 1.
 */
#include "walkthrough.h"

#include "demo_host.h"
#include "helpers/console.h"
#include "layout_check.h"
#include "main/ekyc_module.h"
#include "onboarding_simulator.h"
#include "platform/loading_overlay.h"
#include "platform/navigator.h"
#include "platform/timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

// The wait for a step without "timeoutMs". watchToasts also uses it as the longest time an undrawn
// toast holds the clock.
constexpr int kDefaultTimeoutMs = 15000;
// Time for a page to load, lay out and finish its entry animation before its picture.
constexpr int kSettleMs = 250;
// How often a wait moves the module's virtual clock on.
constexpr int kClockTickMs = 5;

// Throws a JSON type error for a non-string value; run reports that as a "malformed step".
QString text(const nlohmann::ordered_json& value) {
    return QString::fromStdString(value.get<std::string>());
}

// The file name without folder or ".qml", e.g. "qrc:/EKyc/step_three/Page.qml" gives "Page".
QString baseName(const QString& component) {
    QString name = component.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String(".qml")))
        name.chop(4);
    return name;
}

// The opacity threshold treats an item that has faded almost fully out as hidden.
bool isShown(const QQuickItem* item) {
    return item->isVisible() && item->opacity() > 0.01 && item->width() > 0 && item->height() > 0;
}

// Depth-first in tree order, parent before children. An invisible item prunes its whole subtree,
// since its children are not visible either.
void collect(QQuickItem* item, const std::function<void(QQuickItem*)>& visit) {
    if (!item->isVisible())
        return;
    visit(item);
    for (QQuickItem* child : item->childItems())
        collect(child, visit);
}

// The fields that take a secret, by objectName (numbered boxes by their common start), with
// the key under which the module sends what is typed into them. The console masks the values
// of those keys, so a secret printed under its key never reaches the output.
constexpr std::pair<const char*, const char*> kSecretFields[] = {
    {"otpBox", "otp"},
    {"answerField", "answerQuestion"},
};

// Only the last "/" segment is matched, by prefix, so "form/otpBox3" maps to "otp".
const char* secretKeyOf(const QString& objectName) {
    const QString name = objectName.section(QLatin1Char('/'), -1);
    for (const auto& [field, key] : kSecretFields) {
        if (name.startsWith(QLatin1String(field)))
            return key;
    }
    return nullptr;
}

bool holdsSecret(const QQuickItem* item) {
    // Walks up through the ancestors, so a text item inside a secret field counts as secret too.
    for (; item; item = item->parentItem()) {
        if (secretKeyOf(item->objectName()))
            return true;
    }
    return false;
}

// A step as printed: text typed into a secret field goes under the field's key.
QString printable(const nlohmann::ordered_json& step) {
    // Steps that are not typing, or whose field is not secret, print exactly as written.
    if (!step.is_object() || !step.contains("type") || !step.contains("text") ||
        !step.at("type").is_string())
        return QString::fromStdString(step.dump());
    const char* key = secretKeyOf(text(step.at("type")));
    if (!key)
        return QString::fromStdString(step.dump());
    // E.g. {"type":"otpBox1","text":"123456"} prints as {"type":"otpBox1","otp":"123456"}, and the
    // console masks the value under "otp".
    nlohmann::ordered_json shown = step;
    shown.erase("text");
    shown[key] = step.at("text");
    return QString::fromStdString(shown.dump());
}

// The scroll view that holds the item, if any.
QQuickItem* scrollerOf(QQuickItem* item) {
    // The search starts at the parent, so a scroll view is never its own scroller; the result is
    // nullptr when no ancestor is a Flickable.
    QQuickItem* flickable = item->parentItem();
    while (flickable && !flickable->inherits("QQuickFlickable"))
        flickable = flickable->parentItem();
    return flickable;
}

// No page of the module is still coming or going (the module's root says so).
bool stackSettled(QQuickItem* screen) {
    // Stays true when no visible "ekycRoot" exists, so a screen without the module counts as
    // settled.
    bool settled = true;
    collect(screen, [&settled](QQuickItem* item) {
        if (item->objectName() == QLatin1String("ekycRoot"))
            settled = settled && item->property("settled").toBool();
    });
    return settled;
}

std::optional<Qt::Key> keyNamed(const QString& name) {
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("Back"), Qt::Key_Back},
        {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Tab"), Qt::Key_Tab},
    };
    // Names are matched case-sensitively; any other name is unknown.
    if (auto it = keys.find(name); it != keys.end())
        return *it;
    return std::nullopt;
}

} // namespace

Walkthrough::Walkthrough(Context context, QString name, nlohmann::ordered_json steps, QDir pictures)
    : m_context(std::move(context))
    , m_name(std::move(name))
    , m_steps(std::move(steps))
    , m_pictures(std::move(pictures)) {}

Walkthrough::~Walkthrough() = default;

void Walkthrough::print(const QString& line) const {
    ekyc::Console::print(QStringLiteral("[walkthrough %1] %2").arg(m_name, line));
}

int Walkthrough::run() {
    // The console still writes every line; the walkthrough keeps them for "printed".
    ekyc::Console::setSink([this](const QString& line) {
        m_printed.append(line);
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    // The guard puts the console back on every return, including the early return of a failed
    // step.
    const auto restore = qScopeGuard([] { ekyc::Console::resetSink(); });
    // Every render loop polishes the items on this thread and then says afterAnimating.
    const QMetaObject::Connection frames = QObject::connect(
        m_context.window, &QQuickWindow::afterAnimating, m_context.window, [this] { ++m_frames; },
        Qt::DirectConnection);
    const auto stopCounting = qScopeGuard([frames] { QObject::disconnect(frames); });
    m_context.window->requestActivate();
    // The first page gets time to appear before the first step looks for anything.
    pump(kSettleMs);
    QElapsedTimer clock;
    clock.start();
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        const nlohmann::ordered_json& step = *it;
        // Steps are numbered from 1; the number goes into printed lines and is what toasts are
        // recorded under.
        ++m_index;
        const QString what = printable(step);
        // Starts as a failure so that a step whose parsing throws ends failed.
        Result result{Outcome::Failed, {}};
        try {
            result = runStep(step);
        } catch (const nlohmann::json::exception& error) {
            result = {Outcome::Failed, QStringLiteral("malformed step: ") + error.what()};
        }
        // Two digits, zero-padded: step 7 prints as "07".
        const QString number = QStringLiteral("%1").arg(m_index, 2, 10, QLatin1Char('0'));
        if (result.outcome == Outcome::Failed) {
            // The failure picture is saved before anything else can change the screen.
            saveShot(QStringLiteral("failed"));
            print(QStringLiteral("%1 FAILED %2: %3").arg(number, what, result.detail));
            print(QStringLiteral("screen: ") + describeScreen());
            return 1;
        }
        print(QStringLiteral("%1 ok     %2%3")
                  .arg(number, what,
                       result.detail.isEmpty()
                           ? QString()
                           : QStringLiteral(" (") + result.detail + QLatin1Char(')')));
        // A page step next pictures the new page itself, once it has settled.
        const auto next = std::next(it);
        // Without a following page step, the screen is pictured now if the stack changed. A
        // following page step pictures the page itself after it arrives and settles. The last step
        // always tries.
        if (next == m_steps.end() || !next->is_object() || !next->contains("page"))
            shootWhenScreenChanged();
    }
    // Geometry faults fail the run only after every step, so all pages are still pictured and
    // reported.
    if (m_geometryFaults > 0) {
        print(QStringLiteral("%1 geometry faults on the pictured pages").arg(m_geometryFaults));
        return 1;
    }
    print(QStringLiteral("every step behaved as the scenario says (%1 s)")
              .arg(double(clock.elapsed()) / 1000, 0, 'f', 1));
    return 0;
}

Walkthrough::Result Walkthrough::runStep(const nlohmann::ordered_json& step) {
    // value throws when "timeoutMs" is present but not a number.
    const int timeoutMs = step.value("timeoutMs", kDefaultTimeoutMs);
    if (step.contains("page"))
        return expectPage(text(step.at("page")), timeoutMs);
    if (step.contains("tap")) {
        // A form filled since the last picture is pictured as "<page>-filled" before the tap
        // changes it.
        if (m_typedSinceShot) {
            bool placeholder = false;
            saveShot(topPageName(&placeholder) + QStringLiteral("-filled"));
        }
        const QString name = text(step.at("tap"));
        // A capture button that did nothing (no frame yet, no face judged yet) is tapped
        // again, as a person would.
        if (step.contains("untilPage") || step.contains("untilSee") ||
            step.contains("untilEvent")) {
            const auto wanted = [&](const char* key) {
                return step.contains(key) ? text(step.at(key)) : QString();
            };
            const QString page = wanted("untilPage");
            const QString seen = wanted("untilSee");
            const QString event = wanted("untilEvent");
            // Only one goal is checked: "untilPage" first, then "untilSee", then "untilEvent".
            const auto reached = [&] {
                bool placeholder = false;
                if (!page.isEmpty())
                    return topPageName(&placeholder) == page;
                if (!seen.isEmpty())
                    return seesText(seen);
                return hostReceived(event, step.value("count", 1));
            };
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < timeoutMs) {
                if (findVisible(name)) {
                    Result tapped = tap(name, timeoutMs);
                    if (tapped.outcome != Outcome::Done)
                        return tapped;
                }
                if (waitFor(reached, 3000))
                    return {Outcome::Done, {}};
            }
            return {Outcome::Failed, QStringLiteral("tapping \"%1\" did not lead on").arg(name)};
        }
        // With "underOverlay" the tap may land while the loading overlay is up. "asShown" forbids
        // scrolling, so the item must already be wholly in view. "thumb" taps beside a resting
        // thumb.
        if (!step.value("underOverlay", false) && !waitForLoaded(timeoutMs))
            return {Outcome::Failed, QStringLiteral("the loading overlay stayed up")};
        return tap(name, timeoutMs, !step.value("asShown", false),
                   step.value("thumb", false) ? Touch::BesideThumb : Touch::Tap);
    }
    if (step.contains("hold")) {
        const QString name = text(step.at("hold"));
        // A name can carry at most one resting finger at a time.
        if (m_held.count(name))
            return {Outcome::Failed, QStringLiteral("a finger rests on \"%1\" already").arg(name)};
        if (!step.value("underOverlay", false) && !waitForLoaded(timeoutMs))
            return {Outcome::Failed, QStringLiteral("the loading overlay stayed up")};
        return tap(name, timeoutMs, !step.value("asShown", false), Touch::Hold);
    }
    if (step.contains("lift")) {
        // "lift" takes one name or an array of names lifted together.
        const nlohmann::ordered_json& lift = step.at("lift");
        QStringList names;
        if (lift.is_array()) {
            for (const auto& name : lift)
                names.append(text(name));
        } else {
            names.append(text(lift));
        }
        return liftFingers(names);
    }
    if (step.contains("drag")) {
        const QString name = text(step.at("drag"));
        const QString until = step.contains("untilShown") ? text(step.at("untilShown")) : QString();
        // Without "by" the drag distance is 0.
        return drag(name, step.value("by", 0.0), until, timeoutMs);
    }
    if (step.contains("type")) {
        if (!waitForLoaded(timeoutMs))
            return {Outcome::Failed, QStringLiteral("the loading overlay stayed up")};
        return type(text(step.at("type")), text(step.at("text")), step.value("replace", false),
                    timeoutMs);
    }
    if (step.contains("key"))
        return pressKey(text(step.at("key")));
    if (step.contains("systemBack")) {
        // The platform's back action (Android's back button or gesture) as the module gets it.
        if (ekyc::EKycModule::instance().navigator()->back()) {
            pump(50);
            return {Outcome::Done, {}};
        }
        return {Outcome::Failed, QStringLiteral("the back action closed nothing")};
    }
    if (step.contains("see")) {
        const QString wanted = text(step.at("see"));
        bool visible = false;
        // Text counts only once polish is done. A toast drawn and closed again also counts, if it
        // was seen during the previous step or this one.
        const auto seen = [&] {
            visible = polished() && seesText(wanted);
            return visible || toastSeenSince(m_index - 1, wanted);
        };
        if (waitFor(seen, timeoutMs))
            return {Outcome::Done, visible ? QString()
                                           : QStringLiteral("a toast shown since step %1 began, "
                                                            "closed again")
                                                 .arg(m_index - 1, 2, 10, QLatin1Char('0'))};
        return {Outcome::Failed, QStringLiteral("no visible text holds \"%1\"").arg(wanted)};
    }
    if (step.contains("item")) {
        const QString name = text(step.at("item"));
        const QString wanted = step.contains("text") ? text(step.at("text")) : QString();
        const QByteArray property =
            step.contains("property") ? text(step.at("property")).toUtf8() : QByteArray();
        // With "property", the item's property of that name also holds the value "is".
        const auto holds = [&](const QQuickItem* item) {
            if (property.isEmpty())
                return true;
            const QVariant value = item->property(property.constData());
            const nlohmann::ordered_json& is = step.at("is");
            if (is.is_boolean())
                return value.metaType().id() == QMetaType::Bool && value.toBool() == is.get<bool>();
            if (is.is_number())
                return value.isValid() && value.toDouble() == is.get<double>();
            return is.is_string() && value.toString() == text(is);
        };
        const auto shown = [&] {
            if (!polished())
                return false;
            const QQuickItem* item = findVisible(name);
            return item && holds(item) &&
                   (wanted.isEmpty() || item->property("text").toString().contains(wanted));
        };
        if (waitFor(shown, timeoutMs))
            return {Outcome::Done, {}};
        // A mismatch of the property is reported first; otherwise the shown text is reported,
        // masked as "***" for secret fields.
        const QQuickItem* item = findVisible(name);
        if (item && !holds(item))
            return {Outcome::Failed, QStringLiteral("\"%1\" has %2 %3")
                                         .arg(name, QString::fromUtf8(property),
                                              item->property(property.constData()).toString())};
        return {Outcome::Failed,
                item ? QStringLiteral("\"%1\" shows \"%2\"")
                           .arg(name, holdsSecret(item) ? QStringLiteral("***")
                                                        : item->property("text").toString())
                     : QStringLiteral("no visible item \"%1\"").arg(name)};
    }
    if (step.contains("scroll")) {
        // Brings an item to the middle of the screen, as a person does before opening a list.
        const QString name = text(step.at("scroll"));
        QString why;
        QQuickItem* item = waitForPlaced(name, timeoutMs, &why);
        if (!item)
            return {Outcome::Failed, why};
        // toMiddle scrolls even when the item is already wholly in view.
        scrollIntoView(item, timeoutMs, true);
        return {Outcome::Done, {}};
    }
    if (step.contains("gone")) {
        const QString name = text(step.at("gone"));
        if (waitFor([&] { return polished() && findVisible(name) == nullptr; }, timeoutMs))
            return {Outcome::Done, {}};
        return {Outcome::Failed, QStringLiteral("\"%1\" is still shown").arg(name)};
    }
    if (step.contains("printed")) {
        const QString wanted = text(step.at("printed"));
        const int times = step.value("count", 1);
        // filter matches by substring, so lines that merely contain the text also count toward
        // "count".
        if (waitFor([&] { return m_printed.filter(wanted).size() >= times; }, timeoutMs))
            return {Outcome::Done, {}};
        return {Outcome::Failed, QStringLiteral("the console printed no such line")};
    }
    if (step.contains("event")) {
        const QString name = text(step.at("event"));
        if (waitFor([&] { return hostReceived(name, step.value("count", 1)); }, timeoutMs))
            return {Outcome::Done, {}};
        return {Outcome::Failed, QStringLiteral("the host received no such event; it got: ") +
                                     m_context.host->events().join(QStringLiteral(" | "))};
    }
    if (step.contains("success")) {
        // The step succeeds only if every listed part is a substring of the raw data text.
        if (!waitFor([&] { return !m_context.host->successRaw().isEmpty(); }, timeoutMs))
            return {Outcome::Failed, QStringLiteral("the host received no \"success\" call")};
        for (const auto& part : step.at("success")) {
            if (!m_context.host->successRaw().contains(text(part)))
                return {Outcome::Failed, QStringLiteral("the success payload lacks %1: %2")
                                             .arg(text(part), m_context.host->successRaw())};
        }
        return {Outcome::Done, {}};
    }
    if (step.contains("successOf"))
        return checkSuccessPayload(text(step.at("successOf")), timeoutMs);
    if (step.contains("hostClose")) {
        // Any value other than "allow" taps the refuse button.
        const bool allow = text(step.at("hostClose")) == QLatin1String("allow");
        if (!waitFor([&] { return m_context.host->closeAsked(); }, timeoutMs))
            return {Outcome::Failed, QStringLiteral("the host was not asked to close")};
        // The dialog is pictured before the host's button removes it.
        shootWhenScreenChanged();
        saveShot(QStringLiteral("host-close-dialog"));
        return tap(allow ? QStringLiteral("hostCloseAllow") : QStringLiteral("hostCloseRefuse"),
                   timeoutMs);
    }
    if (step.contains("closed")) {
        const bool expected = step.at("closed").get<bool>();
        // With "closed": true it waits for the close. With false it lets "forMs" (default 1000 ms)
        // pass and then checks that the module is still open.
        if (expected ? waitFor(m_context.moduleClosed, timeoutMs)
                     : (pump(step.value("forMs", 1000)), !m_context.moduleClosed()))
            return {Outcome::Done, {}};
        return {Outcome::Failed, expected ? QStringLiteral("the module did not close")
                                          : QStringLiteral("the module closed")};
    }
    if (step.contains("reopen")) {
        bool reopened = false;
        // The coroutine runs until its first suspension here; the waitFor below pumps events so it
        // can finish and set the flag.
        [](Walkthrough* self, bool keepView, bool* done) -> QCoro::Task<> {
            co_await self->m_context.reopenModule(keepView);
            *done = true;
        }(this, step.value("keepView", false), &reopened);
        if (!waitFor([&] { return reopened; }, timeoutMs))
            return {Outcome::Failed, QStringLiteral("the module did not start again")};
        // The restarted module gets time to show its first page before the next step.
        pump(kSettleMs);
        return {Outcome::Done, {}};
    }
    if (step.contains("requests")) {
        const QString path = text(step.at("requests"));
        const int wanted = step.value("count", 1);
        const auto count = [&] {
            int n = 0;
            for (const auto& request : m_context.simulator->requests()) {
                // Leading slashes are stripped, so a received "/api/x" matches a step's "api/x".
                QString received = request.path;
                while (received.startsWith(QLatin1Char('/')))
                    received.remove(0, 1);
                if (received == path)
                    ++n;
            }
            return n;
        };
        // The count must equal "count" when it first reaches it. A surplus already there fails,
        // while requests arriving later are not seen.
        if (waitFor([&] { return count() >= wanted; }, timeoutMs) && count() == wanted)
            return {Outcome::Done, {}};
        return {Outcome::Failed, QStringLiteral("the service got %1 such requests").arg(count())};
    }
    if (step.contains("lastStep")) {
        const QString phone = text(step.at("lastStep"));
        const QString wanted = text(step.at("is"));
        if (waitFor([&] { return m_context.simulator->leadLastStep(phone) == wanted; }, timeoutMs))
            return {Outcome::Done, {}};
        return {Outcome::Failed, QStringLiteral("the lead's step code is \"%1\"")
                                     .arg(m_context.simulator->leadLastStep(phone))};
    }
    if (step.contains("accountOf")) {
        const QString phone = text(step.at("accountOf"));
        const QString wanted = text(step.at("is"));
        if (waitFor([&] { return m_context.simulator->leadAccountNumber(phone) == wanted; },
                    timeoutMs))
            return {Outcome::Done, {}};
        return {Outcome::Failed, QStringLiteral("the lead's account number is \"%1\"")
                                     .arg(m_context.simulator->leadAccountNumber(phone))};
    }
    if (step.contains("advance")) {
        const qint64 milliseconds = step.at("advance").get<qint64>();
        // Work already posted is handled before the virtual clock jumps by the given milliseconds.
        QCoreApplication::processEvents();
        m_context.timers->advance(milliseconds);
        pump(kSettleMs);
        return {Outcome::Done, {}};
    }
    if (step.contains("stack")) {
        QStringList wanted;
        for (const auto& name : step.at("stack"))
            wanted << text(name);
        // Compares base names in the navigator's entry order and needs the whole list to match.
        if (waitFor([&] { return stackNames() == wanted; }, timeoutMs))
            return {Outcome::Done, {}};
        return {Outcome::Failed,
                QStringLiteral("the stack is [%1]").arg(stackNames().join(QStringLiteral(", ")))};
    }
    // A "note" step only prints.
    if (step.contains("note"))
        return {Outcome::Done, {}};
    if (step.contains("wait")) {
        // Real time passes, and the virtual clock follows it through pump.
        pump(step.at("wait").get<int>());
        return {Outcome::Done, {}};
    }
    if (step.contains("shot")) {
        saveShot(text(step.at("shot")));
        return {Outcome::Done, {}};
    }
    return {Outcome::Failed, QStringLiteral("unknown step")};
}

// Checks the last "success" call against the final result the simulator holds for the phone
// number. The argument must be exactly {"data": text}. That text must parse to an object with
// "status" "SUCCESS" and a string "data", which in turn parses to an object. Every field of the
// simulator's result must appear there with an equal value.
Walkthrough::Result Walkthrough::checkSuccessPayload(const QString& phone, int timeoutMs) {
    if (!waitFor([&] { return m_context.host->successArgument().isValid(); }, timeoutMs))
        return {Outcome::Failed, QStringLiteral("the host received no \"success\" call")};
    const QVariant argument = m_context.host->successArgument();
    const QVariantMap map = argument.toMap();
    if (argument.metaType().id() != QMetaType::QVariantMap || map.size() != 1 ||
        map.value(QStringLiteral("data")).metaType().id() != QMetaType::QString)
        return {Outcome::Failed, QStringLiteral("the success argument is not {\"data\": text}")};
    const nlohmann::ordered_json expected = m_context.simulator->finalResult(phone);
    if (expected.is_null())
        return {Outcome::Failed,
                QStringLiteral("the service has no final result for %1").arg(phone)};
    const std::string payload = map.value(QStringLiteral("data")).toString().toStdString();
    // Parsing without exceptions gives a discarded value for bad text, which then fails the
    // is_object check.
    const auto answer = nlohmann::ordered_json::parse(payload, nullptr, false);
    if (!answer.is_object() || answer.value("status", "") != "SUCCESS" ||
        !answer.contains("data") || !answer.at("data").is_string())
        return {Outcome::Failed, QStringLiteral("the success text is not the final answer: ") +
                                     QString::fromStdString(payload)};
    const auto result =
        nlohmann::ordered_json::parse(answer.at("data").get<std::string>(), nullptr, false);
    if (!result.is_object())
        return {Outcome::Failed, QStringLiteral("the answer's data is not a JSON object")};
    QStringList differing;
    // Only the simulator's keys are compared, so extra fields in the module's result pass.
    for (const auto& [key, value] : expected.items()) {
        if (!result.contains(key) || result.at(key) != value)
            differing << QString::fromStdString(key);
    }
    if (!differing.isEmpty())
        return {Outcome::Failed, QStringLiteral("the result differs from the service's in %1: %2")
                                     .arg(differing.join(QStringLiteral(", ")),
                                          QString::fromStdString(result.dump()))};
    // The detail reports the result's field count and its "accountNumber", empty when absent.
    return {Outcome::Done, QStringLiteral("%1 fields as the service decided, account %2")
                               .arg(result.size())
                               .arg(QString::fromStdString(result.value("accountNumber", "")))};
}

Walkthrough::Result Walkthrough::expectPage(const QString& name, int timeoutMs) {
    bool placeholder = false;
    const auto arrived = [&] {
        const QString top = topPageName(&placeholder);
        return top == name;
    };
    if (!waitFor(arrived, timeoutMs)) {
        return {Outcome::Failed,
                QStringLiteral("the top page is %1").arg(topPageName(&placeholder))};
    }
    // A placeholder stands in for a page not built, so a step naming it fails even when the name
    // matches.
    if (placeholder)
        return {Outcome::Failed, QStringLiteral("%1 is only a placeholder page").arg(name)};
    pump(kSettleMs);
    // The page pictured as it opened is pictured again once settled, in its place.
    ekyc::Navigator* navigator = ekyc::EKycModule::instance().navigator();
    // When the last picture was taken as this same page opened (same top entry and stack size),
    // that file is removed and its number reused. For example "05-EKycFace.png" from the opening
    // is replaced by the settled "05-…" picture.
    if (m_lastShotOpening && navigator->top() == m_shotEntry.data() &&
        navigator->count() == m_shotCount && m_pictures.remove(m_lastShotFile))
        --m_shots;
    saveShot(name);
    return {Outcome::Done, {}};
}

Walkthrough::Result Walkthrough::tap(const QString& objectName, int timeoutMs, bool scrolling,
                                     Touch touch) {
    QString why;
    // Waits until the item stands still and is the top item of its name.
    QQuickItem* item = waitForPlaced(objectName, timeoutMs, &why);
    if (!item)
        return {Outcome::Failed, why};
    if (scrolling)
        scrollIntoView(item, timeoutMs);
    else if (!inView(item))
        return {Outcome::Failed, QStringLiteral("\"%1\" is not in view").arg(objectName)};
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // The centre is checked against the phone screen, since the window can be wider than the
    // phone.
    if (!screenRect().contains(at))
        return {Outcome::Failed, QStringLiteral("\"%1\" lies off the screen").arg(objectName)};
    if (touch == Touch::BesideThumb)
        fingerTapBesideThumb(at);
    else if (touch == Touch::Hold)
        layFinger(objectName, at);
    else if (!m_held.empty())
        fingerTapBesideHeld(at);
    else
        QTest::mouseClick(m_context.window, Qt::LeftButton, {}, at);
    pump(50);
    return {Outcome::Done, {}};
}

// One touch sequence, made without auto-commit, serves every held finger. Each call marks all
// resting fingers stationary so that the caller's next commit keeps them down.
QTest::QTouchEventSequence& Walkthrough::heldStill() {
    if (!m_fingers) {
        m_fingers = std::make_unique<QTest::QTouchEventSequence>(
            QTest::touchEvent(m_context.window, touchScreen(), false));
    }
    for (const auto& [name, finger] : m_held)
        m_fingers->stationary(finger.id);
    return *m_fingers;
}

void Walkthrough::layFinger(const QString& objectName, QPoint at) {
    // Finger ids only grow and are never reused, so a new finger never takes a resting finger's
    // id.
    const int id = m_nextFinger++;
    heldStill().press(id, at).commit();
    m_held[objectName] = {id, at};
}

Walkthrough::Result Walkthrough::liftFingers(const QStringList& objectNames) {
    QStringList names = objectNames;
    // A name listed twice lifts one finger once.
    names.removeDuplicates();
    // Every name is checked before any finger lifts: a step that fails leaves them all resting.
    for (const QString& name : std::as_const(names)) {
        if (!m_held.contains(name))
            return {Outcome::Failed, QStringLiteral("no finger rests on \"%1\"").arg(name)};
    }
    std::vector<HeldFinger> lifted;
    for (const QString& name : std::as_const(names))
        lifted.push_back(m_held.extract(name).mapped());
    // The lifted fingers are already out of m_held, so they are released, not marked stationary,
    // in the same commit.
    QTest::QTouchEventSequence& touches = heldStill();
    for (const HeldFinger& finger : lifted)
        touches.release(finger.id, finger.at);
    touches.commit();
    pump(50);
    return {Outcome::Done, {}};
}

// A tap by a new finger while the held fingers keep resting.
void Walkthrough::fingerTapBesideHeld(QPoint at) {
    const int id = m_nextFinger++;
    heldStill().press(id, at).commit();
    pump(30);
    heldStill().release(id, at).commit();
}

void Walkthrough::fingerTapBesideThumb(QPoint at) {
    // The thumb of the hand that holds the phone, on the screen's left edge.
    const QRectF screen = screenRect();
    // The thumb rests 3 points in from the screen's left edge, 70% of the way down. On an
    // 844-point screen starting at 0 that is y 590.
    const QPoint thumb(int(screen.left()) + 3, int(screen.top() + screen.height() * 0.7));
    // One sequence, so that the resting thumb stays where it was laid.
    QTest::QTouchEventSequence touches = QTest::touchEvent(m_context.window, touchScreen(), false);
    touches.press(0, thumb).commit();
    pump(30);
    touches.stationary(0).press(1, at).commit();
    pump(30);
    touches.stationary(0).release(1, at).commit();
    pump(30);
    touches.release(0, thumb).commit();
}

Walkthrough::Result Walkthrough::drag(const QString& objectName, qreal by, const QString& until,
                                      int timeoutMs) {
    QString why;
    QQuickItem* item = waitForPlaced(objectName, timeoutMs, &why);
    if (!item)
        return {Outcome::Failed, why};
    // The visible part of the item, clipped to the phone screen.
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) &
                         screenRect();
    // Start and end lie by/2 either side of the centre: by 300 moves the finger from 150 above to
    // 150 below, and a negative by moves it upward.
    const QPointF start = shown.center() - QPointF(0, by / 2);
    const QPointF end = shown.center() + QPointF(0, by / 2);
    if (!shown.contains(start) || !shown.contains(end))
        return {Outcome::Failed,
                QStringLiteral("a drag of %1 does not fit inside \"%2\"").arg(by).arg(objectName)};
    // Where a scroll view stands (0 for any other item: it does not move).
    const auto position = [item] { return item->property("contentY").toReal(); };
    // A person drags again until what they look for shows, or the page goes no further.
    constexpr int kMostDrags = 20;
    // Up to 20 drags. The target is checked before each one, so the reported count is the number
    // of drags done.
    for (int i = 0; i < kMostDrags; ++i) {
        if (!until.isEmpty()) {
            if (QQuickItem* wanted = findVisible(until);
                wanted && waitForLaidOut(wanted, timeoutMs) && inView(wanted))
                return {Outcome::Done, QStringLiteral("%1 drags").arg(i)};
        }
        const qreal before = position();
        fingerDrag(start, end);
        // Where the page stopped is read once it is laid out there: a list that grew meanwhile
        // lets it go further.
        waitFor([item] { return !item->property("moving").toBool(); }, timeoutMs);
        waitForLaidOut(item, timeoutMs);
        // Without "untilShown" one drag is the whole step, and the detail reports how far contentY
        // changed.
        if (until.isEmpty())
            return {Outcome::Done, QStringLiteral("moved by %1").arg(before - position())};
        // An unchanged position means the page can go no further.
        if (position() == before)
            break;
    }
    return {Outcome::Failed,
            QStringLiteral("dragging \"%1\" did not bring \"%2\" into view").arg(objectName, until)};
}

QPointingDevice* Walkthrough::touchScreen() {
    // Made once and shared by every touch sequence of the run.
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

void Walkthrough::fingerDrag(QPointF from, QPointF to) {
    QPointingDevice* const finger = touchScreen();
    // Each temporary sequence commits when it goes out of scope.
    QTest::touchEvent(m_context.window, finger).press(0, from.toPoint());
    constexpr int kMoves = 12;
    // Twelve moves 8 ms apart, evenly spaced. From y 100 to y 400 each move is 25 points.
    for (int i = 1; i <= kMoves; ++i) {
        pump(8);
        QTest::touchEvent(m_context.window, finger)
            .move(0, (from + (to - from) * qreal(i) / kMoves).toPoint());
    }
    // It rests before it lifts, so the page stops where the finger left it.
    pump(120);
    QTest::touchEvent(m_context.window, finger).move(0, to.toPoint());
    QTest::touchEvent(m_context.window, finger).release(0, to.toPoint());
    pump(50);
}

Walkthrough::Result Walkthrough::type(const QString& objectName, const QString& value, bool replace,
                                      int timeoutMs) {
    // The tap gives the field focus before any key is sent.
    Result tapped = tap(objectName, timeoutMs);
    if (tapped.outcome != Outcome::Done)
        return tapped;
    if (replace) {
        // Ctrl+A then Backspace clears what the field held.
        QTest::keyClick(m_context.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_context.window, Qt::Key_Backspace);
    }
    for (const QChar c : value) {
        // Digits and ASCII letters get their key codes, e.g. 'b' gives Key_B with text "b"; any
        // other character is sent with key 0 and only its text.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue()
                        : (c.unicode() < 128 && c.isLetter())
                            ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                            : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(m_context.window, &press);
        QCoreApplication::sendEvent(m_context.window, &release);
        pump(5);
    }
    pump(50);
    // The next tap first pictures the filled form.
    m_typedSinceShot = true;
    return {Outcome::Done, {}};
}

Walkthrough::Result Walkthrough::pressKey(const QString& name) {
    const auto key = keyNamed(name);
    if (!key)
        return {Outcome::Failed, QStringLiteral("unknown key %1").arg(name)};
    QTest::keyClick(m_context.window, *key);
    pump(50);
    return {Outcome::Done, {}};
}

// Runs at least one round, even for 0 ms. Each round advances the virtual clock by the real time
// since the last round, unless a toast waits to be drawn. That time is then skipped, not saved for
// later.
void Walkthrough::pump(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // Sleeps until an event arrives; the ticks wake it often enough for the module's virtual
    // clock to follow real time closely.
    QTimer tick;
    // The 5 ms tick wakes the waiting event loop, so pump(50) moves the clock in about ten small
    // steps.
    tick.start(kClockTickMs);
    qint64 followed = 0;
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 now = clock.elapsed();
        if (m_context.timers && now > followed) {
            // The time a toast waits to be drawn is not part of its own.
            if (!watchToasts())
                m_context.timers->advance(now - followed);
            followed = now;
        }
    } while (clock.elapsed() < milliseconds);
}

// Returns true while some toast is on the stack but not yet seen on screen. Toasts whose entry has
// gone are dropped, new toast entries start being watched, and a toast whose message is visible is
// recorded with the current step number.
bool Walkthrough::watchToasts() {
    const ekyc::Navigator* navigator = ekyc::EKycModule::instance().navigator();
    std::erase_if(m_toasts, [navigator](const WatchedToast& toast) {
        return !toast.entry || !navigator || !navigator->contains(toast.entry);
    });
    if (!navigator)
        return false;
    for (ekyc::NavigatorEntry* entry : navigator->entries()) {
        if (entry->kind() == ekyc::NavigatorEntry::Toast &&
            std::none_of(m_toasts.begin(), m_toasts.end(),
                         [entry](const WatchedToast& toast) { return toast.entry == entry; })) {
            m_toasts.push_back({entry, {}, false});
            m_toasts.back().found.start();
        }
    }
    bool waiting = false;
    for (WatchedToast& toast : m_toasts) {
        if (toast.seen)
            continue;
        const QString message =
            toast.entry->properties().value(QStringLiteral("message")).toString();
        // A toast counts as seen only once polish is done and its message shows as visible text.
        if (polished() && seesText(message)) {
            toast.seen = true;
            m_seenToasts.append({message, m_index});
        } else if (navigator->indexOf(toast.entry) >= navigator->firstVisibleIndex() &&
                   toast.found.elapsed() < kDefaultTimeoutMs) {
            // A toast under a page opened above it is not drawn: it does not hold the clock.
            waiting = true;
        }
    }
    return waiting;
}

bool Walkthrough::toastSeenSince(int step, const QString& text) const {
    return std::any_of(m_seenToasts.begin(), m_seenToasts.end(), [&](const SeenToast& toast) {
        // Matches by substring on toasts recorded at the given step or later.
        return toast.step >= step && toast.text.contains(text);
    });
}

bool Walkthrough::waitForLoaded(int timeoutMs) {
    return waitFor([] { return !ekyc::LoadingOverlay::current().isVisible(); }, timeoutMs);
}

// The condition is checked before any pumping, so a met condition returns at once. A zero or
// negative timeout still gets one check, and between checks 10 ms are pumped.
bool Walkthrough::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        pump(10);
    }
    return true;
}

bool Walkthrough::polished() const {
    // True when no polish is pending for the window, i.e. the items' layouts are up to date.
    return !QQuickTest::qIsPolishScheduled(m_context.window);
}

bool Walkthrough::waitForLaidOut(QQuickItem* item, int timeoutMs) {
    const QPointer<QQuickItem> watched(item);
    // Where the item stands and what moves it: its centre on the screen (a spinner turns about
    // it), its size, and the content height of the scroll view that holds it or that it is.
    const auto placement = [&watched] {
        // A scroll view itself, or the scroll view around the item, supplies the content height;
        // without either it is 0.
        QQuickItem* flickable =
            watched->inherits("QQuickFlickable") ? watched.data() : scrollerOf(watched);
        return std::tuple(
            watched->mapToScene(QPointF(watched->width() / 2, watched->height() / 2)),
            watched->size(), flickable ? flickable->property("contentHeight").toReal() : 0.0);
    };
    QElapsedTimer clock;
    clock.start();
    // The item counts as laid out when two frames in a row give the same centre, size and content
    // height. A list still adding rows keeps changing its content height and so keeps this
    // waiting.
    auto last = placement();
    do {
        const int frames = m_frames;
        m_context.window->update();
        // Each round asks for a frame and waits until a newer frame is rendered with no polish
        // pending. A destroyed item ends the wait with false.
        if (!waitFor([&] { return !watched || (m_frames > frames && polished()); },
                     int(timeoutMs - clock.elapsed())) ||
            !watched)
            return false;
        const auto now = placement();
        if (now == last)
            return true;
        last = now;
    } while (clock.elapsed() <= timeoutMs);
    return false;
}

QQuickItem* Walkthrough::waitForPlaced(const QString& objectName, int timeoutMs, QString* why) {
    QElapsedTimer clock;
    clock.start();
    QQuickItem* item = nullptr;
    // Each round gets only the time left of the whole timeout.
    while (waitFor([&] { return (item = findVisible(objectName)) != nullptr; },
                   int(timeoutMs - clock.elapsed()))) {
        // Once laid out, the item of that name drawn on top may be another one.
        if (waitForLaidOut(item, int(timeoutMs - clock.elapsed())) &&
            findVisible(objectName) == item)
            return item;
        if (clock.elapsed() > timeoutMs) {
            *why = QStringLiteral("\"%1\" did not come to rest").arg(objectName);
            return nullptr;
        }
    }
    *why = QStringLiteral("no visible item \"%1\"").arg(objectName);
    return nullptr;
}

bool Walkthrough::hostReceived(const QString& event, int times) const {
    // Events are stored as "<name> <argument>". The trailing space keeps "start" from matching
    // "started …".
    const QString prefix = event + QLatin1Char(' ');
    int count = 0;
    for (const QString& received : m_context.host->events()) {
        if (received.startsWith(prefix))
            ++count;
    }
    return count >= times;
}

QQuickItem* Walkthrough::findVisible(const QString& objectName) const {
    // "outer/inner": the inner name inside an item of the outer name, innermost name last.
    const QStringList path = objectName.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.isEmpty())
        return nullptr;
    // Outer names are matched nearest ancestor first, from the end of the path. Other items may
    // stand between them: "dialog/ok" finds an "ok" with any ancestor named "dialog".
    const auto inside = [&path](const QQuickItem* item) {
        qsizetype wanted = path.size() - 2;
        for (const QQuickItem* parent = item->parentItem(); parent && wanted >= 0;
             parent = parent->parentItem()) {
            if (parent->objectName() == path[wanted])
                --wanted;
        }
        return wanted < 0;
    };
    // Later items in tree order are drawn above earlier ones: the last match is the top one.
    QQuickItem* found = nullptr;
    // The whole window is searched, including popups drawn over the phone screen.
    collect(m_context.window->contentItem(), [&](QQuickItem* item) {
        if (item->objectName() == path.last() && isShown(item) && inside(item))
            found = item;
    });
    return found;
}

bool Walkthrough::seesText(const QString& wanted) const {
    bool seen = false;
    collect(m_context.window->contentItem(), [&](QQuickItem* item) {
        if (seen || !isShown(item))
            return;
        const QVariant value = item->property("text");
        // Only a "text" property of string type counts, matched by substring.
        if (value.metaType().id() == QMetaType::QString && value.toString().contains(wanted))
            seen = true;
    });
    return seen;
}

QRectF Walkthrough::screenRect() const {
    return m_context.screen->mapRectToScene(
        QRectF(0, 0, m_context.screen->width(), m_context.screen->height()));
}

bool Walkthrough::inView(QQuickItem* item) const {
    // Wholly in view: the edge of the screen may hold a safe-area inset or a bar drawn over the
    // page.
    QRectF visible = screenRect();
    if (QQuickItem* flickable = scrollerOf(item))
        visible &= flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()));
    const QRectF inScene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // An item taller than the visible area only needs its centre in view.
    return inScene.height() <= visible.height() ? visible.contains(inScene)
                                                : visible.contains(inScene.center());
}

void Walkthrough::scrollIntoView(QQuickItem* item, int timeoutMs, bool toMiddle) {
    // A person scrolls a long page until what they want to tap is wholly in view.
    QQuickItem* flickable = scrollerOf(item);
    if ((!toMiddle && inView(item)) || !flickable)
        return;
    QQuickItem* content = flickable->property("contentItem").value<QQuickItem*>();
    if (!content)
        return;
    const QPointF inContent = item->mapToItem(content, QPointF(0, item->height() / 2));
    // contentY is bounded to [0, contentHeight − height]. With a view 600 high, content 2000 and
    // the item's centre at 1500, contentY becomes 1200. An item centred at 100 gives −200, bounded
    // to 0.
    const qreal maxY =
        qMax<qreal>(0, flickable->property("contentHeight").toReal() - flickable->height());
    flickable->setProperty("contentY",
                           qBound<qreal>(0, inContent.y() - flickable->height() / 2, maxY));
    pump(50);
    waitForLaidOut(item, timeoutMs);
}

// Always sets *placeholder, false unless the top page is a placeholder.
QString Walkthrough::topPageName(bool* placeholder) const {
    *placeholder = false;
    ekyc::Navigator* navigator = ekyc::EKycModule::instance().navigator();
    const ekyc::NavigatorEntry* top = navigator->topPage();
    if (!top)
        return QStringLiteral("(no page)");
    QString name = baseName(top->component());
    // The home entry is named by the page it loads. A placeholder home reports "EKycStepOne" so
    // that scenarios can name it.
    if (name == QLatin1String("EKycHome")) {
        name = baseName(ekyc::EKycModule::homePageUrl());
        if (name == QLatin1String("EKycPlaceholderPage")) {
            *placeholder = true;
            return QStringLiteral("EKycStepOne");
        }
    }
    if (name == QLatin1String("EKycPlaceholderPage")) {
        *placeholder = true;
        // Another placeholder page is named by its "title" property.
        return top->properties().value(QStringLiteral("title")).toString();
    }
    return name;
}

QStringList Walkthrough::stackNames() const {
    QStringList entries;
    for (const ekyc::NavigatorEntry* entry : ekyc::EKycModule::instance().navigator()->entries())
        entries << baseName(entry->component());
    return entries;
}

QString Walkthrough::describeScreen() const {
    const QStringList entries = stackNames();
    QStringList texts;
    // Up to 12 shown, non-empty texts, each simplified and cut to 60 characters, with secret
    // fields masked.
    collect(m_context.window->contentItem(), [&](QQuickItem* item) {
        const QVariant value = item->property("text");
        if (isShown(item) && value.metaType().id() == QMetaType::QString &&
            !value.toString().trimmed().isEmpty() && texts.size() < 12)
            texts << (holdsSecret(item) ? QStringLiteral("***")
                                        : value.toString().simplified().left(60));
    });
    return QStringLiteral("stack [%1], texts [%2]")
        .arg(entries.join(QStringLiteral(", ")), texts.join(QStringLiteral(" | ")));
}

void Walkthrough::saveShot(const QString& label) {
    // A page on its way in or out is pictured once it stands.
    waitFor([this] { return stackSettled(m_context.screen); }, 2000);
    const QImage picture = m_context.window->grabWindow();
    const qreal ratio = picture.devicePixelRatio();
    const QRectF screen = m_context.screen->mapRectToScene(
        QRectF(0, 0, m_context.screen->width(), m_context.screen->height()));
    // The crop is in device pixels. At ratio 2 a phone screen of 390×844 points at (0,0) gives
    // 780×1688 pixels.
    const QRect pixels(qRound(screen.x() * ratio), qRound(screen.y() * ratio),
                       qRound(screen.width() * ratio), qRound(screen.height() * ratio));
    // Numbered in order and zero-padded, with slashes in the label made dashes, e.g.
    // "03-EKycStepOne.png".
    const QString file = QStringLiteral("%1-%2.png")
                             .arg(++m_shots, 2, 10, QLatin1Char('0'))
                             .arg(QString(label).replace(QLatin1Char('/'), QLatin1Char('-')));
    const QImage shown = picture.copy(pixels);
    // A picture that cannot be written is printed but does not fail the run; its geometry is still
    // checked.
    if (!shown.save(m_pictures.filePath(file)))
        print(QStringLiteral("cannot write the picture %1").arg(m_pictures.filePath(file)));
    checkGeometry(file, screen, shown);
    m_lastShotFile = file;
    m_lastShotOpening = false;
    m_typedSinceShot = false;
    // The top entry and stack size recorded here let shootWhenScreenChanged and expectPage tell
    // whether the screen has changed since.
    ekyc::Navigator* navigator = ekyc::EKycModule::instance().navigator();
    m_shotEntry = navigator->top();
    m_shotCount = navigator->count();
}

void Walkthrough::checkGeometry(const QString& file, const QRectF& screen, const QImage& shown) {
    // The phone screen, then the popups that the window draws over it.
    QList<QQuickItem*> roots{m_context.screen};
    // Popups live in an overlay that is a direct child of the window's content item, outside the
    // phone screen.
    for (QQuickItem* child : m_context.window->contentItem()->childItems()) {
        if (child->inherits("QQuickOverlay"))
            roots << child;
    }
    for (const QString& fault : ekyc::layout::check(roots, screen, shown)) {
        print(QStringLiteral("geometry of %1: %2").arg(file, fault));
        // Faults are counted here; run fails on them after its last step.
        ++m_geometryFaults;
    }
}

void Walkthrough::shootWhenScreenChanged() {
    ekyc::Navigator* navigator = ekyc::EKycModule::instance().navigator();
    ekyc::NavigatorEntry* top = navigator->top();
    // Nothing has changed since the last picture, so none is taken.
    if (top == m_shotEntry.data() && navigator->count() == m_shotCount)
        return;
    pump(kSettleMs);
    // The top is read again after settling, since the stack may have moved meanwhile.
    top = navigator->top();
    saveShot(top ? baseName(top->component()) : QStringLiteral("empty"));
    // Marked as taken while opening, so a following page step can replace it with a settled
    // picture.
    m_lastShotOpening = true;
}
