#pragma once

#include "helpers/sending_page.h"
#include "platform/navigator.h"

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
