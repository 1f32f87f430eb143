#pragma once

#include "platform/navigator.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QQuickItem;

namespace ekyc {
class VirtualTimers;
}

namespace ekyc::shots {

class ShotContext;

// One picture: a page or component drawn in one state.
struct Shot {
    // "<page or component>/<state>", e.g. "EKycStepOne/phone-error". Also the file name
    // ("EKycStepOne-phone-error.png").
    QString name;
    // The QML file drawn as the first entry of the page stack: a file of the module
    // ("step_one/EKycStepOne") or a full URL ("qrc:/page_shots/gallery/EKycBannerGallery.qml").
    // Empty: setup pushes the entries itself (ShotContext::push), e.g. a page with its state.
    QString component;
    // The entry's properties (the loader sets them on the page's root).
    QVariantMap properties;
    // Runs after the entry is pushed and before anything is drawn: host settings, state
    // objects, served images, further entries (dialogs, toasts) on top.
    std::function<void(ShotContext&)> setup;
    // Runs once the page is drawn, before the picture is taken: taps, typing, time.
    std::function<void(ShotContext&, QQuickItem* root)> afterShown;
    NavigatorEntry::Kind kind = NavigatorEntry::Page;
    // The phone screen in logical pixels.
    QSize screen{390, 844};
    // A QML warning that the state drawn causes on purpose (a picture that cannot load)
    // holds this text; empty: every warning fails the shot.
    QString expectedWarning{};
};

// What a shot's setup and afterShown work with. The module's globals are reset before each
// shot: host settings, token store, state objects, page stack, loading overlay, device
// (Android, no insets, 390 x 844), virtual time at 0.
class ShotContext {
public:
    Navigator& navigator();
    // Pushes an entry: a module file ("step_three/EKycStepThreeLivenessInstruction") or a full
    // URL, with its properties and the page state the entry owns.
    NavigatorEntry* push(const QString& component, const QVariantMap& properties = {},
                         QObject* state = nullptr,
                         NavigatorEntry::Kind kind = NavigatorEntry::Page);
    // Advances virtual time (toasts, countdowns, debounces) and lets events run.
    void advance(qint64 milliseconds);
    // Serves these bytes for a network address (a logo, a card picture); every other
    // address fails at once, so no shot touches the network.
    void serve(const QString& url, const QByteArray& bytes, const QByteArray& contentType);
    void servePng(const QString& url, const QImage& image);
    // Answers a host method call ("config"/"set_config", ...); unanswered calls never complete.
    void answerHost(const QString& channel, const QString& method, const QVariant& value);

    // For afterShown: the first item under `root` (popups included) with this objectName,
    // a tap on an item's centre, and typing into the focused field.
    static QQuickItem* find(QQuickItem* root, const QString& objectName);
    static void tap(QQuickItem* item);
    static void type(QQuickItem* anyItem, const QString& text);

    // Internal to the renderer.
    struct Served {
        QByteArray bytes;
        QByteArray contentType;
    };
    QHash<QString, Served> served;
    QHash<QString, QVariant> hostAnswers;
    VirtualTimers* timers = nullptr;
};

// All shots registered by the shots_*.cpp files, in registration order.
class Registry {
public:
    static Registry& instance();
    void add(Shot shot) { m_shots.push_back(std::move(shot)); }
    void add(QString name, QString component, QVariantMap properties = {},
             std::function<void(ShotContext&)> setup = {},
             std::function<void(ShotContext&, QQuickItem*)> afterShown = {},
             NavigatorEntry::Kind kind = NavigatorEntry::Page) {
        add(Shot{std::move(name), std::move(component), std::move(properties), std::move(setup),
                 std::move(afterShown), kind});
    }
    const std::vector<Shot>& shots() const { return m_shots; }

private:
    std::vector<Shot> m_shots;
};

struct Registrar {
    explicit Registrar(void (*registerShots)(Registry&)) { registerShots(Registry::instance()); }
};

// Draws one shot offscreen on its screen (390 x 844 logical pixels unless it says otherwise) and
// returns the picture; QML warnings and geometry faults met while drawing are appended to
// `warnings`.
QImage render(const Shot& shot, QStringList* warnings);

// The file name of a shot's picture.
QString fileNameOf(const QString& shotName);

} // namespace ekyc::shots

// Registers a group of shots; one group per file:
//     EKYC_PAGE_SHOTS(step_one) {
//         shots.add("EKycStepOne/empty", "step_one/EKycStepOne");
//         shots.add("EKycStepOne/phone-error", "step_one/EKycStepOne", {}, [](ShotContext& c) {
//             ... state objects, host settings, toasts ...
//         });
//     }
#define EKYC_PAGE_SHOTS(group)                                                                     \
    static void ekycPageShots_##group(::ekyc::shots::Registry& shots);                             \
    static const ::ekyc::shots::Registrar ekycPageShotsRegistrar_##group(&ekycPageShots_##group);  \
    static void ekycPageShots_##group(::ekyc::shots::Registry& shots)
