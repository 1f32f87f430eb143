/*
 * Turns the final OTP answer into the result text handed to the host. fromJson reads an envelope,
 * whose "path" must be present, and a Data of 21 texts. toJsonString writes the envelope and then
 * replaces "data" with the payload's own compact JSON text, so the host receives a string nested
 * inside a string.
 */
#include "apis/models/response/finish_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<FinishResponseModel::Data> {
    using D = FinishResponseModel::Data;
    // This order is also the key order of Data::toJson, which the class comment gives as the
    // member order, so the two lists must be kept in step.
    static constexpr std::tuple value{
        field("code", &D::code),
        field("message", &D::message),
        field("status", &D::status),
        field("cif", &D::cif),
        field("accountNumber", &D::accountNumber),
        field("debitCardNumber", &D::debitCardNumber),
        field("vazUserName", &D::vazUserName),
        field("vazReason", &D::vazReason),
        field("fee", &D::fee),
        field("registerFATCAStatus", &D::registerFATCAStatus),
        field("updateCifStatus", &D::updateCifStatus),
        field("vazStatus", &D::vazStatus),
        field("van", &D::van),
        field("holdStatus", &D::holdStatus),
        field("timeOfHolding", &D::timeOfHolding),
        field("accountNumberTransactionId", &D::accountNumberTransactionId),
        field("sessionId", &D::sessionId),
        field("fullName", &D::fullName),
        field("cardName", &D::cardName),
        field("addressBranch", &D::addressBranch),
        field("addressReceiveCard", &D::addressReceiveCard)};
};

template <> struct fields::FieldsOf<FinishResponseModel> {
    // The two Absence arguments differ from the plain call the other answers use; per the class
    // comment, this is where "path" becomes required.
    static constexpr auto value = envelopeAndDataFields<FinishResponseModel>(
        fields::Absence::Default, fields::Absence::Required);
};

FinishResponseModel::Data FinishResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

Json FinishResponseModel::Data::toJson() const {
    return fields::encodeObject(*this);
}

QString FinishResponseModel::Data::toJsonString() const {
    return toCompactText(toJson());
}

FinishResponseModel FinishResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<FinishResponseModel>(json);
}

QString FinishResponseModel::toJsonString() const {
    // The host decodes the result, then decodes "data" once more.
    Json result = BaseResponseModel::toJson();
    // This replaces any "data" the base envelope wrote with a single string value, so the payload
    // does not appear as a nested object in the result.
    result["data"] = data.toJsonString().toStdString();
    return toCompactText(result);
}

} // namespace ekyc
