#pragma once

#include "ekyc_sdk/ai_service/models/detection.h"
#include "ekyc_sdk/face_validation/face_validation_class.h"
#include "ekyc_sdk/utils/sdk_config.h"

#include <optional>
#include <vector>

namespace ekyc::sdk {

// The area measure of three keypoints that the head-turn percent is built on: the bounding
// box's area minus three half-products. It is the triangle's area only for some layouts.
double triangleArea(const Landmark& p1, const Landmark& p2, const Landmark& p3);

// Head turn from -100 to 100 out of the two cheek measures. The sign follows the lens and the
// platform: the iOS front camera shows the picture mirrored.
double computePercent(double a1, double a2, CameraLensDirection lens, Platform platform);

struct FaceDetectVerdict {
    FaceValidationClass result;
    bool isValid;
    double percent;
};

// Judges the faces of the whole upright frame (full) and of the capture frame (crop).
FaceDetectVerdict judgeDetection(const std::vector<Detection>& full,
                                 const std::vector<Detection>& crop, CameraLensDirection lens,
                                 Platform platform);

struct FaceLivenessVerdict {
    FaceValidationClass result;
    bool isValid;
};

// Judges the liveness classifier's scores (none when no classification took place) for the
// faces of the pending check; prints the face's area and the threshold when it judges scores.
FaceLivenessVerdict judgeLiveness(const std::optional<std::vector<double>>& scores,
                                  const std::vector<Detection>& fullFaces,
                                  const std::vector<Detection>& cropFaces,
                                  double smallFaceThreshold);

} // namespace ekyc::sdk
