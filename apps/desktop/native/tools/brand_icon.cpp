#include "brand_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tomiza::brand {
namespace {

struct Colour {
    double r, g, b;
};

// Share of a unit square around (x, y) covered by a shape, from a 4x4 grid of samples. Enough to
// keep the edges smooth at 16 px without pulling in a rasteriser.
template <typename Inside>
double coverage(double x, double y, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
        }
    }
    return hits / 16.0;
}

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

}  // namespace

// The brand mark: a rounded square with a diagonal violet-to-cyan gradient and a white "T".
std::vector<std::uint8_t> draw_icon_rgba(int size) {
    if (size < 1) return {};
    const double s = size;
    const double radius = s * 0.22;
    const auto in_rounded_square = [&](double x, double y) {
        const double cx = std::clamp(x, radius, s - radius);
        const double cy = std::clamp(y, radius, s - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
    const auto in_letter = [&](double x, double y) {
        const double u = x / s, v = y / s;
        const bool bar = u >= 0.24 && u <= 0.76 && v >= 0.22 && v <= 0.36;
        const bool stem = u >= 0.425 && u <= 0.575 && v >= 0.22 && v <= 0.80;
        return bar || stem;
    };
    const Colour from{124, 58, 237}, to{6, 182, 212};

    const auto side = static_cast<std::size_t>(size);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(side * side * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double shape = coverage(px, py, in_rounded_square);
            const double letter = coverage(px, py, in_letter);
            const double t = (px + py + 1.0) / (2.0 * s);
            Colour c{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
            c.r += (255 - c.r) * letter;
            c.g += (255 - c.g) * letter;
            c.b += (255 - c.b) * letter;
            pixels.push_back(channel(c.r));
            pixels.push_back(channel(c.g));
            pixels.push_back(channel(c.b));
            pixels.push_back(channel(shape * 255.0));
        }
    }
    return pixels;
}

}  // namespace tomiza::brand
