#pragma once

#include "apis/models/base_response_model.h"

namespace ekyc {

// Answer of the decline of a special number: the bare envelope, no "data" is read.
class StepTwoUnSelectSpecialAccountResponseModal : public BaseResponseModel {
public:
    static StepTwoUnSelectSpecialAccountResponseModal fromJson(const Json& json) {
        return {BaseResponseModel::fromJson(json)};
    }
};

} // namespace ekyc
