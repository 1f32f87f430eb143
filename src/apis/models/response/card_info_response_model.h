#pragma once

#include "apis/models/base_response_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ekyc {

// One titled description block of a card product. A faulty "content" or "title" does not fail
// the answer: the block keeps an empty content and no title.
class DescriptionNew {
public:
    QStringList content;
    QString title;

    static DescriptionNew fromJson(const Json& json);
    // "title", "content".
    Json toJson() const;
};

// One debit-card product. A faulty key does not fail the answer either: the card is still
// offered, with the keys read before the faulty one and the later ones left at their defaults.
class EKycCard {
public:
    QList<DescriptionNew> descriptionNew; // the blocks shown by the card tiles
    QString cardType;                     // the product code sent as the chosen card
    QString title;                        // the product name
    QString subTitle;
    QString urlImg;          // file name of the card picture
    QList<Json> description; // elements of any JSON type
    QString subTitleNewCard;
    QString descriptionInfoCard;
    QString subTitleInfoCard;
    QString instructionLink;

    static EKycCard fromJson(const Json& json);
};

// Answer of the card-product list.
class CardInfoResponseModel : public BaseResponseModel {
public:
    class Data {
    public:
        QList<EKycCard> lstCard; // under "cards"; the first one is preselected

        static Data fromJson(const Json& json);
    };

    Data data;

    static CardInfoResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
