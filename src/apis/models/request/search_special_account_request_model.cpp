/*
 * Serialises the special-account search body as compact JSON with all three keys always present,
 * in the order range, suffix, isPhone, e.g. {"range":"3-6","suffix":"888","isPhone":false}.
 */
#include "apis/models/request/search_special_account_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<SearchSpecialAccountRequestModel> {
    using M = SearchSpecialAccountRequestModel;
    static constexpr std::tuple value{field("range", &M::range), field("suffix", &M::suffix),
                                      field("isPhone", &M::isPhone)};
};

QString SearchSpecialAccountRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
