#pragma once

#include "apis/models/json_fields.h"

#include <QString>

#include <tuple>

namespace ekyc {

// The envelope every answer of the onboarding service comes in. Answers with a payload derive
// from it and add `data`, of a payload class `Data` of their own.
class BaseResponseModel {
public:
    QString status;  // "SUCCESS" or "FAIL", compared exactly
    QString code;    // business outcome, e.g. a lead code such as "LEAD-01"
    QString message; // text for the customer, shown on "FAIL"
    QString path;
    QString requestId;

    static BaseResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", in this order.
    Json toJson() const;
};

// The decoding table of an envelope with a payload: "data" first (an absent or null payload is
// built from an empty object), then the five envelope keys. Most answers leave them all optional;
// some require "path", one requires every envelope key.
template <class Model>
constexpr auto envelopeAndDataFields(fields::Absence envelope = fields::Absence::Default,
                                     fields::Absence path = fields::Absence::Default) {
    using B = BaseResponseModel;
    using fields::field;
    return std::tuple{
        field("data", &Model::data),       field("status", &B::status, envelope),
        field("code", &B::code, envelope), field("message", &B::message, envelope),
        field("path", &B::path, path),     field("requestId", &B::requestId, envelope)};
}

// The envelope's keys in their order, then the payload's object under "data".
template <class Model> Json envelopeAndDataToJson(const Model& model) {
    Json json = model.BaseResponseModel::toJson();
    json["data"] = fields::write(model.data);
    return json;
}

} // namespace ekyc
