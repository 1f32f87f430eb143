#pragma once

#include "apis/models/base_response_model.h"

#include <QList>
#include <QString>

namespace ekyc {

// One offered special account number.
class DataItem {
public:
    QString account;
    QString onlineFeeAmount;  // the fee, as decimal text; "0" is free of charge
    QString offlineFeeAmount; // the list price, shown struck through beside the fee
    QString feeCurrency;
    double vatAmount = 0.0;
    QString vipCode;

    static DataItem fromJson(const Json& json);
    Json toJson() const;
};

// Answer of the search for special account numbers. Unlike the other answers it requires every
// envelope key.
class SearchSpecialAccountResponseModel : public BaseResponseModel {
public:
    // The offered numbers, one list per group; step two shows a tab per non-empty group.
    class Data {
    public:
        QList<DataItem> vip3;
        QList<DataItem> vip4;
        QList<DataItem> vip5;
        QList<DataItem> vip6;
        QList<DataItem> vip7;
        QList<DataItem> vip8;
        QList<DataItem> vip9;
        QList<DataItem> vip10;
        QList<DataItem> vip11;
        QList<DataItem> vip12;
        QList<DataItem> vip13;
        QList<DataItem> vip14;
        QList<DataItem> vip15;

        static Data fromJson(const Json& json);
    };

    Data data;

    static SearchSpecialAccountResponseModel fromJson(const Json& json);
};

} // namespace ekyc
