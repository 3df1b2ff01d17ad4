#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "imaging/Picture.h"

namespace imaging {

namespace {

// Weights are fixed point: they add up to kOne for each output pixel.
constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
constexpr int32_t kHalf = kOne / 2;

// The source pixels that one output pixel is made of: `count` from `first`, with their weights
// at `weights` in the kernel's table.
struct Taps {
    int32_t first = 0;
    int32_t count = 0;
    size_t weights = 0;
};

struct Kernel {
    std::vector<Taps> taps;
    std::vector<int32_t> weights;
};

// A triangle whose half-width is one source pixel when growing (bilinear), and one output pixel
// measured in source pixels when shrinking, so that every source pixel counts and fine detail
// averages out instead of aliasing. Taps past the edges are dropped and the rest reweighted.
Kernel MakeKernel(int32_t from, int32_t to) {
    const double scale = static_cast<double>(to) / from;
    const double radius = scale < 1 ? 1 / scale : 1;
    Kernel kernel;
    kernel.taps.resize(static_cast<size_t>(to));
    std::vector<double> shape;
    for (int32_t i = 0; i < to; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const auto first = std::max(0, static_cast<int32_t>(std::ceil(centre - radius)));
        const auto last = std::min(from - 1, static_cast<int32_t>(std::floor(centre + radius)));
        shape.clear();
        double total = 0;
        for (int32_t j = first; j <= last; ++j) {
            shape.push_back(std::max(0.0, 1 - std::abs(j - centre) / radius));
            total += shape.back();
        }
        Taps& taps = kernel.taps[static_cast<size_t>(i)];
        taps.weights = kernel.weights.size();
        if (total <= 0) {
            // Only where the triangle meets nothing but its own zero ends: take the nearest.
            taps.first = std::clamp(static_cast<int32_t>(std::lround(centre)), 0, from - 1);
            taps.count = 1;
            kernel.weights.push_back(kOne);
            continue;
        }
        taps.first = first;
        taps.count = last - first + 1;
        int32_t given = 0;
        for (const double weight : shape) {
            kernel.weights.push_back(static_cast<int32_t>(std::lround(weight / total * kOne)));
            given += kernel.weights.back();
        }
        // What rounding took or added goes to the heaviest tap, so that flat stays flat.
        auto heaviest = std::max_element(
            kernel.weights.begin() + static_cast<ptrdiff_t>(taps.weights), kernel.weights.end());
        *heaviest += kOne - given;
    }
    return kernel;
}

uint8_t ToByte(int32_t sum) {
    return static_cast<uint8_t>(std::clamp((sum + kHalf) >> kWeightBits, 0, 255));
}

std::optional<Bitmap> ResizeRows(const Bitmap& source, int32_t width) {
    std::optional<Bitmap> result = Bitmap::Create({width, source.Height()});
    if (!result) return std::nullopt;
    const Kernel kernel = MakeKernel(source.Width(), width);
    constexpr uint32_t kChannels = Bitmap::kBytesPerPixel;
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* in = source.Row(y);
        uint8_t* out = result->Row(y);
        for (const Taps& taps : kernel.taps) {
            const int32_t* weight = kernel.weights.data() + taps.weights;
            const uint8_t* pixel = in + static_cast<size_t>(taps.first) * kChannels;
            int32_t red = 0;
            int32_t green = 0;
            int32_t blue = 0;
            for (int32_t k = 0; k < taps.count; ++k, pixel += kChannels) {
                red += weight[k] * pixel[0];
                green += weight[k] * pixel[1];
                blue += weight[k] * pixel[2];
            }
            out[0] = ToByte(red);
            out[1] = ToByte(green);
            out[2] = ToByte(blue);
            out += kChannels;
        }
    }
    return result;
}

// Whole rows at a time: each output row is a weighted sum of source rows.
std::optional<Bitmap> ResizeColumns(const Bitmap& source, int32_t height) {
    std::optional<Bitmap> result = Bitmap::Create({source.Width(), height});
    if (!result) return std::nullopt;
    const Kernel kernel = MakeKernel(source.Height(), height);
    const size_t rowBytes = static_cast<size_t>(source.Width()) * Bitmap::kBytesPerPixel;
    std::vector<int32_t> sums(rowBytes);
    for (int32_t y = 0; y < height; ++y) {
        const Taps& taps = kernel.taps[static_cast<size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0);
        for (int32_t k = 0; k < taps.count; ++k) {
            const int32_t weight = kernel.weights[taps.weights + static_cast<size_t>(k)];
            const uint8_t* in = source.Row(taps.first + k);
            for (size_t i = 0; i < rowBytes; ++i) sums[i] += weight * in[i];
        }
        std::transform(sums.begin(), sums.end(), result->Row(y), ToByte);
    }
    return result;
}

std::optional<Bitmap> ResizeInSteps(const Bitmap& source, Size size) {
    // Through the smaller of the two possible pictures in between.
    const uint64_t rowsFirst = static_cast<uint64_t>(size.width) * source.Height();
    const uint64_t columnsFirst = static_cast<uint64_t>(source.Width()) * size.height;
    if (rowsFirst <= columnsFirst) {
        std::optional<Bitmap> between = ResizeRows(source, size.width);
        return between ? ResizeColumns(*between, size.height) : std::nullopt;
    }
    std::optional<Bitmap> between = ResizeColumns(source, size.height);
    return between ? ResizeRows(*between, size.width) : std::nullopt;
}

}  // namespace

std::optional<Bitmap> Resize(const Bitmap& source, Size size) {
    if (source.IsEmpty() || size.width < 1 || size.height < 1) return std::nullopt;
    if (static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) > kMaxPixels) {
        return std::nullopt;
    }
    try {
        if (size == source.GetSize()) return source;
        if (size.height == source.Height()) return ResizeRows(source, size.width);
        if (size.width == source.Width()) return ResizeColumns(source, size.height);
        return ResizeInSteps(source, size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace imaging
