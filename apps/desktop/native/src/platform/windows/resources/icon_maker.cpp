// Draws the application icon and writes it as a .ico file with one 32-bit image per size. Runs
// on the build machine, so the executable's icon is made from this description rather than kept
// as a binary file.
//
//   icon_maker OUT.ico
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr std::array<int, 6> sizes{16, 24, 32, 48, 64, 256};

struct Rgba {
    double r, g, b, a;
};

// Share of a unit square around (x, y) covered by a shape, from a 4x4 grid of samples.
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

// The brand mark: a rounded square with a diagonal violet-to-cyan gradient and a white "T".
Rgba pixel(int size, int px, int py) {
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
    const double shape = coverage(px, py, in_rounded_square);
    const double letter = coverage(px, py, in_letter);
    const double t = (px + py + 1.0) / (2.0 * s);
    const Rgba from{124, 58, 237, 1}, to{6, 182, 212, 1};
    Rgba base{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, 1};
    base.r += (255 - base.r) * letter;
    base.g += (255 - base.g) * letter;
    base.b += (255 - base.b) * letter;
    base.a = shape;
    return base;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

// One icon image: header, bottom-up BGRA rows, then the 1-bit mask (set where fully transparent).
std::vector<std::uint8_t> icon_image(int size) {
    std::vector<std::uint8_t> out;
    const auto n = static_cast<std::uint32_t>(size);
    const std::uint32_t mask_row = ((n + 31) / 32) * 4;
    put32(out, 40);
    put32(out, n);
    put32(out, n * 2);  // colour and mask stacked
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, n * n * 4 + mask_row * n);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    std::vector<std::uint8_t> mask(mask_row * n, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Rgba p = pixel(size, x, y);
            const std::uint8_t alpha = channel(p.a * 255.0);
            out.push_back(channel(p.b));
            out.push_back(channel(p.g));
            out.push_back(channel(p.r));
            out.push_back(alpha);
            if (alpha == 0) {
                const auto row = static_cast<std::uint32_t>(size - 1 - y);
                mask[row * mask_row + static_cast<std::uint32_t>(x) / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_maker OUT.ico\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : sizes) images.push_back(icon_image(size));

    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);  // icon, not cursor
    put16(file, static_cast<unsigned>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        file.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // 0 stands for 256
        file.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        file.push_back(0);
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 1;
}
