/*
 * Serialises the account-number choice as compact JSON with accountNumber first, then isPhone,
 * e.g. {"accountNumber":"0123","isPhone":true}; both keys are always written.
 */
#include "apis/models/request/select_special_account_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<SelectSpecialAccountRequestModel> {
    using M = SelectSpecialAccountRequestModel;
    static constexpr std::tuple value{field("accountNumber", &M::accountNumber),
                                      field("isPhone", &M::isPhone)};
};

QString SelectSpecialAccountRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
