#pragma once

#include "components/ekyc_drop_down_button_model.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "step_two/account_list/ekyc_account_list_model.h"
#include "step_two/select_buttons/ekyc_step_two_select_button_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <exception>
#include <optional>

namespace ekyc {

class SearchSpecialAccountResponseModel;

// The state of step two, the choice of the account number: the phone number itself, a special
// number searched by its ending within a length range and picked from the offered list, or no
// special number. Runs the step's service calls, sends its analytics events and, once the
// service accepts the choice, opens the step the lead goes on to.
class EKycStepTwoNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(EKycStepTwoNotifier)
    Q_PROPERTY(QString lastStep READ lastStep NOTIFY changed)
    Q_PROPERTY(QString specialNumberType READ specialNumberType NOTIFY changed)
    Q_PROPERTY(bool isTailNumberMode READ isTailNumberMode NOTIFY changed)
    Q_PROPERTY(QString tailNumber READ tailNumber NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QVariantList tailNumberTypes READ tailNumberTypesForView NOTIFY changed)
    Q_PROPERTY(int selectedTailNumberType READ selectedTailNumberType NOTIFY changed)
    Q_PROPERTY(QVariantList accountList READ accountListForView NOTIFY changed)
    Q_PROPERTY(bool isLoadingUnselectedAccount READ isLoadingUnselectedAccount NOTIFY changed)
    Q_PROPERTY(int selectedEKycStepTwoSelectButtonIndex READ selectedEKycStepTwoSelectButtonIndex
                   NOTIFY changed)
    Q_PROPERTY(QVariantList selectButtons READ selectButtonsForView NOTIFY changed)
    Q_PROPERTY(QString selectingAccountNumber READ selectingAccountNumber NOTIFY changed)
    Q_PROPERTY(bool isChoosing READ isChoosing NOTIFY changed)
    Q_PROPERTY(int currentSelectedAccountLength READ getCurrentSelectedAccountLength NOTIFY changed)

public:
    static constexpr auto kPhoneNumberType = "SPECIAL_NUMBER_TYPE_PHONE_NUMBER";
    static constexpr auto kTailNumberType = "SPECIAL_NUMBER_TYPE_TAIL_NUMBER";

    const QString& lastStep() const { return m_lastStep; }
    const QString& specialNumberType() const { return m_specialNumberType; }
    bool isTailNumberMode() const;
    const QString& tailNumber() const { return m_tailNumber; }
    bool isLoading() const { return m_searching.isBusy(); }
    const QList<EKycDropDownButtonModel>& tailNumberTypes() const { return m_tailNumberTypes; }
    int selectedTailNumberType() const { return m_selectedTailNumberType; }
    const QList<EKycAccountListModel>& accountList() const { return m_accountList; }
    bool isLoadingUnselectedAccount() const { return m_declining.isBusy(); }
    int selectedEKycStepTwoSelectButtonIndex() const {
        return m_selectedEKycStepTwoSelectButtonIndex;
    }
    const QList<EKycStepTwoSelectButtonModel>& selectButtons() const { return m_selectButtons; }
    const QString& selectingAccountNumber() const { return m_selectingAccountNumber; }
    // A call that moves the step on runs: the phone number's choice, a listed number's choice
    // or the decline (a search does not move on).
    bool isChoosing() const {
        return (m_searching.isBusy() && m_searchChoosesPhone) || m_selecting.isBusy() ||
               m_declining.isBusy();
    }

    Q_INVOKABLE void setLastStep(const QString& lastStep);
    void setSpecialNumberType(const QString& type);
    // Stores the typed ending without notifying: the field already shows it.
    void setTailNumber(const QString& tailNumber);
    void setIsLoading(bool isLoading);
    void setIsLoadingUnselectedAccount(bool isLoading);
    void setSelectedEKycStepTwoSelectButtonIndex(int index);
    void setSelectingAccountNumber(const QString& accountNumber);
    // `index` is a position in tailNumberTypes (0 to 3).
    void setSelectedTailNumberType(int index);

    // Builds the four length ranges of the drop-down; does not notify.
    Q_INVOKABLE void initTailNumberTypeDropDownButtonList();
    // The length group of the chosen tab; 0 when there is no such tab or it is not a number.
    int getCurrentSelectedAccountLength() const;
    void clearSearchWhenSelectPhoneNumber();
    // Back to the initial state, except lastStep and the ranges; does not notify.
    void clearData();

