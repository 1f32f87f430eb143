/*
 * Decodes the special-account search answer: thirteen lists of offered numbers, one per group from
 * "vip3" to "vip15", inside an envelope in which every key must be present. Each offered number is
 * a DataItem read from its own key table.
 */
#include "apis/models/response/search_special_account_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<DataItem> {
    using I = DataItem;
    // "vatAmount" is the only numeric key of an offer; the fees stay as decimal text.
    static constexpr std::tuple value{field("account", &I::account),
                                      field("onlineFeeAmount", &I::onlineFeeAmount),
                                      field("offlineFeeAmount", &I::offlineFeeAmount),
                                      field("feeCurrency", &I::feeCurrency),
                                      field("vatAmount", &I::vatAmount),
                                      field("vipCode", &I::vipCode)};
};

template <> struct fields::FieldsOf<SearchSpecialAccountResponseModel::Data> {
    using D = SearchSpecialAccountResponseModel::Data;
    // Each group key is read into its own list. A group the answer sends empty gives an empty
    // list, which step two then skips.
    static constexpr std::tuple value{
        field("vip3", &D::vip3),   field("vip4", &D::vip4),   field("vip5", &D::vip5),
        field("vip6", &D::vip6),   field("vip7", &D::vip7),   field("vip8", &D::vip8),
        field("vip9", &D::vip9),   field("vip10", &D::vip10), field("vip11", &D::vip11),
        field("vip12", &D::vip12), field("vip13", &D::vip13), field("vip14", &D::vip14),
        field("vip15", &D::vip15)};
};

template <> struct fields::FieldsOf<SearchSpecialAccountResponseModel> {
    // Both Absence arguments are Required, which is what makes every envelope key mandatory here.
    static constexpr auto value = envelopeAndDataFields<SearchSpecialAccountResponseModel>(
        fields::Absence::Required, fields::Absence::Required);
};

DataItem DataItem::fromJson(const Json& json) {
    return fields::decodeObject<DataItem>(json);
}

Json DataItem::toJson() const {
    return fields::encodeObject(*this);
}

SearchSpecialAccountResponseModel::Data
SearchSpecialAccountResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

SearchSpecialAccountResponseModel SearchSpecialAccountResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<SearchSpecialAccountResponseModel>(json);
}

} // namespace ekyc
