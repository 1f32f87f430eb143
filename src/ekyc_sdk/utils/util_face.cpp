/*
 * Turns a face detector's raw outputs into detections. Anchors built from the layer options give
 * each output box a reference centre and size. process takes each box's best sigmoid class score
 * and decodes the boxes that pass the threshold, and origNms then drops boxes that overlap a
 * higher-scoring one. Box i is decoded against anchor i, so the anchors must follow the detector's
 * box order.
 */
#include "ekyc_sdk/utils/util_face.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ekyc::sdk {

namespace {

double layerScale(const AnchorOption& option, int layer, int strideCount) {
    return option.minScale + (option.maxScale - option.minScale) * layer / (strideCount - 1);
}

// Ascending, by recursive three-way partition around the first element; a value that compares
// neither below nor above the pivot (an equal one, or not a number) stays with the pivot.
std::vector<double> partitionSort(const std::vector<double>& values) {
    if (values.size() <= 1) {
        return values;
    }
    const double pivot = values.front();
    std::vector<double> less, same, more;
    for (double value : values) {
        if (value < pivot) {
            less.push_back(value);
        } else if (value > pivot) {
            more.push_back(value);
        } else {
            same.push_back(value);
        }
    }
    // Joining less, same and more in that order gives ascending output. Each recursion works on a
    // strictly smaller list, because the pivot always lands in same.
    std::vector<double> sorted = partitionSort(less);
    sorted.insert(sorted.end(), same.begin(), same.end());
    const std::vector<double> tail = partitionSort(more);
    sorted.insert(sorted.end(), tail.begin(), tail.end());
    return sorted;
}

// When either value is NaN the comparison fails and the second argument is returned; lesser
// behaves the same way.
double greater(double a, double b) {
    return a > b ? a : b;
}
double lesser(double a, double b) {
    return a < b ? a : b;
}

} // namespace

// Consecutive layers with the same stride share one feature map, and each such layer adds one
// anchor per aspect ratio to every cell, plus one interpolated anchor if that is enabled. With
// strides {8,16,16,16}, four layers, one aspect ratio, interpolation on and a 128 × 128 input,
// that gives 16 × 16 × 2 + 8 × 8 × 6 = 896 anchors. If the stride count differs from numLayers, no
// anchors are made.
std::vector<Anchor> getAnchors(const AnchorOption& option) {
    std::vector<Anchor> anchors;
    const int strideCount = static_cast<int>(option.strides.size());
    if (strideCount != option.numLayers) {
        return anchors;
    }
    int layer = 0;
    while (layer < strideCount) {
        std::vector<double> aspectRatios;
        std::vector<double> scales;
        int last = layer;
        while (last < strideCount && option.strides[last] == option.strides[layer]) {
            const double scale = layerScale(option, last, strideCount);
            for (double ratio : option.aspectRatios) {
                aspectRatios.push_back(ratio);
                scales.push_back(scale);
            }
            if (option.interpolatedScaleAspectRatio > 0) {
                // The extra anchor's scale is the geometric mean of this layer's scale and the
                // next layer's, using 1.0 past the last layer: 0.5 and 0.7 give √0.35 ≈ 0.59.
                const double next =
                    last == strideCount - 1 ? 1.0 : layerScale(option, last + 1, strideCount);
                scales.push_back(std::sqrt(scale * next));
                aspectRatios.push_back(option.interpolatedScaleAspectRatio);
            }
            ++last;
        }
        int height, width;
        // Given feature-map sizes are read at the group's first layer, and .at throws
        // std::out_of_range if the list is too short. Otherwise the size is the input divided by
        // the stride, rounded up, so 100 / 16 gives 7.
        if (option.featureMapHeightSize() > 0) {
            height = option.featureMapHeight.at(layer);
            width = option.featureMapWidth.at(layer);
        } else {
            const int stride = option.strides[layer];
            height = static_cast<int>(std::ceil(1.0 * option.inputSizeHeight / stride));
            width = static_cast<int>(std::ceil(1.0 * option.inputSizeWidth / stride));
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (std::size_t r = 0; r < aspectRatios.size(); ++r) {
                    // Centres are normalised to the map: with an offset of 0.5 and a width of 16,
                    // column 0 sits at 0.5 / 16 = 0.03125.
                    const double xCenter = (x + option.anchorOffsetX) / width;
                    const double yCenter = (y + option.anchorOffsetY) / height;
                    // Fixed-size anchors ignore scale and ratio. Otherwise the third and fourth
                    // fields get scale / √ratio and scale × √ratio, so their product is the scale
                    // squared.
                    if (option.fixedAnchorSize) {
                        anchors.push_back({xCenter, yCenter, 1.0, 1.0});
                    } else {
                        const double ratio = std::sqrt(aspectRatios[r]);
                        anchors.push_back({xCenter, yCenter, scales[r] / ratio, scales[r] * ratio});
                    }
                }
            }
        }
        // Jumping past the whole group means grouped layers do not build their shared map again.
        layer = last;
    }
    return anchors;
}

