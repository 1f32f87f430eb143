#pragma once

#include "ekyc_sdk/ai_service/models/anchor.h"
#include "ekyc_sdk/ai_service/models/detection.h"
#include "ekyc_sdk/ai_service/models/options_face.h"

#include <array>
#include <vector>

namespace ekyc::sdk {

std::vector<Anchor> getAnchors(const AnchorOption& option);

// Detections whose score reaches options.minScoreThresh, in anchor order. Throws
// std::invalid_argument when the raw outputs are shorter than the options and anchors require.
std::vector<Detection> process(const OptionsFace& options, const std::vector<double>& rawScores,
                               const std::vector<double>& rawBoxes,
                               const std::vector<Anchor>& anchors);

std::vector<Detection> convertToDetections(const std::vector<double>& rawBoxes,
                                           const std::vector<Anchor>& anchors,
                                           const std::vector<double>& scores,
                                           const std::vector<int>& classes,
                                           const OptionsFace& options);

std::array<double, 16> decodeBox(const std::vector<double>& rawBoxes, int i,
                                 const std::vector<Anchor>& anchors, const OptionsFace& options);

// Greedy non-maximum suppression in pixels of a width x height image; highest score first.
std::vector<Detection> origNms(const std::vector<Detection>& detections, double width,
                               double height);

// Drops the one box the detector reports where there is no face (the last one if several).
std::vector<Detection> removeInCorrectIndex(std::vector<Detection> detections);

} // namespace ekyc::sdk
