#pragma once

// Builders of the three model assets of the module.

#include <cstdint>
#include <string>
#include <vector>

namespace ekyc::modeltools {

/// sha256 of face_detection_short_range.tflite in @mediapipe/face_detection@0.4.1657300184.
inline constexpr const char* kFaceDetectorSourceSha256 =
    "3bc182eb9f33925d9e58b5c8d59308a760f4adea8f282370e428c51212c26633";

/// The face detector asset from the package's short-range model: float16 weights folded to
/// float32 and the box regressions doubled, so they are in the units of a 256-pixel input
/// that the decoding works in. Throws if the source is not the expected file.
std::vector<std::uint8_t> buildFaceDetector(const std::vector<std::uint8_t>& source);

/// The stand-in classifiers; see standin_palette.h for what drives their verdicts.
std::vector<std::uint8_t> buildCardClassifier();
std::vector<std::uint8_t> buildFaceLivenessClassifier();

std::string sha256Hex(const std::vector<std::uint8_t>& bytes);

} // namespace ekyc::modeltools
