// Feeds arbitrary bytes to the answer parser and to every response model's decoder, and encodes
// what decodes. The only failure a decoder may report is a DecodeError: anything else escaping,
// a crash or a sanitizer report is a finding.

#include "apis/models/base_response_model.h"
#include "apis/models/response/capture_back_response_model.h"
#include "apis/models/response/capture_front_response_model.h"
#include "apis/models/response/capture_liveness_response_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/dao_response_model.h"
#include "apis/models/response/finish_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model41.h"
#include "apis/models/response/province_response_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <cstddef>
#include <cstdint>

using namespace ekyc;

namespace {

template <class Model> void decode(const Json& json) {
    try {
        const Model model = Model::fromJson(json);
        if constexpr (requires { model.toJsonString(); })
            (void)model.toJsonString();
        else if constexpr (requires { model.toJson(); })
            (void)toCompactText(model.toJson());
    } catch (const DecodeError&) {
    }
}

void decodeEveryModel(const Json& json) {
    decode<BaseResponseModel>(json);
    decode<StepOneResponseModel>(json);
    decode<StepOneConfirmOTPResponseModel>(json);
    decode<SearchSpecialAccountResponseModel>(json);
    decode<SelectAccountResponseModel>(json);
    decode<StepTwoUnSelectSpecialAccountResponseModal>(json);
    decode<LeadInfoResponseModel41>(json);
    decode<LeadInfoResponseModel>(json);
    decode<ProvinceResponseModel>(json);
    decode<CardInfoResponseModel>(json);
    decode<DAOResponseModel>(json);
    decode<FinishResponseModel>(json);
    decode<CaptureFrontResponseModel>(json);
    decode<CaptureBackResponseModel>(json);
    decode<CaptureLivenessResponseModel>(json);
    // The payloads on their own, so that the fuzzer need not find the "data" key first.
    decode<SearchSpecialAccountResponseModel::Data>(json);
    decode<ProvinceInfos>(json);
    decode<EKycCard>(json);
    decode<FinishResponseModel::Data>(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        decodeEveryModel(
            parseJsonObject(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))));
    } catch (const DecodeError&) {
    }
    return 0;
}
