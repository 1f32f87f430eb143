#pragma once

#include <QString>
#include <QVariantMap>

namespace ekyc {

// One length tab above the account list.
class EKycStepTwoSelectButtonModel {
public:
    int id = 0;
    QString name;  // shown on the tab
    QString value; // the length group in digits

    QVariantMap toVariantMap() const {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("name"), name},
                {QStringLiteral("value"), value}};
    }

    friend bool operator==(const EKycStepTwoSelectButtonModel&,
                           const EKycStepTwoSelectButtonModel&) = default;
};

} // namespace ekyc
