#pragma once

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

class QPointingDevice;
class QQuickItem;
class QQuickWindow;
class DemoHost;
namespace QTest {
class QTouchEventSequence;
}

namespace ekyc {
class NavigatorEntry;
class VirtualTimers;
namespace sim {
class OnboardingSimulator;
}
} // namespace ekyc

// Drives the module through its real pages as a person would: taps and key presses on items
// found by objectName, checks of what the screen shows and of what the host and the service
// received. One line per step; a PNG of every page passed. A placeholder page on the way is a
// failure: every page of the flow is part of the build.
//
// An item is named by its objectName; "permanentPicker/provinceBox" names the provinceBox
// inside the item permanentPicker, for names a page uses more than once. When several visible
// items match, the one drawn last (on top) is meant. Where an item stands, whether it shows
// and how far a page scrolls are judged once the page is laid out (no item awaits its polish,
// the item's place and its scroll view's content height hold across a frame): the rows of a
// list that has just arrived are not judged before they are placed, however slowly a busy
// machine draws.
//
// The steps, one JSON object each (every waiting step takes "timeoutMs", default 15000):
//   {"page": "EKycStepOne"}            the top page is drawn by this QML file
//   {"tap": "submitButton"}            taps the centre of the visible item of that name, once
//                                      the loading overlay is gone ("underOverlay": true taps
//                                      what works under it, such as a back arrow)
//                                      ("asShown": true taps it only where the screen shows
//                                      it now, and fails when it is not wholly in view;
//                                      "thumb": true taps it with a finger while a thumb rests
//                                      on the screen's left edge)
//   {"tap": "captureButton", "untilPage": "..."} or "untilSee": "..." or "untilEvent": "..."
//                                      taps again every 3 s until that page is on top, that
//                                      text is shown or the host received that event
//   {"type": "phoneField", "text": "0912345678"}     taps the field once the loading overlay
//                                      is gone, then types the text
//                                      ("replace": true first selects and deletes what it held)
//   {"key": "Back"}                    presses a key (Back, Escape, Return, Backspace)
//   {"systemBack": true}               the platform's back action: closes the top entry
//   {"see": "Vui lòng xác nhận mã OTP"}              a visible text holds this, or a toast
//                                      that the walkthrough saw drawn since the step before
//                                      began held it (the step line then says so)
//   {"item": "otpPage"} / {"gone": "otpPage"}        a visible item appears / disappears
//   {"item": "purposeDropDown/dropDownValue", "text": "Nhận lương"}   ... and its text holds this
//   {"item": "genderRow/checkedButton0", "property": "isChecked", "is": true}
//                                      ... and that property of it has that value
//   {"scroll": "purposeDropDown"}      scrolls the page until that item is in the screen's middle
//   {"hold": "declineLink"}           a finger laid on the item, brought into view as for a tap,
//                                      rests there; meanwhile every "tap" is another finger's
//   {"lift": "declineLink"}           the finger resting there lifts
//   {"lift": ["declineLink", "accountButton"]}      the fingers resting there lift together,
//                                      in one touch event
//   {"drag": "stepTwoScroll", "by": 300}            a finger on the middle of that item moves
//                                      300 down (negative: up) and lifts, as a person scrolls;
//                                      with "untilShown": "stepIndicator/backButton" it drags
//                                      again until that item is wholly in view
//   {"event": "REGISTER_eKYC_ACCOUNT_INPUT"}        the host received this event
//                                      ("count": n, here and with "untilEvent": n times)
//   {"printed": "Answer of confirmOTP dropped"}     the console printed a line holding this
//                                      (since the walkthrough started; "count": n times)
//   {"success": ["\"leadId\""]}        the host received "success" holding these texts
//   {"successOf": "0912345678"}        the host received "success" as {"data": text}, the text
//                                      is the final answer as JSON and its result ("data", JSON
//                                      text too) is what the service decided for that lead
//   {"hostClose": "allow" | "refuse"}  the host's close dialog is shown; tap its answer
//   {"closed": true}                   the module asked its host to close its view
//   {"reopen": true}                   the host closes the module's view and opens the module
//                                      again (a customer who starts over); with "keepView": true
//                                      it starts the module again in the view it shows
//   {"stack": ["EKycHome", "EKycStepTwo"]}         the module's stack, bottom first
//   {"requests": "user-api/...", "count": 2}        the service got that many of this path
//   {"lastStep": "0912345678", "is": "3-3"}         the service's step code of that lead
//   {"accountOf": "0912345678", "is": "230888886868"}   the account number the service holds
//                                      for that lead (its step-two choice)
//   {"advance": 7000}                  moves the module's clock on (countdowns)
//   {"wait": 5000}                     lets 5 s of real time pass, the module's clock with it
//                                      (late answers of the service land meanwhile)
//   {"shot": "name"}                   saves a PNG of the screen now
//   {"note": "text"}                   prints the text: a remark in the scenario's story
//
// A toast closes after a set time of the module's clock, and a busy machine may take longer
// than that to draw it. So while a toast the walkthrough has not yet seen drawn is among the
// entries the screen shows, the module's clock does not follow real time (for at most 15 s of
// it): no toast closes before the walkthrough has seen it. The walkthrough notes the text of
// each toast it sees drawn, as it waits, so a "see" step that comes once the toast has closed
// again still finds it; a text that no toast or page ever showed still fails.
class Walkthrough {
public:
    struct Context {
        QQuickWindow* window = nullptr;
        QQuickItem* screen = nullptr; // the phone screen the module draws into
        DemoHost* host = nullptr;
        ekyc::sim::OnboardingSimulator* simulator = nullptr;
        ekyc::VirtualTimers* timers = nullptr;
        std::function<bool()> moduleClosed;
        std::function<QCoro::Task<>(bool keepView)> reopenModule;
    };

