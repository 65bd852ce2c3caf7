// Writes the icons the icon tests load, each a single 32x32 image with a pattern of four uniform
// quadrants, so that every expected pixel is known:
//   alpha.ico: 32-bit with its own alpha channel
//   mask.ico:  32-bit with every alpha 0, transparency only in the mask (top half transparent)
//   mono.ico:  1-bit, which has no colour bitmap at all
//
//   fixture_icons OUT_DIR
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int size = 32;
using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

struct Bgra {
    std::uint8_t b, g, r, a;
};

// Quadrants in reading order: top-left, top-right, bottom-left, bottom-right.
Bgra quadrant_colour(const Bgra (&quadrants)[4], int x, int y) {
    return quadrants[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)];
}

void write_icon(const std::string& path, unsigned bit_count, const Bytes& image) {
    Bytes file;
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    file.push_back(size);
    file.push_back(size);
    file.push_back(bit_count == 1 ? 2 : 0);
    file.push_back(0);
    put16(file, 1);
    put16(file, bit_count);
    put32(file, static_cast<std::uint32_t>(image.size()));
    put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

Bytes header(unsigned bit_count, std::uint32_t image_bytes) {
    Bytes out;
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, bit_count);
    put32(out, 0);
    put32(out, image_bytes);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    return out;
}

// 1-bit rows, bottom-up, each padded to 4 bytes; `set(x, y)` with y counted from the top.
template <typename Set>
Bytes bit_rows(Set set) {
    Bytes rows;
    for (int y = size - 1; y >= 0; --y) {
        std::uint32_t bits = 0;
        for (int x = 0; x < size; ++x) {
            if (set(x, y)) bits |= 0x80000000u >> x;
        }
        rows.push_back(static_cast<std::uint8_t>(bits >> 24));
        rows.push_back(static_cast<std::uint8_t>(bits >> 16));
        rows.push_back(static_cast<std::uint8_t>(bits >> 8));
        rows.push_back(static_cast<std::uint8_t>(bits));
    }
    return rows;
}

Bytes colour_image(const Bgra (&quadrants)[4], bool top_half_masked) {
    Bytes out = header(32, size * size * 4 + size * 4);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Bgra p = quadrant_colour(quadrants, x, y);
            out.insert(out.end(), {p.b, p.g, p.r, p.a});
        }
    }
    const Bytes mask = bit_rows([&](int, int y) { return top_half_masked && y < size / 2; });
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

Bytes monochrome_image() {
    Bytes out = header(1, size * 4 * 2);
    out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});  // palette: black, white
    const Bytes colour = bit_rows([](int x, int) { return x < size / 2; });
    const Bytes mask = bit_rows([](int, int) { return false; });
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    const Bgra with_alpha[4] = {{10, 20, 30, 255}, {40, 50, 60, 128}, {70, 80, 90, 0}, {0, 0, 255, 255}};
    const Bgra without_alpha[4] = {{10, 20, 30, 0}, {10, 20, 30, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}};
    write_icon(dir + "/alpha.ico", 32, colour_image(with_alpha, false));
    write_icon(dir + "/mask.ico", 32, colour_image(without_alpha, true));
    write_icon(dir + "/mono.ico", 1, monochrome_image());
    return 0;
}
