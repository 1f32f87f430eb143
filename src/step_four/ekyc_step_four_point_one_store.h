#pragma once

#include "step_four/components/checked_buttons/ekyc_checked_button_model.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>

namespace ekyc {

class EKycStepFourNotifier;
class NavigatorEntry;

// The page state of step 4.1, the personal-information page. It holds nothing of its own: it
// shows the step-four state object, keeps the loading overlay in step with its ready flag,
// writes what the customer picks or types into the step-4.1 request (and the lead record that
// carries the permanent address detail) and hands the submit to the state object.
class EKycStepFourPointOneStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created with its page")
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool errorGender READ errorGender NOTIFY changed)
    Q_PROPERTY(int genderIndex READ genderIndex NOTIFY changed)
    Q_PROPERTY(int usCitizenIndex READ usCitizenIndex NOTIFY changed)
    Q_PROPERTY(QVariantList genderItems READ genderItems CONSTANT)
    Q_PROPERTY(QVariantList usCitizenItems READ usCitizenItems CONSTANT)
    Q_PROPERTY(QVariantList purposeItems READ purposeItems CONSTANT)
    Q_PROPERTY(int selectedUsesIndex READ selectedUsesIndex NOTIFY changed)
    Q_PROPERTY(QVariant provinces READ provinces NOTIFY changed)
    Q_PROPERTY(QString permanentProvinceCode READ permanentProvinceCode NOTIFY changed)
    Q_PROPERTY(QString permanentDistrictCode READ permanentDistrictCode NOTIFY changed)
    Q_PROPERTY(QString permanentWardCode READ permanentWardCode NOTIFY changed)
    Q_PROPERTY(QString permanentAddress READ permanentAddress NOTIFY changed)
    Q_PROPERTY(bool permanentAddressError READ permanentAddressError NOTIFY changed)
    Q_PROPERTY(bool usePermanentAddress READ usePermanentAddress NOTIFY changed)
    Q_PROPERTY(QString currentProvinceCode READ currentProvinceCode NOTIFY changed)
    Q_PROPERTY(QString currentDistrictCode READ currentDistrictCode NOTIFY changed)
    Q_PROPERTY(QString currentWardCode READ currentWardCode NOTIFY changed)
    Q_PROPERTY(QString currentAddress READ currentAddress NOTIFY changed)
    Q_PROPERTY(bool currentAddressError READ currentAddressError NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // Changes with every lead record that presets the page: the address pickers, which take
    // their codes once, are built again from the request it left.
    Q_PROPERTY(int leadGeneration READ leadGeneration NOTIFY changed)

public:
    static QString componentUrl();

    explicit EKycStepFourPointOneStore(QObject* parent = nullptr);
    ~EKycStepFourPointOneStore() override;

    static const QList<EKycCheckedButtonModel>& genders();
    static const QList<EKycCheckedButtonModel>& usCitizenAnswers();
    // The purposes of the account as the drop-down shows them (id, label, value).
    static QVariantList purposeItems();

    bool ready() const;
    bool loadFailed() const;
    QString failureText() const;
    bool errorGender() const;
    int genderIndex() const;
    int usCitizenIndex() const;
    QVariantList genderItems() const { return checkedButtonsForView(genders()); }
    QVariantList usCitizenItems() const { return checkedButtonsForView(usCitizenAnswers()); }
    int selectedUsesIndex() const;
    QVariant provinces() const;
    QString permanentProvinceCode() const;
    QString permanentDistrictCode() const;
    QString permanentWardCode() const;
    QString permanentAddress() const;
    bool permanentAddressError() const;
    bool usePermanentAddress() const;
    QString currentProvinceCode() const;
    QString currentDistrictCode() const;
    QString currentWardCode() const;
    QString currentAddress() const;
    bool currentAddressError() const;
    bool isLoading() const;
    int leadGeneration() const;

    // Once, when the page is first shown: raises the overlay and starts the load.
    Q_INVOKABLE void open();
    // After a failed first load: starts it again under the overlay.
    Q_INVOKABLE void retry();

    Q_INVOKABLE void tapGender(const ekyc::EKycCheckedButtonModel& model);
    Q_INVOKABLE void tapUsCitizen(const ekyc::EKycCheckedButtonModel& model);
    Q_INVOKABLE void choosePurpose(const QVariant& id);
    Q_INVOKABLE void tapUsePermanentAddress();

    Q_INVOKABLE void pickPermanentProvince(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickPermanentDistrict(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickPermanentWard(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void editPermanentAddress(const QString& text);
    Q_INVOKABLE void leavePermanentAddress();

    Q_INVOKABLE void pickCurrentProvince(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickCurrentDistrict(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickCurrentWard(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void editCurrentAddress(const QString& text);
    Q_INVOKABLE void leaveCurrentAddress();

    // "Tiếp tục": the state object checks and submits once the step is loaded.
    Q_INVOKABLE void submit();
    // The step indicator's arrow: replaces `page` with a fresh face-video page.
    Q_INVOKABLE void back(ekyc::NavigatorEntry* page);

signals:
    void changed();

private:
    // Every notification of the state object redraws the page.
    void draw();
    // A pick in an address makes all its levels the customer's.
    void chooseCurrentAddress();
    void choosePermanentAddress();

    EKycStepFourNotifier* m_notifier;
    bool m_opened = false;
};

} // namespace ekyc
