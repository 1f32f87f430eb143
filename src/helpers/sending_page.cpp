/*
 * Records the page a service call came from, with the run and that page's move count at send time,
 * so the answer can later be checked against the stack. The move count lives as a dynamic property
 * on the entry. moveOn() raises it, which stops every earlier SendingPage of that page from
 * concerning the customer. Sending scopes nest through a global pointer that the destructor
 * restores, and current() reads that pointer.
 */
#include "helpers/sending_page.h"

#include "helpers/app_config.h"
#include "helpers/console.h"
#include "helpers/module_run.h"

#include <utility>

namespace ekyc {

namespace {

// How often the flow has moved on from a page, kept on its entry.
const char* const kFlowMoves = "flowMoves";

int flowMoves(const NavigatorEntry* page) {
    // A null page, or an entry never moved on from, whose property is unset and reads as 0, counts
    // as zero moves.
    return page ? page->property(kFlowMoves).toInt() : 0;
}

Navigator* flowStack() {
    return AppConfig::instance().getBuildContext().navigator;
}

// The sender of the innermost Sending scope.
const SendingPage* g_sending = nullptr;

} // namespace

void printDroppedAnswer(const QString& call) {
    Console::print(
        QStringLiteral("Answer of %1 dropped: the customer has moved on from the page that sent it")
            .arg(call));
}

SendingPage SendingPage::top() {
    const Navigator* navigator = flowStack();
    return SendingPage(navigator ? navigator->topPage() : nullptr);
}

SendingPage SendingPage::current() {
    return g_sending ? *g_sending : top();
}

SendingPage::SendingPage()
    : m_run(ModuleRun::instance().current()) {}

SendingPage::SendingPage(NavigatorEntry* page)
    : m_page(page)
    , m_sentFromAPage(page != nullptr)
    , m_moves(flowMoves(page))
    , m_run(ModuleRun::instance().current()) {}

SendingPage SendingPage::opening() {
    SendingPage sender;
    sender.m_opening = std::make_shared<QPointer<NavigatorEntry>>();
    sender.m_sentFromAPage = true;
    return sender;
}

void SendingPage::opened(NavigatorEntry* page) const {
    if (m_opening)
        *m_opening = page;
}

NavigatorEntry* SendingPage::page() const {
    // For an opening sender this reads the shared slot, which stays null until opened() fills it,
    // so its calls concern no page before then.
    return m_opening ? m_opening->data() : m_page.data();
}

bool SendingPage::concernsCustomer() const {
    if (runEnded())
        return false;
    const Navigator* navigator = flowStack();
    // A call sent with no page concerns the customer only while the stack is missing or still
    // empty.
    if (!m_sentFromAPage)
        return !navigator || navigator->topPage() == nullptr;
    // A page that has gone leaves a null pointer behind, which must not pass for "no page".
    const NavigatorEntry* sender = page();
    return sender && navigator && navigator->contains(sender) && flowMoves(sender) == m_moves;
}

bool SendingPage::runEnded() const {
    return !ModuleRun::instance().isCurrent(m_run);
}

bool SendingPage::stillThere(const QString& call) const {
    const bool there = concernsCustomer();
    if (!there)
        printDroppedAnswer(call);
    return there;
}

Navigator* SendingPage::moveOn() const {
    Navigator* navigator = flowStack();
    NavigatorEntry* sender = page();
    if (!navigator || !sender)
        return navigator;
    sender->setProperty(kFlowMoves, flowMoves(sender) + 1);
    const int index = navigator->indexOf(sender);
    if (index < 0)
        return navigator;
    QList<NavigatorEntry*> above;
    // Entries above the sender are collected first and removed afterwards, so the removals do not
    // shift the indexes this loop walks.
    for (qsizetype i = navigator->entries().size() - 1; i > index; --i) {
        NavigatorEntry* entry = navigator->entries().at(i);
        if (entry->kind() != NavigatorEntry::Toast)
            above.append(entry);
    }
    for (NavigatorEntry* entry : above)
        navigator->remove(entry);
    return navigator;
}

SendingPage::Sending::Sending(const SendingPage& sender)
    : m_outer(std::exchange(g_sending, &sender)) {}

SendingPage::Sending::~Sending() {
    g_sending = m_outer;
}

} // namespace ekyc
