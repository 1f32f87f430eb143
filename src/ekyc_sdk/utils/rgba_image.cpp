#include "ekyc_sdk/utils/rgba_image.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace ekyc::sdk {

namespace detail {

namespace {

// Below this a block comes from the ordinary heap's own free lists.
constexpr std::size_t kKeptFrom = 64 * 1024;
// Enough for what a face frame has in flight (the upright picture, its crop, the crop at the
// liveness worker) and a card check, with room to spare; the oldest go first.
constexpr std::size_t kKeptBlocks = 12;
constexpr std::size_t kKeptBytes = 48u << 20;

struct KeptBlock {
    void* block;
    std::size_t bytes;
};

struct PixelMemory {
    PixelMemory() { kept.reserve(kKeptBlocks); } // so that keeping a block cannot fail
    std::mutex mutex;
    std::vector<KeptBlock> kept; // oldest first
    std::size_t keptBytes = 0;
};

PixelMemory& pixelMemory() {
    static auto* memory = new PixelMemory; // never destroyed: pictures may outlive statics
    return *memory;
}

} // namespace

void* acquirePixelMemory(std::size_t bytes) {
    if (bytes >= kKeptFrom) {
        PixelMemory& memory = pixelMemory();
        std::lock_guard lock(memory.mutex);
        for (auto it = memory.kept.rbegin(); it != memory.kept.rend(); ++it) {
            if (it->bytes == bytes) {
                void* block = it->block;
                memory.keptBytes -= bytes;
                memory.kept.erase(std::next(it).base());
                return block;
            }
        }
    }
    return ::operator new(bytes);
}

void releasePixelMemory(void* block, std::size_t bytes) noexcept {
    if (bytes >= kKeptFrom && bytes <= kKeptBytes) {
        PixelMemory& memory = pixelMemory();
        std::lock_guard lock(memory.mutex);
        while (!memory.kept.empty() && (memory.kept.size() == kKeptBlocks ||
                                        memory.keptBytes + bytes > kKeptBytes)) {
            ::operator delete(memory.kept.front().block);
            memory.keptBytes -= memory.kept.front().bytes;
            memory.kept.erase(memory.kept.begin());
        }
        memory.kept.push_back({block, bytes});
        memory.keptBytes += bytes;
        return;
    }
    ::operator delete(block);
}

} // namespace detail

RgbaImage::RgbaImage(int width, int height)
    : RgbaImage(uninitialised(width, height)) {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
}

RgbaImage RgbaImage::uninitialised(int width, int height) {
    RgbaImage image;
    image.reshape(width, height);
    return image;
}

void RgbaImage::reshape(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("an image cannot have a negative size");
    }
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    width_ = width;
    height_ = height;
}

} // namespace ekyc::sdk
