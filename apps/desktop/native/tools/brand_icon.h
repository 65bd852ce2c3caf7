// The application icon, drawn from a description so no artwork file has to be kept. Plain C++ on
// purpose: the bundle's icon tool (Qt) and the Windows resource tool (built with the build
// machine's compiler during the cross build) both draw from here, so the two can never drift.
#pragma once

#include <cstdint>
#include <vector>

namespace tomiza::brand {

// The icon at `size` x `size` pixels as straight (not premultiplied) RGBA, four bytes per pixel,
// rows from the top. A size below 1 gives no pixels.
std::vector<std::uint8_t> draw_icon_rgba(int size);

}  // namespace tomiza::brand
