#pragma once

#include "step_three/ekyc_step_three_notifier.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace ekyc {

class NavigatorEntry;

// The page state of a review page: what the service read from one side of the card, with
// "Chụp lại" (take again) and "Tiếp tục" (go on).
class EKycStepThreeReviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the card upload")
    Q_PROPERTY(bool front READ isFront CONSTANT)

public:
    explicit EKycStepThreeReviewState(CardSide side, QObject* parent = nullptr);

    // Open the side's review page on top of the page stack; null without a page stack.
    static NavigatorEntry* openFront(const QImage& image, const QString& name, const QString& pid,
                                     const QString& dob);
    static NavigatorEntry* openBack(const QImage& image, const QString& issueDate,
                                    const QString& doe, const QString& issueLoc,
                                    const QString& type);

    bool isFront() const { return m_side == CardSide::Front; }
    NavigatorEntry* entry() const { return m_entry; }

    Q_INVOKABLE void retake();
    Q_INVOKABLE void proceed();

private:
    static NavigatorEntry* open(CardSide side, const QVariantMap& properties);

    CardSide m_side;
    QPointer<NavigatorEntry> m_entry;
};

} // namespace ekyc
