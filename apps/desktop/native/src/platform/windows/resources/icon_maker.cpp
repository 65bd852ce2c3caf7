// Writes the application icon as a .ico file with one 32-bit image per size. Runs on the build
// machine, so the executable's icon is made from the shared drawing rather than kept as a binary
// file.
//
//   icon_maker OUT.ico
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "brand_icon.h"

namespace {

constexpr std::array<int, 6> sizes{16, 24, 32, 48, 64, 256};

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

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
    const std::vector<std::uint8_t> rgba = tomiza::brand::draw_icon_rgba(size);
    std::vector<std::uint8_t> mask(mask_row * n, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            const std::uint8_t alpha = p[3];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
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
