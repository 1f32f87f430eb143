#pragma once

#include "apis/models/json_fields.h"

#include <QList>
#include <QString>

namespace ekyc {

class BranchInfos {
public:
    QString branchName;
    QString branchCode;
    QString branchType;
    QString branchAddress;

    static BranchInfos fromJson(const Json& json);
    Json toJson() const;
};

class WardsInfos {
public:
    QString wardName;
    QString wardCode;
    QString wardType;
    QString wardId;

    static WardsInfos fromJson(const Json& json);
    Json toJson() const;
};

class DistrictsInfos {
public:
    QString districtName;
    QString districtCode;
    QString districtType;
    QList<WardsInfos> wardsInfos;
    QList<BranchInfos> branchInfos; // the branches of the district

    static DistrictsInfos fromJson(const Json& json);
    Json toJson() const;
};

class ProvinceInfos {
public:
    QString provinceName; // shown in the pickers
    QString provinceCode; // sent in the step-four requests
    QString provinceType;
    QList<DistrictsInfos> districtsInfos;
    QList<BranchInfos> branchInfos; // the branches of the province

    static ProvinceInfos fromJson(const Json& json);
    Json toJson() const;
};

// The province tree (provinces with their districts, wards and branches). It stands alone: only
// "status", "code" and "message" of the envelope, and "data" read last.
class ProvinceResponseModel {
public:
    class Data {
    public:
        QList<ProvinceInfos> provinceInfos;

        static Data fromJson(const Json& json);
        Json toJson() const;
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static ProvinceResponseModel fromJson(const Json& json);
    // "status", "code", "message", "data".
    Json toJson() const;
};

} // namespace ekyc
