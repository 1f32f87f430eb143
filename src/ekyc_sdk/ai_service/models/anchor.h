/*
 * Settings from which getAnchors builds the detector's anchors; the feature-map sizes start empty.
 */
#pragma once

#include <vector>

namespace ekyc::sdk {

struct Anchor {
    double xCenter = 0;
    double yCenter = 0;
    double h = 0;
    double w = 0;
};

struct AnchorOption {
    int inputSizeWidth = 256;
    int inputSizeHeight = 256;
    double minScale = 0.1484375;
    double maxScale = 0.75;
    double anchorOffsetX = 0.5;
    double anchorOffsetY = 0.5;
    int numLayers = 4;
    std::vector<int> featureMapWidth;
    std::vector<int> featureMapHeight;
    std::vector<int> strides{16, 32, 32, 32};
    std::vector<double> aspectRatios{1.0};
    bool reduceBoxesInLowestLayer = false;
    double interpolatedScaleAspectRatio = 1.0;
    bool fixedAnchorSize = true;

    // The number of feature-map heights given, 0 for the defaults.
    int featureMapHeightSize() const { return static_cast<int>(featureMapHeight.size()); }
};

} // namespace ekyc::sdk
