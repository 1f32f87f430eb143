#pragma once

#include "platform/navigator.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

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

// The page a call was sent from, for a call that opens a page when it answers. The customer may
// leave that page while the call runs (its back arrow, the platform's back action, a page
// opened over it); the answer must then take them nowhere, so it acts only while the page that
// sent it is still the top page.
class SendingPage {
public:
    // The top page now: the page whose control the customer has just used.
    static SendingPage top();
    explicit SendingPage(NavigatorEntry* page);

    // Whether the page that sent the call is still the top page. When it is not, one console
    // line says that the answer of `call` is dropped.
    bool stillOnTop(const QString& call) const;

private:
    QPointer<NavigatorEntry> m_page;
    bool m_sentFromAPage;
};

} // namespace ekyc
