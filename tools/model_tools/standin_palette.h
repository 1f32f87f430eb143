#pragma once

// Colour codes that drive the stand-in classifiers made by model_tools.
//
// No trained card or face-liveness classifier ships with the module; the build generates two
// stand-ins with the same tensor contract whose verdict follows a documented property of the
// picture, so tests and the demo can produce every verdict on purpose. A bank replaces the
// two model files with its trained models at the same paths.
//
// Card classifier (input [1,224,224,3] float32, channel values 0..255 as they are; output
// [1,27] float32 scores, softmax): the verdict is the class whose colour in kCardClassColours
// is nearest (Euclidean, RGB) to the picture's mean colour. A picture filled with colour i
// gives class i. The colours are the 27 points of the grid {0, 128, 255}^3; class 0
// (background) is the middle grey, so ordinary photographs, whose mean colour is a muted
// grey-brown, come out as class 0.
//
// Face-liveness classifier (input [1,128,128,3] float32, channel values 0..255; output [1,6]
// float32 scores, softmax): each pixel counts towards class k (1..5) when it lies within
// kLivenessColourRadius of kFaceLivenessColours[k] (fully within 80 % of the radius, fading
// to nothing at the radius). The verdict is the class k covering the largest share of the
// picture if that share exceeds kLivenessMinimumShare, otherwise class 0 (a valid face). A
// photograph of a face gives 0. To get class k with the face still found by the face
// detector, paint a band of colour k over 40 % of the picture beside the face (for example
// its left 40 %, full height) and leave the face whole; colour over the face itself (its
// lower half, as a mask) gives k too but may hide the face from the detector.
// kFaceLivenessColours[0] is not a code: it is a plain skin tone that, painted over the whole
// picture, still gives class 0.

namespace ekyc::standin {

/// RGB colour of each card class, in the order of the card classifier's 27 scores.
inline constexpr unsigned char kCardClassColours[27][3] = {
    {128, 128, 128}, // 0  background
    {0, 0, 0},       // 1
    {0, 0, 128},     // 2
    {0, 0, 255},     // 3
    {0, 128, 0},     // 4
    {0, 128, 128},   // 5
    {0, 128, 255},   // 6
    {0, 255, 0},     // 7
    {0, 255, 128},   // 8
    {0, 255, 255},   // 9
    {128, 0, 0},     // 10
    {128, 0, 128},   // 11
    {128, 0, 255},   // 12
    {128, 128, 0},   // 13
    {128, 128, 255}, // 14
    {128, 255, 0},   // 15
    {128, 255, 128}, // 16
    {128, 255, 255}, // 17
    {255, 0, 0},     // 18
    {255, 0, 128},   // 19
    {255, 0, 255},   // 20
    {255, 128, 0},   // 21
    {255, 128, 128}, // 22
    {255, 128, 255}, // 23
    {255, 255, 0},   // 24
    {255, 255, 128}, // 25
    {255, 255, 255}, // 26
};

/// RGB colour of each face-liveness class, in the order of the classifier's 6 scores:
/// 0 valid (a neutral skin tone, no code), 1 hand, 2 mask, 3 sunglasses, 4 cover, 5 no face.
inline constexpr unsigned char kFaceLivenessColours[6][3] = {
    {200, 160, 140}, // 0 valid
    {255, 0, 0},     // 1 hand
    {0, 255, 0},     // 2 mask
    {0, 0, 255},     // 3 sunglasses
    {255, 255, 0},   // 4 cover
    {255, 0, 255},   // 5 no face
};

/// Distance in RGB (0..255 per channel) within which a pixel counts towards a liveness code.
inline constexpr float kLivenessColourRadius = 64.0f;
/// Share of the picture a liveness code must cover to win over "valid".
inline constexpr float kLivenessMinimumShare = 0.3f;

} // namespace ekyc::standin
