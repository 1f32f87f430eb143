/*
 * Float kernels for NHWC data: grouped convolution (depthwise is rewritten into it), pooling,
 * numpy-style broadcasting elementwise ops and bilinear resize. Each takes a flat row-major buffer
 * and its shape and returns a new flat buffer. conv, pool and broadcast also write the result's
 * shape through an out parameter. outSize and padBefore give the SAME or VALID output size and the
 * top or left padding that conv and pool share. activate clamps each result for fused activations.
 * Sums accumulate in double.
 */
#pragma once

// Deliberately naive float kernels, written from the operators' definitions, that the
// runtime's results are checked against.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace reference {

using Shape = std::vector<int>;

// The product of the dimensions; an empty shape gives 1, a scalar.
inline std::size_t count(const Shape& s) {
    std::size_t n = 1;
    for (int d : s)
        n *= std::size_t(d);
    return n;
}

// Padding mode and per-axis stride and dilation; the defaults are SAME with 1 everywhere.
struct Window {
    bool same = true;
    int strideH = 1, strideW = 1, dilationH = 1, dilationW = 1;
};

// SAME gives ceil(in / stride). VALID gives ceil((in - effective + 1) / stride), where effective
// is the dilated kernel span. With in 5, k 3, stride 2: SAME 3, VALID (5 - 3 + 2) / 2 = 2.
inline int outSize(int in, int k, int stride, int dilation, bool same) {
    const int effective = (k - 1) * dilation + 1;
    return same ? (in + stride - 1) / stride : (in - effective + stride) / stride;
}

inline int padBefore(int in, int k, int stride, int dilation, bool same) {
    if (!same)
        return 0;
    const int out = outSize(in, k, stride, dilation, same);
    const int effective = (k - 1) * dilation + 1;
    // The total padding the last window needs is halved rounding down, so any odd cell goes after.
    // With in 5, k 2, stride 1: out 5, total 4 + 2 - 5 = 1, none before.
    return std::max((out - 1) * stride + effective - in, 0) / 2;
}

inline float activate(float v, float lo, float hi) {
    // With lo 0 and hi infinity this acts as RELU; with minus and plus infinity it changes
    // nothing.
    return std::min(std::max(v, lo), hi);
}

/// Grouped convolution; filter [O, KH, KW, I] with groups = C / I. Depthwise is the case
/// I = 1 with the filter rearranged by the caller.
inline std::vector<float> conv(const std::vector<float>& in, const Shape& s,
                               const std::vector<float>& filter, const Shape& f,
                               const std::vector<float>& bias, Window w, float lo, float hi,
                               Shape& outShape) {
    const int N = s[0], H = s[1], W = s[2], C = s[3];
    const int O = f[0], KH = f[1], KW = f[2], I = f[3];
    const int groups = C / I, perGroup = O / groups;
    const int OH = outSize(H, KH, w.strideH, w.dilationH, w.same);
    const int OW = outSize(W, KW, w.strideW, w.dilationW, w.same);
    const int pt = padBefore(H, KH, w.strideH, w.dilationH, w.same);
    const int pl = padBefore(W, KW, w.strideW, w.dilationW, w.same);
    outShape = {N, OH, OW, O};
    std::vector<float> out(count(outShape));
    for (int n = 0; n < N; ++n)
        for (int oy = 0; oy < OH; ++oy)
            for (int ox = 0; ox < OW; ++ox)
                for (int o = 0; o < O; ++o) {
                    const int g = o / perGroup;
                    // An empty bias means a start of zero.
                    double acc = bias.empty() ? 0.0 : bias[o];
                    for (int ky = 0; ky < KH; ++ky)
                        for (int kx = 0; kx < KW; ++kx) {
                            const int y = oy * w.strideH + ky * w.dilationH - pt;
                            const int x = ox * w.strideW + kx * w.dilationW - pl;
                            // Taps that land in the padding are skipped, which equals padding with
                            // zeros.
                            if (y < 0 || y >= H || x < 0 || x >= W)
                                continue;
                            for (int i = 0; i < I; ++i)
                                acc += double(in[((n * H + y) * W + x) * C + g * I + i]) *
                                       filter[((o * KH + ky) * KW + kx) * I + i];
                        }
                    out[((n * OH + oy) * OW + ox) * O + o] = activate(float(acc), lo, hi);
                }
    return out;
}

/// Depthwise filter [1, KH, KW, C * M] as a grouped filter [C * M, KH, KW, 1].
inline std::vector<float> depthwiseAsGrouped(const std::vector<float>& filter, const Shape& f) {
    // O is C * M. Element (ky, kx, o) moves to (o, ky, kx). Used with I = 1, conv then gives
    // groups = C and perGroup = M, so output o reads input channel o / M.
    const int KH = f[1], KW = f[2], O = f[3];
    std::vector<float> grouped(filter.size());
    for (int ky = 0; ky < KH; ++ky)
        for (int kx = 0; kx < KW; ++kx)
            for (int o = 0; o < O; ++o)
                grouped[(o * KH + ky) * KW + kx] = filter[(ky * KW + kx) * O + o];
    return grouped;
}