std::vector<Detection> process(const OptionsFace& options, const std::vector<double>& rawScores,
                               const std::vector<double>& rawBoxes,
                               const std::vector<Anchor>& anchors) {
    // Scores are laid out box-major: the score for box i and class c sits at i × numClasses + c.
    const auto boxes = static_cast<std::size_t>(options.numBoxes);
    if (rawScores.size() < boxes * options.numClasses) {
        throw std::invalid_argument("the detector gave fewer scores than it has boxes");
    }
    std::vector<double> scores;
    std::vector<int> classes;
    scores.reserve(boxes);
    classes.reserve(boxes);
    for (std::size_t i = 0; i < boxes; ++i) {
        // Starting at the smallest positive double means a class wins only with a score above it.
        // With no classes, or none that beats it, the box keeps that value and class −1.
        double best = std::numeric_limits<double>::denorm_min();
        int bestClass = -1;
        for (int c = 0; c < options.numClasses; ++c) {
            double raw = rawScores[i * options.numClasses + c];
            // Clipping to ±scoreClippingThresh bounds the argument of exp. The sigmoid then maps 0
            // to 0.5 and 2 to about 0.881.
            if (raw < -options.scoreClippingThresh) {
                raw = -options.scoreClippingThresh;
            }
            if (raw > options.scoreClippingThresh) {
                raw = options.scoreClippingThresh;
            }
            const double score = 1.0 / (1.0 + std::exp(-raw));
            if (best < score) {
                best = score;
                bestClass = c;
            }
        }
        scores.push_back(best);
        classes.push_back(bestClass);
    }
    return convertToDetections(rawBoxes, anchors, scores, classes, options);
}

std::vector<Detection> convertToDetections(const std::vector<double>& rawBoxes,
                                           const std::vector<Anchor>& anchors,
                                           const std::vector<double>& scores,
                                           const std::vector<int>& /*classes*/,
                                           const OptionsFace& options) {
    const auto boxes = static_cast<std::size_t>(options.numBoxes);
    // Each output must cover numBoxes entries, with numCoords raw values per box, or
    // std::invalid_argument is thrown before any decoding.
    if (scores.size() < boxes || anchors.size() < boxes ||
        rawBoxes.size() < boxes * options.numCoords) {
        throw std::invalid_argument("the detector's outputs do not cover its boxes and anchors");
    }
    std::vector<Detection> detections;
    for (std::size_t i = 0; i < boxes; ++i) {
        // A score equal to minScoreThresh is kept, and the output follows box index order.
        if (scores[i] < options.minScoreThresh) {
            continue;
        }
        const auto box = decodeBox(rawBoxes, static_cast<int>(i), anchors, options);
        // box holds top, left, bottom and right, and the Detection is built from the score, left
        // edge, top edge, width and height.
        Detection detection{scores[i], box[1], box[0], box[3] - box[1], box[2] - box[0], {}};
        for (int k = 0; k < options.numKeypoints; ++k) {
            // Landmark k takes the decoded pair at box[4 + 2k] and box[5 + 2k].
            detection.landmarks.push_back({box[4 + 2 * k], box[5 + 2 * k]});
        }
        detections.push_back(std::move(detection));
    }
    return detections;
}

std::array<double, 16> decodeBox(const std::vector<double>& rawBoxes, int i,
                                 const std::vector<Anchor>& anchors, const OptionsFace& options) {
    const Anchor& a = anchors.at(i);
    // Box i's values start at i × numCoords, and sixteen are read from there whatever numCoords
    // is. Too few values throws std::invalid_argument, and an index past the anchors throws
    // std::out_of_range from .at.
    const std::size_t o = static_cast<std::size_t>(i) * options.numCoords;
    if (rawBoxes.size() < o + 16) {
        throw std::invalid_argument("the detector gave too few box values");
    }
    // Each offset is divided by its scale and multiplied by the anchor's size. Raw 12.8 with
    // xScale 128, anchor width 1 and centre 0.25 gives 0.35; a raw width of 25.6 gives 0.2, so the
    // box spans 0.25 to 0.45.
    const double xCenter = rawBoxes[o] / options.xScale * a.w + a.xCenter;
    const double yCenter = rawBoxes[o + 1] / options.yScale * a.h + a.yCenter;
    const double w = rawBoxes[o + 2] / options.wScale * a.w;
    const double h = rawBoxes[o + 3] / options.hScale * a.h;
    std::array<double, 16> box{};
    box[0] = yCenter - h / 2;
    box[1] = xCenter - w / 2;
    box[2] = yCenter + h / 2;
    box[3] = xCenter + w / 2;
    // Six keypoints are always decoded, each as an offset from the anchor centre, scaled like the
    // box centre.
    for (int k = 0; k < 6; ++k) {
        const std::size_t p = o + 4 + 2 * k;
        box[4 + 2 * k] = rawBoxes[p] / options.xScale * a.w + a.xCenter;
        box[5 + 2 * k] = rawBoxes[p + 1] / options.yScale * a.h + a.yCenter;
    }
    return box;
}