    Walkthrough(Context context, QString name, nlohmann::ordered_json steps, QDir pictures);
    ~Walkthrough();

    // 0 when every step behaved as the scenario says.
    int run();

private:
    enum class Outcome { Done, Failed };
    struct Result {
        Outcome outcome;
        QString detail;
    };

    Result runStep(const nlohmann::ordered_json& step);
    Result expectPage(const QString& name, int timeoutMs);
    enum class Touch {
        Tap,         // the mouse, or a finger beside the fingers that rest
        BesideThumb, // a finger, while a thumb rests on the screen's edge
        Hold,        // a finger laid on the item, left resting
    };
    // Without `scrolling`, touches the item only where the screen shows it now.
    Result tap(const QString& objectName, int timeoutMs, bool scrolling = true,
               Touch touch = Touch::Tap);
    void fingerTapBesideThumb(QPoint at);
    void layFinger(const QString& objectName, QPoint at);
    // The fingers resting on these items lift, together in one touch event.
    Result liftFingers(const QStringList& objectNames);
    // A finger's tap beside the fingers that rest.
    void fingerTapBesideHeld(QPoint at);
    // The fingers that rest, kept still in the next touch event.
    QTest::QTouchEventSequence& heldStill();
    static QPointingDevice* touchScreen();
    Result drag(const QString& objectName, qreal by, const QString& until, int timeoutMs);
    // A finger laid on `from`, moved to `to` in small steps and lifted there.
    void fingerDrag(QPointF from, QPointF to);
    Result type(const QString& objectName, const QString& text, bool replace, int timeoutMs);
    Result pressKey(const QString& name);
    Result checkSuccessPayload(const QString& phone, int timeoutMs);

    // Lets the event loop run for `milliseconds` of real time; the module's clock follows,
    // except while a toast not yet seen drawn is shown.
    void pump(int milliseconds);
    // Notes the toasts drawn now; true while a toast that is among the entries the screen shows
    // has not yet been seen drawn, for at most the default time-out of a step.
    bool watchToasts();
    // A toast seen drawn since step `step` began held the text.
    bool toastSeenSince(int step, const QString& text) const;
    bool waitFor(const std::function<bool()>& condition, int timeoutMs);
    // A person waits for a page's loads (the loading overlay) to end before touching the page:
    // how long they take is the service's and the machine's business, not the scenario's.
    bool waitForLoaded(int timeoutMs);

    // A page is judged as it is drawn. Positioners and layouts place their children when the
    // window polishes them, just before it draws a frame: until then the rows of a list that
    // just arrived stand where they were made and the scroll view's content keeps its former
    // height, however long a busy machine takes to draw.
    //
    // No item of the window awaits its polish.
    bool polished() const;
    // Waits for frames until one drawn with nothing awaiting polish leaves `item`'s place and
    // size, and the content height of its scroll view, as the frame before left them. False
    // when the item went away or the page did not come to rest in time.
    bool waitForLaidOut(QQuickItem* item, int timeoutMs);
    // A visible item of that name on a page laid out around it: null, and why, when there is
    // none in time.
    QQuickItem* waitForPlaced(const QString& objectName, int timeoutMs, QString* why);

    QQuickItem* findVisible(const QString& objectName) const;
    bool seesText(const QString& text) const;
    // The host received that event at least `times` times.
    bool hostReceived(const QString& event, int times = 1) const;
    // The item lies wholly inside the screen and the view of the page that holds it.
    bool inView(QQuickItem* item) const;
    // Scrolls the page under `item` until the item is on the screen (or in its middle), and
    // waits for the page to be laid out there.
    void scrollIntoView(QQuickItem* item, int timeoutMs, bool toMiddle = false);
    QRectF screenRect() const;
    // The page on top ("EKycStepOne"); for a placeholder, the page it stands in for.
    QString topPageName(bool* placeholder = nullptr) const;
    // The QML file of every entry on the module's stack, bottom first.
    QStringList stackNames() const;
    QString describeScreen() const;

    void saveShot(const QString& label);
    // Runs the geometry check on the page just pictured; every fault fails the walkthrough.
    void checkGeometry(const QString& file, const QRectF& screen, const QImage& shown);
    void shootWhenScreenChanged();

    void print(const QString& line) const;

    Context m_context;
    QString m_name;
    nlohmann::ordered_json m_steps;
    QDir m_pictures;
    int m_index = 0;
    int m_shots = 0;
    QPointer<ekyc::NavigatorEntry> m_shotEntry;
    int m_shotCount = -1;
    QString m_lastShotFile;
    // The last picture caught a screen as it changed, before it settled.
    bool m_lastShotOpening = false;
    // Something was typed since the last picture: the filled page is pictured before a tap.
    bool m_typedSinceShot = false;
    int m_geometryFaults = 0;
    // The window's polish passes since the walkthrough started: one before each frame.
    int m_frames = 0;
    // Every console line printed while the walkthrough runs.
    QStringList m_printed;
    // The toasts on the module's stack, each with the real time since the walkthrough found it
    // there and whether it has been seen drawn; the texts of those seen, by the step during
    // which they were.
    struct WatchedToast {
        QPointer<ekyc::NavigatorEntry> entry;
        QElapsedTimer found;
        bool seen = false;
    };
    std::vector<WatchedToast> m_toasts;
    struct SeenToast {
        QString text;
        int step;
    };
    QList<SeenToast> m_seenToasts;
    // The fingers resting on the screen, by the item each was laid on, and their touches.
    struct HeldFinger {
        int id;
        QPoint at;
    };
    std::map<QString, HeldFinger> m_held;
    std::unique_ptr<QTest::QTouchEventSequence> m_fingers;
    int m_nextFinger = 10;
};
