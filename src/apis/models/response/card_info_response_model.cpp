/*
 * Reads the card-product list. The FieldsOf tables give the keys of a card, of its description
 * blocks and of the payload, and the payload maps "cards" to lstCard. The decoders for a card and
 * for a block catch DecodeError themselves, so one bad entry leaves a partly filled card or an
 * emptied block rather than failing the whole answer. The envelope and the payload are then read
 * through the shared envelope table.
 */
#include "apis/models/response/card_info_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<DescriptionNew> {
    // Keys are read content first, then title. The encoder below writes them in the opposite
    // order, so it cannot reuse this table.
    static constexpr std::tuple value{field("content", &DescriptionNew::content),
                                      field("title", &DescriptionNew::title)};
};

template <> struct fields::FieldsOf<EKycCard> {
    using I = EKycCard;
    // Per the class comment, keys after a faulty one keep their defaults, so a key's position in
    // this list decides whether its value survives a bad card.
    static constexpr std::tuple value{field("descriptionNew", &I::descriptionNew),
                                      field("cardType", &I::cardType),
                                      field("title", &I::title),
                                      field("subTitle", &I::subTitle),
                                      field("urlImg", &I::urlImg),
                                      field("description", &I::description),
                                      field("subTitleNewCard", &I::subTitleNewCard),
                                      field("descriptionInfoCard", &I::descriptionInfoCard),
                                      field("subTitleInfoCard", &I::subTitleInfoCard),
                                      field("instructionLink", &I::instructionLink)};
};

template <> struct fields::FieldsOf<CardInfoResponseModel::Data> {
    static constexpr std::tuple value{field("cards", &CardInfoResponseModel::Data::lstCard)};
};

template <> struct fields::FieldsOf<CardInfoResponseModel> {
    static constexpr auto value = envelopeAndDataFields<CardInfoResponseModel>();
};

DescriptionNew DescriptionNew::fromJson(const Json& json) {
    // This call sits outside the try, so an element that is not an object is not caught here and
    // still fails the decode.
    fields::requireObject(json);
    DescriptionNew block;
    try {
        fields::decodeInto(json, block, fields::FieldsOf<DescriptionNew>::value);
    } catch (const DecodeError&) {
        // Whichever key failed, even the title, the block is left without text.
        block.content.clear();
    }
    return block;
}

Json DescriptionNew::toJson() const {
    static constexpr std::tuple order{fields::field("title", &DescriptionNew::title),
                                      fields::field("content", &DescriptionNew::content)};
    return fields::encodeObject(*this, order);
}

EKycCard EKycCard::fromJson(const Json& json) {
    fields::requireObject(json);
    EKycCard card;
    try {
        fields::decodeInto(json, card, fields::FieldsOf<EKycCard>::value);
    } catch (const DecodeError&) {
        // The card stays on offer with what was read up to the faulty key.
    }
    return card;
}

CardInfoResponseModel::Data CardInfoResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

CardInfoResponseModel CardInfoResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<CardInfoResponseModel>(json);
}

Json CardInfoResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
