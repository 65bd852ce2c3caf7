/*
 * Pixel steps on 4-byte pixels for turning an icon into an RGBA image; a buffer whose size is not
 * a multiple of 4 leaves its trailing partial pixel untouched.
 */
#include "platform/windows/icon_pixels.h"

#include <algorithm>
#include <utility>

namespace tomiza::platform::windows {

bool every_alpha_is_zero(const std::vector<std::uint8_t>& bgra) {
    for (std::size_t i = 3; i < bgra.size(); i += 4) {
        if (bgra[i] != 0) return false;
    }
    return true;
}

void take_alpha_from_mask(std::vector<std::uint8_t>& bgra, const std::vector<std::uint8_t>& mask_bgra) {
    // Only pixels present in both buffers are set; with a shorter mask the rest keep their alpha.
    const std::size_t count = std::min(bgra.size(), mask_bgra.size()) / 4;
    for (std::size_t p = 0; p < count; ++p) {
        const std::size_t i = p * 4;
        const bool mask_is_zero = mask_bgra[i] == 0 && mask_bgra[i + 1] == 0 && mask_bgra[i + 2] == 0;
        bgra[i + 3] = mask_is_zero ? 255 : 0;
    }
}

void swap_red_and_blue(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}

}  // namespace tomiza::platform::windows
