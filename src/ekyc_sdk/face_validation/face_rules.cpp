/*
 * Holds the face page's judgment rules, which have no state of their own. judgeDetection checks
 * face counts and measures head turn from two keypoint areas. judgeLiveness maps liveness scores
 * to a result and overrides it for a small face. The face validation object calls both with the
 * detection worker's face lists.
 */
#include "ekyc_sdk/face_validation/face_rules.h"

#include "ekyc_sdk/utils/max_index.h"
#include "ekyc_sdk/utils/sdk_log.h"

#include <algorithm>
#include <cmath>

namespace ekyc::sdk {

double triangleArea(const Landmark& p1, const Landmark& p2, const Landmark& p3) {
    const double boxWidth = std::max({p1.x, p2.x, p3.x}) - std::min({p1.x, p2.x, p3.x});
    const double boxHeight = std::max({p1.y, p2.y, p3.y}) - std::min({p1.y, p2.y, p3.y});
    // Example: p1=(0,0), p2=(2,0), p3=(0,2) give a 2×2 box of area 4. Only the p2–p3 term is
    // nonzero, |2×−2|/2 = 2, so the result is 2, the true area.
    return boxHeight * boxWidth - 0.5 * std::abs((p2.x - p3.x) * (p2.y - p3.y)) -
           0.5 * std::abs((p2.x - p1.x) * (p2.y - p1.y)) -
           0.5 * std::abs((p3.x - p1.x) * (p3.y - p1.y));
}

double computePercent(double a1, double a2, CameraLensDirection lens, Platform platform) {
    // a1's share of the two measures, centred on 0.5 and scaled by 0.3. A share of 0.5 gives 0, a
    // share of 0.65 gives 50, and a share of 0.8 or more is clamped to 100.
    const double t = (a1 / (a2 + a1) - 0.5) / 0.3;
    double percent;
    if (t > 1) {
        percent = 100;
    } else if (t < -1) {
        percent = -100;
    } else {
        percent = 100 * t;
    }
    // The sign is flipped for the back lens and for every Android frame. Only the iOS front camera
    // keeps the raw sign.
    if (lens == CameraLensDirection::back || platform == Platform::android) {
        return -percent;
    }
    return percent;
}

FaceDetectVerdict judgeDetection(const std::vector<Detection>& full,
                                 const std::vector<Detection>& crop, CameraLensDirection lens,
                                 Platform platform) {
    // Several faces in the whole frame win over the crop's count, even when the capture frame
    // holds exactly one.
    if (full.size() > 1) {
        return {FaceValidationClass::TWO_FACE, false, 0.0};
    }
    if (crop.empty()) {
        return {FaceValidationClass::NO_FACE, false, 0.0};
    }
    const std::vector<Landmark>& lm = crop.front().landmarks;
    // Keypoints 0, 1, 3, 4 and 5 of the first crop face are used. at() throws std::out_of_range if
    // the face has fewer than six.
    const double a1 = triangleArea(lm.at(4), lm.at(0), lm.at(3));
    const double a2 = triangleArea(lm.at(5), lm.at(1), lm.at(3));
    return {FaceValidationClass::VALID, true, computePercent(a1, a2, lens, platform)};
}

FaceLivenessVerdict judgeLiveness(const std::optional<std::vector<double>>& scores,
                                  const std::vector<Detection>& fullFaces,
                                  const std::vector<Detection>& cropFaces,
                                  double smallFaceThreshold) {
    // Without exactly one crop face or without scores, the result only tells two faces in the
    // whole frame apart from no face.
    if (cropFaces.size() != 1 || !scores) {
        return {fullFaces.size() > 1 ? FaceValidationClass::TWO_FACE : FaceValidationClass::NO_FACE,
                false};
    }
    static constexpr FaceValidationClass kByPosition[] = {
        FaceValidationClass::VALID, FaceValidationClass::HAND, FaceValidationClass::MASK,
        FaceValidationClass::SUNGLASSES, FaceValidationClass::COVER};
    const int best = firstMaxIndex(*scores);
    // Positions 0 to 4 map to VALID through COVER. Any later position counts as NO_FACE.
    FaceValidationClass result = best < 5 ? kByPosition[best] : FaceValidationClass::NO_FACE;
    const Detection& face = cropFaces.front();
    const double area = face.width * face.height;
    log("livess check small face = " + formatNumber(area));
    log("liveness smallFaceThreshold = " + formatNumber(smallFaceThreshold));
    // Example: with the default threshold 0.25, a 0.4 by 0.5 box has area 0.2 and becomes
    // SMALL_FACE even when the scores said VALID.
    if (area < smallFaceThreshold) {
        result = FaceValidationClass::SMALL_FACE;
    }
    // Only VALID is valid, so a small face is always rejected.
    return {result, result == FaceValidationClass::VALID};
}

} // namespace ekyc::sdk
