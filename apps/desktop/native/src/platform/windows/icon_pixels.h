#pragma once

#include <cstdint>
#include <vector>

// The pixel half of turning an icon into an RGBA image, kept apart from the system calls so its
// rules can be checked anywhere. Pixels are 4 bytes each, rows top-down.
namespace tomiza::platform::windows {

// Icons made before alpha channels existed store 32-bit pixels with every alpha 0 and say what is
// transparent only through their mask.
bool every_alpha_is_zero(const std::vector<std::uint8_t>& bgra);

// Alpha from the mask read as 32-bit pixels: black (mask 0) is opaque, anything else transparent.
void take_alpha_from_mask(std::vector<std::uint8_t>& bgra, const std::vector<std::uint8_t>& mask_bgra);

// BGRA -> RGBA in place.
void swap_red_and_blue(std::vector<std::uint8_t>& pixels);

}  // namespace tomiza::platform::windows
