#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ekyc::sdk {

namespace detail {
// Pixel memory. Large blocks are kept for reuse when they are freed: a camera picture is made
// and dropped for every frame, often on different threads (a worker makes it, the
// user-interface thread drops it), and a block that went back to the system every time would
// be faulted in afresh for every frame. Blocks are reused only at their exact size, which a
// camera stream keeps; a few are kept, the oldest dropped first.
void* acquirePixelMemory(std::size_t bytes);
void releasePixelMemory(void* block, std::size_t bytes) noexcept;
} // namespace detail

// Allocates from pixel memory, leaving new pixels uninitialised: every producer of an image
// writes all its pixels, and zeroing megabytes per camera frame first would cost as much as
// converting them.
template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(detail::acquirePixelMemory(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        detail::releasePixelMemory(block, n * sizeof(T));
    }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ::new (static_cast<void*>(place)) U;
        } else {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

static_assert(std::endian::native == std::endian::little,
              "pixels are stored as 0xAABBGGRR words whose bytes read R, G, B, A");

// An RGBA picture, row by row; each pixel is the word 0xAABBGGRR, so in memory its bytes read
// red, green, blue, alpha (what QImage::Format_RGBA8888 expects).
class RgbaImage {
public:
    RgbaImage() = default;
    // Every pixel transparent black.
    RgbaImage(int width, int height);
    // Pixels left to the caller to fill, all of them.
    static RgbaImage uninitialised(int width, int height);
    // A new size whose pixels are left to the caller to fill; keeps the storage it has.
    void reshape(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }

    std::uint32_t pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    void setPixel(int x, int y, std::uint32_t value) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = value;
    }

    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(data()); }
    std::size_t byteCount() const { return pixels_.size() * sizeof(std::uint32_t); }

    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels_;
};

inline std::uint8_t redOf(std::uint32_t pixel) {
    return pixel & 0xFF;
}
inline std::uint8_t greenOf(std::uint32_t pixel) {
    return (pixel >> 8) & 0xFF;
}
inline std::uint8_t blueOf(std::uint32_t pixel) {
    return (pixel >> 16) & 0xFF;
}
inline std::uint8_t alphaOf(std::uint32_t pixel) {
    return pixel >> 24;
}

} // namespace ekyc::sdk
