/*
 * Converts one offered account number to the service's JSON form and to the map the QML list
 * reads. The map adds the fee and the list price as display texts, formatted for VND by the
 * amount-format helpers. Both forms keep the key spelling "feeOrigional".
 */
#include "step_two/account_list/ekyc_account_list_model.h"

#include "components/amount_format.h"

namespace ekyc {

Json EKycAccountListModel::toJson() const {
    Json json = Json::object();
    json["index"] = index;
    json["accountNumber"] = accountNumber.toStdString();
    json["fee"] = fee.toStdString();
    json["feeOrigional"] = feeOrigional.toStdString();
    json["accountLength"] = accountLength;
    return json;
}

QVariantMap EKycAccountListModel::toVariantMap() const {
    const QString currency = QStringLiteral("VND");
    return {{QStringLiteral("index"), index},
            {QStringLiteral("accountNumber"), accountNumber},
            {QStringLiteral("fee"), fee},
            {QStringLiteral("feeOrigional"), feeOrigional},
            {QStringLiteral("accountLength"), accountLength},
            {QStringLiteral("feeText"), formatAmount(fee, currency)},
            {QStringLiteral("feeOrigionalText"), formatListPrice(feeOrigional, currency)}};
}

} // namespace ekyc
