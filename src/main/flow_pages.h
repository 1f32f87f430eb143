#pragma once

#include "platform/navigator.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace ekyc {

// The pages of the flow that one step opens for another (the step-one submit, the resume after
// the OTP check, the confirmed final OTP). Each is opened by name; what draws it is decided in
// one table in flow_pages.cpp, so a step that is not built yet shows a placeholder page titled
// with the step's name until its own page takes its line.
enum class FlowPage {
    StepTwo,          // arguments: "lastStep" (text)
    StepThree,        // no arguments
    StepFourPointOne, // no arguments
    StepFourPointTwo, // no arguments
    Success,          // arguments: "answer" (FinishResponseModel)
};

// The name a placeholder shows for the page.
QString flowPageTitle(FlowPage page);

// The QML file that draws the page ("qrc:/EKyc/..."); the placeholder page while the step's
// own page is not in the build.
QString flowPageUrl(FlowPage page);

// Opens the page on top of the stack, or in the place of `replacing` when it is given.
NavigatorEntry* openFlowPage(Navigator& navigator, FlowPage page, const QVariantMap& arguments = {},
                             NavigatorEntry* replacing = nullptr);

// The arguments a page of the flow was opened with (a placeholder holds them for its page).
QVariantMap flowPageArguments(const NavigatorEntry* entry);

// One console line: the answer of `call` is dropped, the customer having moved on from the page
// that sent it.
void printDroppedAnswer(const QString& call);

// The page a call was sent from, for a call whose answer acts on that page or opens the next
// one. The customer may leave that page while the call runs (its back arrow, the platform's back
// action, its close icon), and the answer must then take them nowhere; a page they merely opened
// over it meanwhile (the fee table, a picker, the contract) does not count as leaving.
class SendingPage {
public:
    // The top page now: the page whose control the customer has just used.
    static SendingPage top();
    explicit SendingPage(NavigatorEntry* page);

    NavigatorEntry* page() const { return m_page; }

    // Whether the answer of `call` still concerns the customer: the page that sent it is on the
    // stack and the flow has not moved on from it since the call was sent (through another
    // answer of that page). When it does not, one console line says that the answer is dropped.
    bool stillThere(const QString& call) const;

    // The answer takes the flow on from the page: what the customer opened over the page while
    // the call ran closes (toasts stay for their time), and the answer of any call the page sent
    // before now no longer concerns the customer. Returns the stack to open the next page on.
    Navigator* moveOn() const;

private:
    QPointer<NavigatorEntry> m_page;
    bool m_sentFromAPage;
    // The flow's moves from the page when the call was sent.
    int m_moves;
};

// The busy state of one kind of call (a confirmation, a submit), which belongs to the page that
// sent the call: it shows while the call runs and that page is on the stack. A page that leaves
// takes its call's busy state along, so that a page opened afresh starts idle and its first tap
// sends its own call; the call left behind, when it ends, does not end a newer call's state.
class PageBusy {
public:
    // `lowered` runs when a page that leaves lowers the state, so that the owner can tell its
    // listeners; start, end and clear leave that to the owner, as its other fields do.
    PageBusy(QObject* owner, std::function<void()> lowered);
    ~PageBusy();
    PageBusy(const PageBusy&) = delete;
    PageBusy& operator=(const PageBusy&) = delete;

    bool isBusy() const { return m_call != 0; }
    // A call sent from `page` starts; without a page it is busy until it ends. Returns the call,
    // for end().
    quint64 start(NavigatorEntry* page);
    // The call has ended: the state lowers unless another call has taken it since (or its page
    // has left). Returns whether it lowered.
    bool end(quint64 call);
    // Lowers the state, whatever call holds it.
    void clear();

private:
    QObject* m_owner;
    std::function<void()> m_lowered;
    quint64 m_call = 0;
    quint64 m_lastCall = 0;
    QMetaObject::Connection m_leaving;
};

} // namespace ekyc
