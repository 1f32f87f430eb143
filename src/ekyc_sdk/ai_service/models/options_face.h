#pragma once

namespace ekyc::sdk {

// Decoding settings of the face detector's raw outputs; the post-processing is written for
// these values.
struct OptionsFace {
    int numClasses = 1;
    int numBoxes = 896;
    int numCoords = 16;
    int keypointCoordOffset = 4;
    double scoreClippingThresh = 100.0;
    double minScoreThresh = 0.8;
    int numKeypoints = 6;
    int numValuesPerKeypoint = 2;
    int boxCoordOffset = 0;
    double xScale = 256.0;
    double yScale = 256.0;
    double wScale = 256.0;
    double hScale = 256.0;
    bool applyExponentialOnBoxSize = false;
    bool reverseOutputOrder = true;
    bool sigmoidScore = true;
    bool flipVertically = false;
};

} // namespace ekyc::sdk