inline std::vector<float> pool(const std::vector<float>& in, const Shape& s, int KH, int KW,
                               Window w, bool max, float lo, float hi, Shape& outShape) {
    const int N = s[0], H = s[1], W = s[2], C = s[3];
    // Pooling windows have no dilation.
    const int OH = outSize(H, KH, w.strideH, 1, w.same), OW = outSize(W, KW, w.strideW, 1, w.same);
    const int pt = padBefore(H, KH, w.strideH, 1, w.same),
              pl = padBefore(W, KW, w.strideW, 1, w.same);
    outShape = {N, OH, OW, C};
    std::vector<float> out(count(outShape));
    for (int n = 0; n < N; ++n)
        for (int oy = 0; oy < OH; ++oy)
            for (int ox = 0; ox < OW; ++ox)
                for (int c = 0; c < C; ++c) {
                    // Max starts at minus infinity. The average divides only by the cells inside
                    // the image, so a 2 x 2 window with one row in the padding averages 2 cells.
                    double acc = max ? -INFINITY : 0.0;
                    int cells = 0;
                    for (int ky = 0; ky < KH; ++ky)
                        for (int kx = 0; kx < KW; ++kx) {
                            const int y = oy * w.strideH + ky - pt, x = ox * w.strideW + kx - pl;
                            if (y < 0 || y >= H || x < 0 || x >= W)
                                continue;
                            const float v = in[((n * H + y) * W + x) * C + c];
                            acc = max ? std::max(acc, double(v)) : acc + v;
                            ++cells;
                        }
                    out[((n * OH + oy) * OW + ox) * C + c] =
                        activate(float(max ? acc : acc / cells), lo, hi);
                }
    return out;
}

/// Elementwise with numpy broadcasting (shapes aligned at the right).
template <typename F>
std::vector<float> broadcast(const std::vector<float>& a, const Shape& sa,
                             const std::vector<float>& b, const Shape& sb, F f, Shape& outShape) {
    const std::size_t rank = std::max(sa.size(), sb.size());
    // The shorter shape gets leading 1s: [3] against [2, 3] becomes [1, 3].
    auto padded = [rank](const Shape& s) {
        Shape p(rank - s.size(), 1);
        p.insert(p.end(), s.begin(), s.end());
        return p;
    };
    const Shape pa = padded(sa), pb = padded(sb);
    outShape.assign(rank, 1);
    for (std::size_t k = 0; k < rank; ++k)
        outShape[k] = std::max(pa[k], pb[k]);
    std::vector<float> out(count(outShape));
    std::vector<int> index(rank, 0);
    for (std::size_t e = 0; e < out.size(); ++e) {
        std::size_t rem = e, ia = 0, ib = 0;
        // Splits the flat index into per-axis indices, last axis fastest.
        for (std::size_t k = rank; k-- > 0;) {
            index[k] = int(rem % std::size_t(outShape[k]));
            rem /= std::size_t(outShape[k]);
        }
        // An axis of size 1 is always read at index 0. With pa [1, 3], pb [2, 3] and e 4: the
        // index is (1, 1), so ia 1 and ib 4.
        for (std::size_t k = 0; k < rank; ++k) {
            ia = ia * pa[k] + (pa[k] == 1 ? 0 : index[k]);
            ib = ib * pb[k] + (pb[k] == 1 ? 0 : index[k]);
        }
        out[e] = f(a[ia], b[ib]);
    }
    return out;
}

inline std::vector<float> resizeBilinear(const std::vector<float>& in, const Shape& s, int OH,
                                         int OW, bool alignCorners, bool halfPixel) {
    const int N = s[0], H = s[1], W = s[2], C = s[3];
    auto scale = [&](int inSize, int outSize) {
        // alignCorners maps the corner cells onto each other, unless the output has a single cell.
        // Resizing 4 to 8 gives 3 / 7 with it and 0.5 without.
        return alignCorners && outSize > 1 ? float(inSize - 1) / float(outSize - 1)
                                           : float(inSize) / float(outSize);
    };
    const float sy = scale(H, OH), sx = scale(W, OW);
    std::vector<float> out(std::size_t(N) * OH * OW * C);
    for (int n = 0; n < N; ++n)
        for (int oy = 0; oy < OH; ++oy)
            for (int ox = 0; ox < OW; ++ox) {
                // Half-pixel samples at cell centres. With scale 0.5 and oy 0 the position is
                // -0.25; both neighbours clamp to row 0, so that row is copied.
                const float fy = halfPixel ? (oy + 0.5f) * sy - 0.5f : oy * sy;
                const float fx = halfPixel ? (ox + 0.5f) * sx - 0.5f : ox * sx;
                const int y0 = std::max(int(std::floor(fy)), 0),
                          x0 = std::max(int(std::floor(fx)), 0);
                // Half-pixel takes the ceiling, so a whole-number position reads one row twice.
                // The upper neighbour is clamped to the last row.
                const int y1 = std::min(halfPixel ? int(std::ceil(fy)) : y0 + 1, H - 1);
                const int x1 = std::min(halfPixel ? int(std::ceil(fx)) : x0 + 1, W - 1);
                const float ly = fy - std::floor(fy), lx = fx - std::floor(fx);
                for (int c = 0; c < C; ++c) {
                    auto at = [&](int y, int x) { return in[((n * H + y) * W + x) * C + c]; };
                    // Interpolates along x in both rows, then along y between them.
                    const float top = at(y0, x0) + (at(y0, x1) - at(y0, x0)) * lx;
                    const float bottom = at(y1, x0) + (at(y1, x1) - at(y1, x0)) * lx;
                    out[((n * OH + oy) * OW + ox) * C + c] = top + (bottom - top) * ly;
                }
            }
    return out;
}

} // namespace reference
