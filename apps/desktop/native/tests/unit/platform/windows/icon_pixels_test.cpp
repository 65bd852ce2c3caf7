/*
 * Checks the pixel helpers on four-byte pixels. Alpha is taken from the mask only when every
 * fourth byte is zero, and an empty buffer counts. A mask pixel whose colour bytes are all zero
 * gives alpha 255, any other gives 0. The swap exchanges bytes 0 and 2 of each pixel.
 */
#include "platform/windows/icon_pixels.h"

#include <gtest/gtest.h>

namespace tomiza::platform::windows {
namespace {

using Pixels = std::vector<std::uint8_t>;

TEST(IconPixels, AlphaFromTheMaskOnlyWhenEveryAlphaIsZero) {
    EXPECT_TRUE(every_alpha_is_zero({10, 20, 30, 0, 40, 50, 60, 0}));
    EXPECT_FALSE(every_alpha_is_zero({10, 20, 30, 0, 40, 50, 60, 1}));
    EXPECT_TRUE(every_alpha_is_zero({}));
}

TEST(IconPixels, BlackMaskIsOpaqueAnythingElseTransparent) {
    Pixels colour{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    const Pixels mask{0, 0, 0, 0, 255, 255, 255, 0, 0, 1, 0, 0};
    take_alpha_from_mask(colour, mask);
    EXPECT_EQ(colour, (Pixels{1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 0}));
}

TEST(IconPixels, SwapTurnsBgraIntoRgba) {
    Pixels pixels{10, 20, 30, 40, 1, 2, 3, 4};
    swap_red_and_blue(pixels);
    EXPECT_EQ(pixels, (Pixels{30, 20, 10, 40, 3, 2, 1, 4}));
}

}  // namespace
}  // namespace tomiza::platform::windows
