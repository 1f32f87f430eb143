#include "main/flow_pages.h"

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

PageBusy::PageBusy(QObject* owner, std::function<void()> lowered)
    : m_owner(owner)
    , m_lowered(std::move(lowered)) {}

PageBusy::~PageBusy() {
    QObject::disconnect(m_leaving);
}

quint64 PageBusy::start(NavigatorEntry* page) {
    QObject::disconnect(m_leaving);
    m_call = ++m_lastCall;
    if (page && page->isOpen()) {
        const quint64 call = m_call;
        m_leaving = QObject::connect(page, &NavigatorEntry::routeEnded, m_owner, [this, call] {
            if (m_call != call)
                return;
            clear();
            if (m_lowered)
                m_lowered();
        });
    }
    return m_call;
}

bool PageBusy::end(quint64 call) {
    if (call != m_call)
        return false;
    clear();
    return true;
}

void PageBusy::clear() {
    QObject::disconnect(m_leaving);
    m_call = 0;
}

NavigatorEntry* openFlowPage(Navigator& navigator, FlowPage page, const QVariantMap& arguments,
                             NavigatorEntry* replacing) {
    const Target t = target(page);
    // A page with a state of its own takes its arguments through that state; only a page
    // without one is handed them as its properties (a property the page lacks is a QML error).
    QVariantMap properties = t.state ? QVariantMap() : arguments;
    // A state that loads what its page shows sends its calls before the page is on the stack;
    // they belong to the page, not to the one it is opened from or in the place of.
    const SendingPage sender = SendingPage::opening();
    QObject* state = nullptr;
    if (t.state) {
        const SendingPage::Sending sending(sender);
        state = t.state(arguments);
    }
    if (t.qml.isEmpty()) {
        // The placeholder draws only its title; it keeps the arguments the step's page will take.
        properties = {{QStringLiteral("title"), t.title}};
        state = new QObject;
        state->setProperty(kHeldArguments, arguments);
    }
    const QString url = flowPageUrl(page);
    NavigatorEntry* opened =
        replacing
            ? navigator.pushReplacement(replacing, NavigatorEntry::Page, url, properties, state)
            : navigator.push(NavigatorEntry::Page, url, properties, state);
    sender.opened(opened);
    return opened;
}

} // namespace ekyc
