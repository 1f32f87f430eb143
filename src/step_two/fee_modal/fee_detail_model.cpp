/*
 * Serialises one fee-table row in two forms with the same six keys: a JSON object, where each
 * QString becomes a std::string, and a QVariantMap for the QML view.
 */
#include "step_two/fee_modal/fee_detail_model.h"

namespace ekyc {

Json FeeDetailModel::toJson() const {
    Json json = Json::object();
    json["index"] = index;
    // toStdString gives UTF-8, so accented text keeps its characters in the JSON.
    json["packageName"] = packageName.toStdString();
    json["packageNameDescription"] = packageNameDescription.toStdString();
    json["fee"] = fee.toStdString();
    json["feeOrigional"] = feeOrigional.toStdString();
    json["example"] = example.toStdString();
    return json;
}

QVariantMap FeeDetailModel::toVariantMap() const {
    return {{QStringLiteral("index"), index},
            {QStringLiteral("packageName"), packageName},
            {QStringLiteral("packageNameDescription"), packageNameDescription},
            {QStringLiteral("fee"), fee},
            {QStringLiteral("feeOrigional"), feeOrigional},
            {QStringLiteral("example"), example}};
}

} // namespace ekyc
