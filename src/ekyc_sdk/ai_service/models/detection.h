#pragma once

#include <vector>

namespace ekyc::sdk {

// A keypoint relative to the analysed image (0 at the left or top edge, 1 at the right or
// bottom edge).
struct Landmark {
    double x = 0;
    double y = 0;

    friend bool operator==(const Landmark&, const Landmark&) = default;
};

// One face found by the face detector, relative like Landmark; landmarks in the model's
// keypoint order (six of them).
struct Detection {
    double score = 0;
    double xMin = 0;
    double yMin = 0;
    double width = 0;
    double height = 0;
    std::vector<Landmark> landmarks;

    friend bool operator==(const Detection&, const Detection&) = default;
};

} // namespace ekyc::sdk
