#pragma once

#include "platform/navigator.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace ekyc {

// One console line: the answer of `call` is dropped, the customer having moved on from the page
// that sent it.
void printDroppedAnswer(const QString& call);

// The page a call was sent from, for a call whose answer acts on that page or opens the next
// one. The customer may leave that page while the call runs (its back arrow, the platform's back
// action, its close icon), and the answer must then take them nowhere and show them nothing; a
// page they merely opened over it meanwhile (the fee table, a picker, the contract) does not
// count as leaving.
class SendingPage {
public:
    // The top page now: the page whose control the customer has just used.
    static SendingPage top();
    // The page a service call sent now belongs to: the page of the innermost Sending scope, or
    // the top page.
    static SendingPage current();
    explicit SendingPage(NavigatorEntry* page);

    NavigatorEntry* page() const;

    // Whether the answer still concerns the customer: the module's run is the one the call was
    // sent in, the page that sent it is on the stack and the flow has not moved on from it since
    // the call was sent (through another answer of that page). A call sent with no page on the
    // stack concerns them while there is still none.
    bool concernsCustomer() const;
    // The same, but when it does not, one console line says that the answer of `call` is dropped.
    bool stillThere(const QString& call) const;
    // The module closed or started again since the call was sent: its end, whatever it is,
    // writes nothing into the state the next customer's pages read.
    bool runEnded() const;

    // The answer takes the flow on from the page: what the customer opened over the page while
    // the call ran closes (toasts stay for their time), and the answer of any call the page sent
    // before now no longer concerns the customer. Returns the stack to open the next page on.
    Navigator* moveOn() const;

    // While one lives, the service calls sent belong to its page (current() returns it): for a
    // call whose page is known to its caller, so that the service client and the caller judge
    // the same page.
    class Sending {
    public:
        explicit Sending(const SendingPage& sender);
        ~Sending();
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

    private:
        const SendingPage* m_outer;
    };

    // Starts a call (`start` returns its task) as one this page sends, so that the service
    // client judges the page its caller judges.
    template <class Start> auto send(Start&& start) const {
        const Sending sending(*this);
        return start();
    }

    // A page about to be opened, whose state sends its first calls before it is on the stack:
    // the calls belong to the entry given to opened() once it is pushed (until then, and for
    // good when it never is, to no page that is still there).
    static SendingPage opening();
    void opened(NavigatorEntry* page) const;

private:
    SendingPage();

    QPointer<NavigatorEntry> m_page;
    // The entry an opening page gets once pushed, shared by every copy.
    std::shared_ptr<QPointer<NavigatorEntry>> m_opening;
    bool m_sentFromAPage = false;
    // The flow's moves from the page when the call was sent.
    int m_moves = 0;
    // The module's run the call was sent in: the home page stays through a start of the module,
    // but its calls belonged to the customer before.
    quint64 m_run = 0;
};

} // namespace ekyc
