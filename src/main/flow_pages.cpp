#include "main/flow_pages.h"

#include "helpers/app_config.h"
#include "helpers/console.h"
#include "step_four/ekyc_step_four_point_one_store.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "step_three/ekyc_step_three_state.h"
#include "success/ekyc_success_state.h"

#include <functional>

namespace ekyc {

namespace {

// Creates the page's C++ state from the arguments it is opened with; the entry owns it.
using StateFactory = std::function<QObject*(const QVariantMap& arguments)>;

struct Target {
    QString title;
    // The page's QML file relative to src/ ("step_two/EKycStepTwo"); empty while the step's
    // page is not built, which shows the placeholder.
    QString qml;
    StateFactory state;
};

// The one table: a step that gets its page changes its own line here.
Target target(FlowPage page) {
    switch (page) {
    case FlowPage::StepTwo:
        return {QStringLiteral("EKycStepTwo"), QStringLiteral("step_two/EKycStepTwo"), {}};
    case FlowPage::StepThree:
        return {QStringLiteral("EKycStepThree"), QStringLiteral("step_three/EKycStepThree"),
                [](const QVariantMap&) { return new EKycStepThreeState; }};
    case FlowPage::StepFourPointOne:
        return {QStringLiteral("EKycStepFourPointOne"),
                QStringLiteral("step_four/EKycStepFourPointOne"),
                [](const QVariantMap&) { return new EKycStepFourPointOneStore; }};
    case FlowPage::StepFourPointTwo:
        return {QStringLiteral("EKycStepFourPointTwo"),
                QStringLiteral("step_four/EKycStepFourPointTwo"),
                [](const QVariantMap&) { return EKycStepFourPointTwoStore::opening(); }};
    case FlowPage::Success:
        return {QStringLiteral("EKycSuccess"), QStringLiteral("success/EKycSuccess"),
                [](const QVariantMap& arguments) {
                    return new EKycSuccessState(
                        arguments.value(QStringLiteral("answer")).value<FinishResponseModel>());
                }};
    }
    return {};
}

const QString kPlaceholder = QStringLiteral("main/EKycPlaceholderPage");
const char* const kHeldArguments = "flowPageArguments";

} // namespace

QString flowPageTitle(FlowPage page) {
    return target(page).title;
}

QString flowPageUrl(FlowPage page) {
    const Target t = target(page);
    return Navigator::qmlUrl(t.qml.isEmpty() ? kPlaceholder : t.qml);
}

QVariantMap flowPageArguments(const NavigatorEntry* entry) {
    if (entry->component() == Navigator::qmlUrl(kPlaceholder) && entry->state())
        return entry->state()->property(kHeldArguments).toMap();
    return entry->properties();
}

SendingPage SendingPage::top() {
    const Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    return SendingPage(navigator ? navigator->topPage() : nullptr);
}

SendingPage::SendingPage(NavigatorEntry* page)
    : m_page(page)
    , m_sentFromAPage(page != nullptr) {}

bool SendingPage::stillOnTop(const QString& call) const {
    const Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    const NavigatorEntry* top = navigator ? navigator->topPage() : nullptr;
    // A page that has gone leaves a null pointer behind, which must not pass for "no page".
    if (m_sentFromAPage ? (m_page && top == m_page) : top == nullptr)
        return true;
    Console::print(QStringLiteral("Answer of %1 dropped: the page that sent it is no longer on top")
                       .arg(call));
    return false;
}

NavigatorEntry* openFlowPage(Navigator& navigator, FlowPage page, const QVariantMap& arguments,
                             NavigatorEntry* replacing) {
    const Target t = target(page);
    // A page with a state of its own takes its arguments through that state; only a page
    // without one is handed them as its properties (a property the page lacks is a QML error).
    QVariantMap properties = t.state ? QVariantMap() : arguments;
    QObject* state = t.state ? t.state(arguments) : nullptr;
    if (t.qml.isEmpty()) {
        // The placeholder draws only its title; it keeps the arguments the step's page will take.
        properties = {{QStringLiteral("title"), t.title}};
        state = new QObject;
        state->setProperty(kHeldArguments, arguments);
    }
    const QString url = flowPageUrl(page);
    if (replacing)
        return navigator.pushReplacement(replacing, NavigatorEntry::Page, url, properties, state);
    return navigator.push(NavigatorEntry::Page, url, properties, state);
}

} // namespace ekyc