std::vector<Detection> origNms(const std::vector<Detection>& detections, double width,
                               double height) {
    if (detections.empty()) {
        return {};
    }
    const std::size_t n = detections.size();
    std::vector<double> x1(n), x2(n), y1(n), y2(n), scores(n), areas(n);
    // Normalised boxes become pixel corners, and each area is worked out once here for the overlap
    // tests below.
    for (std::size_t d = 0; d < n; ++d) {
        const Detection& det = detections[d];
        x1[d] = det.xMin * width;
        x2[d] = (det.xMin + det.width) * width;
        y1[d] = det.yMin * height;
        y2[d] = (det.yMin + det.height) * height;
        scores[d] = det.score;
        areas[d] = (x2[d] - x1[d]) * (y2[d] - y1[d]);
    }
    // Each sorted score stands for the first detection holding it, so equal scores all name
    // that first detection.
    std::vector<std::size_t> order;
    for (double score : partitionSort(scores)) {
        const auto found = std::find(scores.begin(), scores.end(), score);
        if (found != scores.end()) {
            order.push_back(static_cast<std::size_t>(found - scores.begin()));
        }
    }
    std::vector<std::size_t> kept;
    // Each round keeps the highest remaining score, which is the back of the ascending order, and
    // removes every other box whose intersection over union with it is above 0.3.
    while (!order.empty()) {
        const std::size_t i = order.back();
        kept.push_back(i);
        std::vector<std::size_t> overlapping;
        // The bound k + 1 < size leaves out the back entry, which is i itself.
        for (std::size_t k = 0; k + 1 < order.size(); ++k) {
            const std::size_t j = order[k];
            const double xx1 = greater(x1[i], x1[j]);
            const double yy1 = greater(y1[i], y1[j]);
            const double xx2 = lesser(x2[i], x2[j]);
            const double yy2 = lesser(y2[i], y2[j]);
            const double w = greater(0.0, xx2 - xx1);
            const double h = greater(0.0, yy2 - yy1);
            // Two 10 × 10 boxes shifted 5 apart overlap 50 / (100 + 100 − 50) ≈ 0.33, so the lower
            // one is dropped; shifted 6 apart, 40 / 160 = 0.25 and both stay. Two zero-area boxes
            // give 0 / 0, a NaN that is never above 0.3.
            const double overlap = (w * h) / ((areas[i] + areas[j]) - w * h);
            if (overlap > 0.3) {
                overlapping.push_back(j);
            }
        }
        // Popping i and then erasing the overlapping indices by value shrinks order by at least
        // one each round, so the loop ends.
        order.pop_back();
        for (std::size_t j : overlapping) {
            const auto found = std::find(order.begin(), order.end(), j);
            if (found != order.end()) {
                order.erase(found);
            }
        }
    }
    // Results come in the order they were kept, highest score first.
    std::vector<Detection> result;
    result.reserve(kept.size());
    for (std::size_t index : kept) {
        result.push_back(detections[index]);
    }
    return result;
}

std::vector<Detection> removeInCorrectIndex(std::vector<Detection> detections) {
    // Each edge and size is compared in whole percent after rounding, so 0.886 (88.6) matches 89
    // while 0.884 does not.
    const auto percent = [](double value) { return std::round(value * 100); };
    int index = -1;
    for (std::size_t p = 0; p < detections.size(); ++p) {
        const Detection& d = detections[p];
        if (percent(d.xMin) == 89 && percent(d.yMin) == 2 && percent(d.width) == 9 &&
            percent(d.height) == 9) {
            // Each match overwrites index, so only the last matching detection is erased, and at
            // most one goes per call.
            index = static_cast<int>(p);
        }
    }
    if (index != -1) {
        // The list arrives by value, so the caller's vector is left as it was.
        detections.erase(detections.begin() + index);
    }
    return detections;
}

} // namespace ekyc::sdk
