#pragma once

#include "platform/navigator.h"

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

} // namespace ekyc
