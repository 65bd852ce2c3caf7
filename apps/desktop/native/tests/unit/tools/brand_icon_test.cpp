/*
 * draw_icon_rgba(size) answers size × size pixels in rows, four bytes each. The fixture draws once
 * per size in SetUp, and each test reads pixels either at absolute positions or at fractions of
 * the side, so one check fits every size. The tests check the buffer length, transparent corners,
 * a white letter, the violet-to-cyan gradient and alpha that is mirrored left to right. Two tests
 * without parameters check the softened edges at 64 and that no pixels come back for zero or
 * negative sizes.
 */
#include "brand_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tomiza::brand {
namespace {

struct Rgba {
    int r, g, b, a;
};

class BrandIcon : public testing::TestWithParam<int> {
protected:
    // SetUp runs before every test, so each one reads a fresh drawing at its own size.
    void SetUp() override { m_pixels = draw_icon_rgba(size()); }

    int size() const { return GetParam(); }

    // The pixel under a point given as a share of the side, so every size is asked the same.
    Rgba at(double u, double v) const { return at_pixel(static_cast<int>(u * size()), static_cast<int>(v * size())); }

    Rgba at_pixel(int x, int y) const {
        const auto side = static_cast<std::size_t>(size());
        // Row-major with four bytes per pixel: at size 16, pixel (3, 2) starts at byte (2 × 16 +
        // 3) × 4 = 140.
        const std::size_t i = (static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
    }

    std::vector<std::uint8_t> m_pixels;
};

TEST_P(BrandIcon, HasFourBytesForEveryPixel) {
    EXPECT_EQ(m_pixels.size(), static_cast<std::size_t>(size()) * static_cast<std::size_t>(size()) * 4);
}

TEST_P(BrandIcon, CornersAreTransparentOutsideTheRoundedSquare) {
    const int last = size() - 1;
    for (const auto& [x, y] : std::array<std::array<int, 2>, 4>{{{0, 0}, {last, 0}, {0, last}, {last, last}}}) {
        EXPECT_EQ(at_pixel(x, y).a, 0) << x << "," << y;
    }
}

TEST_P(BrandIcon, LetterIsOpaqueWhite) {
    // Fractions are truncated to pixels: at size 16, (0.5, 0.5) is pixel (8, 8).
    for (const auto& [u, v] : std::array<std::array<double, 2>, 3>{{{0.3, 0.29}, {0.5, 0.5}, {0.5, 0.7}}}) {
        const Rgba p = at(u, v);
        EXPECT_EQ(p.a, 255) << u << "," << v;
        EXPECT_EQ(p.r, 255);
        EXPECT_EQ(p.g, 255);
        EXPECT_EQ(p.b, 255);
    }
}

TEST_P(BrandIcon, BodyRunsFromVioletTopLeftToCyanBottomRight) {
    const Rgba violet = at(0.25, 0.12);
    const Rgba cyan = at(0.85, 0.85);
    EXPECT_EQ(violet.a, 255);
    EXPECT_EQ(cyan.a, 255);
    // Violet shows as blue above green and more red than the cyan corner; cyan shows as green
    // above red.
    EXPECT_GT(violet.b, violet.g);
    EXPECT_GT(violet.r, cyan.r);
    EXPECT_GT(cyan.g, cyan.r);
    EXPECT_GT(cyan.g, violet.g);
}

TEST_P(BrandIcon, OutlineIsMirroredAcrossTheVerticalAxis) {
    const int last = size() - 1;
    for (int y = 0; y < size(); ++y) {
        // Only the left half is walked, with last - x as its mirror; every listed size is even, so
        // no middle column is left out.
        for (int x = 0; x < size() / 2; ++x) {
            ASSERT_EQ(at_pixel(x, y).a, at_pixel(last - x, y).a) << x << "," << y;
        }
    }
}

// Every size the bundle and the executable's icon group ask for.
INSTANTIATE_TEST_SUITE_P(Sizes, BrandIcon, testing::Values(16, 24, 32, 48, 64, 128, 256));

TEST(BrandIconEdges, RoundedCornersAreSmoothedWithPartialCoverage) {
    const std::vector<std::uint8_t> pixels = draw_icon_rgba(64);
    int partial = 0;
    // Starting at 3 and stepping by 4 visits only the alpha bytes; any value strictly between 0
    // and 255 counts as partial coverage.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] > 0 && pixels[i] < 255) ++partial;
    }
    EXPECT_GT(partial, 0);
}

TEST(BrandIconEdges, NoPixelsForAnEmptySize) {
    // Zero and negative sizes both give an empty buffer.
    EXPECT_TRUE(draw_icon_rgba(0).empty());
    EXPECT_TRUE(draw_icon_rgba(-4).empty());
}

}  // namespace
}  // namespace tomiza::brand