    // The page's handler of every change of the ending field: stores the text and lets the
    // drop-down follow its length.
    Q_INVOKABLE void onTailNumberChanged(const QString& text);
    // The page's other inputs: the two radio rows (the ending field's focus selects the
    // second), the range drop-down (`id` may be null) and a length tab.
    Q_INVOKABLE void choosePhoneNumberMode();
    Q_INVOKABLE void chooseTailNumberMode();
    Q_INVOKABLE void chooseTailNumberType(const QVariant& id);
    Q_INVOKABLE void chooseSelectButton(int id);
    // The range a typed ending of this many characters falls in.
    static int tailNumberTypeForLength(qsizetype length);

    // The main button: the phone number as account number, or the search by ending.
    QCoro::Task<> searchSpecialAccount();
    // A listed number's "Chọn" button.
    QCoro::Task<> selectSpecialAccount(EKycAccountListModel item);
    // The "no special number" link.
    QCoro::Task<> uselectedSpecialAccount();
    // Clears the step and opens the step the lead goes on to, on top of the step-two page
    // `sender` (what the customer opened over it meanwhile, such as the fee table, closes).
    void navigateStep(const SendingPage& sender);
    // Where the lead goes once the service accepted its choice; nothing for a code that
    // names no page.
    static std::optional<FlowPage> pageAfterChoice(const QString& lastStep);

    // The same actions for the view, which does not wait for them.
    //
    // While a call that moves the step on runs, the page's actions (these three and the inputs
    // above) are refused, whatever brought them: the call carries what the page showed when it
    // started and the next step opens with it, so nothing the page shows may change meanwhile
    // and no second such call may start. The page's barrier keeps presses away; two fingers
    // lifted in one touch event, a list left open over the page or a stylus may still bring an
    // input here.
    Q_INVOKABLE void search();
    Q_INVOKABLE void select(int position);
    Q_INVOKABLE void decline();

    // The link "Chi tiết biểu phí": the fee table over the step-two page.
    Q_INVOKABLE void openFeeDetail();

    // The tab row prints the tabs it holds when it is first shown.
    Q_INVOKABLE void printSelectButtons(const QVariantList& tabs) const;

    QVariantList tailNumberTypesForView() const;
    QVariantList accountListForView() const;
    QVariantList selectButtonsForView() const;

    // Fills the offered numbers and their tabs from a successful search answer.
    void takeSearchAnswer(const SearchSpecialAccountResponseModel& answer);

signals:
    void changed();

private:
    // Only the app-wide scope creates it, so that QML takes the scope's instance: a QML
    // singleton that can be built without arguments would get an instance of its own.
    friend class AppScope;
    EKycStepTwoNotifier() = default;

    // Whether a call that moves the step on runs, refusing the view's input: the page is told
    // again what the state holds, so that a field or a list that showed the input follows.
    bool choosingRefuses();

    // The choice `call` has ended: its row's spinner goes unless a newer choice holds it.
    void endSelecting(quint64 call);

    // A call that failed with an error instead of an answer leaves a toast, never silence,
    // while its page concerns the customer.
    static void reportFailure(std::exception_ptr error, const SendingPage& sender,
                              const QString& call);

    QString m_lastStep;
    QString m_specialNumberType = QString::fromLatin1(kPhoneNumberType);
    QString m_tailNumber;
    // Each call's spinner belongs to the step-two page that sent it: a step-two page opened
    // afresh shows none, whatever the page the customer left still waits for.
    PageBusy m_searching{this, [this] { emit changed(); }};
    // The main action running is the phone number's choice, not a search.
    bool m_searchChoosesPhone = false;
    QList<EKycDropDownButtonModel> m_tailNumberTypes;
    int m_selectedTailNumberType = 0;
    QList<EKycAccountListModel> m_accountList;
    PageBusy m_declining{this, [this] { emit changed(); }};
    int m_selectedEKycStepTwoSelectButtonIndex = 0;
    QList<EKycStepTwoSelectButtonModel> m_selectButtons;
    QString m_selectingAccountNumber;
    PageBusy m_selecting{this, [this] { setSelectingAccountNumber(QString()); }};
};

} // namespace ekyc
