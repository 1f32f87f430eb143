#pragma once

#include "platform/navigator.h"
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

public:
    static inline const QString kCardImagePath =
        QStringLiteral("user-api/lead-auth/public/api/card/images?fileName=");

    explicit EKycStepFourPointTwoStore(QObject* parent = nullptr);

    // The state of a services page being opened: the lead and the card products start loading
    // and the overlay covers the page until they arrived.
    static EKycStepFourPointTwoStore* opening();

    // "150000" in "VND" reads "150 000 VND"; "0" and "" read "Miễn phí"; a text that is not a
    // number is shown as sent.
    static QString formatFee(const QString& amount, const QString& currency);

    QString baseUrl() const { return m_baseUrl; }
    bool isBaseUrlLoaded() const { return m_isBaseUrlLoaded; }
    bool isShowDetail() const { return m_isShowDetail; }
    QString accountText() const;
    QString feeText() const;
    QString nameInCard() const;
    // The offers as tiles: index, cardName, cardDescription, cardImage, cardType, imageUrl and
    // the description blocks ("blocks": title and content).
    QVariantList cardTiles() const;

    Q_INVOKABLE void toggleDetail();
    Q_INVOKABLE void onReferralChanged(const QString& text);
    Q_INVOKABLE void onReferralFocusLost();
    // The card yes/no (0 yes, 1 no).
    Q_INVOKABLE void onCardChoice(int index);
    // At home (0) or at a branch (1).
    Q_INVOKABLE void onDeliveryChoice(int index);
    Q_INVOKABLE void onCardTapped(const QString& cardType);
    Q_INVOKABLE void onSubmit();
    Q_INVOKABLE void onBack(NavigatorEntry* entry);

signals:
    void changed();

private:
    EKycStepFourNotifier* state() const;
    void syncOverlay();

    QString m_baseUrl;
    bool m_isBaseUrlLoaded = false;
    bool m_isShowDetail = false;
    Debouncer m_debouncer{700};
};

} // namespace ekyc
