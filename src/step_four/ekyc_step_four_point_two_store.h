#pragma once

#include "platform/navigator.h"
#include "step_four/components/checked_buttons/ekyc_checked_button_model.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "utils/debouncer.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace ekyc {

class EKycStepFourNotifier;

// The services page's own state: the service address for the card pictures, the open detail
// panel, the referral debouncer, and the texts and tiles it derives from the step-four state.
// The page's entry owns it.
class EKycStepFourPointTwoStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its page")
    Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY changed)
    Q_PROPERTY(bool isBaseUrlLoaded READ isBaseUrlLoaded NOTIFY changed)
    Q_PROPERTY(bool isShowDetail READ isShowDetail NOTIFY changed)
    Q_PROPERTY(QString accountText READ accountText NOTIFY changed)
    Q_PROPERTY(QString feeText READ feeText NOTIFY changed)
    Q_PROPERTY(QString nameInCard READ nameInCard NOTIFY changed)
    Q_PROPERTY(QVariantList cardTiles READ cardTiles NOTIFY changed)
    Q_PROPERTY(QVariantList yesNoItems READ yesNoItems CONSTANT)
    Q_PROPERTY(QVariantList deliveryItems READ deliveryItems CONSTANT)
    // The province trees for the pickers, empty until the step is loaded.
    Q_PROPERTY(QVariant addressProvinces READ addressProvinces NOTIFY provincesChanged)
    Q_PROPERTY(QVariant branchProvinces READ branchProvinces NOTIFY provincesChanged)

public:
    static inline const QString kCardImagePath =
        QStringLiteral("user-api/lead-auth/public/api/card/images?fileName=");

    explicit EKycStepFourPointTwoStore(QObject* parent = nullptr);
    ~EKycStepFourPointTwoStore() override;

    // The state of a services page being opened: the lead and the card products start loading
    // and the overlay covers the page until they arrived.
    static EKycStepFourPointTwoStore* opening();

    // "150000" in "VND" reads "150 000 VND"; "0" and "" read "Miễn phí"; a text that is not a
    // number is shown as sent.
    static QString formatFee(const QString& amount, const QString& currency);

    // The card yes/no and the delivery choice.
    static const QList<EKycCheckedButtonModel>& yesNo();
    static const QList<EKycCheckedButtonModel>& deliveryPlaces();

    QString baseUrl() const { return m_baseUrl; }
    bool isBaseUrlLoaded() const { return m_isBaseUrlLoaded; }
    bool isShowDetail() const { return m_isShowDetail; }
    QString accountText() const;
    QString feeText() const;
    QString nameInCard() const;
    // The offers as tiles: index, cardName, cardDescription, cardImage, cardType, imageUrl and
    // the description blocks ("blocks": title and content).
    QVariantList cardTiles() const;
    QVariantList yesNoItems() const { return checkedButtonsForView(yesNo()); }
    QVariantList deliveryItems() const { return checkedButtonsForView(deliveryPlaces()); }
    QVariant addressProvinces() const;
    QVariant branchProvinces() const;

    Q_INVOKABLE void toggleDetail();
    Q_INVOKABLE void onReferralChanged(const QString& text);
    Q_INVOKABLE void onReferralFocusLost();
    // The card yes/no (0 yes, 1 no).
    Q_INVOKABLE void onCardChoice(int index);
    // At home (0) or at a branch (1).
    Q_INVOKABLE void onDeliveryChoice(int index);
    Q_INVOKABLE void onCardTapped(const QString& cardType);

    // The home-delivery address picker. A pick clears the levels below it in the request, so
    // that a district or ward of an earlier province is never sent with a new one.
    Q_INVOKABLE void pickHomeProvince(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickHomeDistrict(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickHomeWard(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void editHomeAddress(const QString& text);
    Q_INVOKABLE void leaveHomeAddress();

    // Any of the branch pickers: the delivery branch and the transaction branch are one.
    Q_INVOKABLE void pickBranchProvince(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickBranchDistrict(const ekyc::EKycSearchableListModel& item);
    Q_INVOKABLE void pickBranch(const ekyc::EKycSearchableListModel& item, const QString& address,
                                const QString& name);
    // "Thử lại" after a failed load.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void onSubmit();
    Q_INVOKABLE void onBack(NavigatorEntry* entry);

signals:
    void changed();
    void provincesChanged();

private:
    EKycStepFourNotifier* state() const;
    void syncOverlay();

    QString m_baseUrl;
    bool m_isBaseUrlLoaded = false;
    bool m_isShowDetail = false;
    // Whether the province trees were handed out from a loaded step.
    bool m_provincesReady = false;
    Debouncer m_debouncer{700};
};

} // namespace ekyc
