#include "platform/windows/window_icon.h"

#include <gtest/gtest.h>

#include <array>

namespace tomiza::platform::windows {
namespace {

using Rgba = std::array<int, 4>;

Rgba pixel_at(const RgbaImage& image, int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

int large_icon_size() {
    const int metric = GetSystemMetrics(SM_CXICON);
    return metric < 1 ? 32 : metric;
}

struct IconCase {
    const char* name;
    WORD resource;
    // Expected RGBA in the middle of each quadrant, in reading order.
    std::array<Rgba, 4> quadrants;
};

class IconImage : public testing::TestWithParam<IconCase> {};

TEST_P(IconImage, ComesOutTopDownInRgbaAtTheLargeIconSize) {
    const auto result = load_icon_image(GetModuleHandleW(nullptr), GetParam().resource);
    ASSERT_TRUE(result.image.has_value()) << result.error;
    const RgbaImage& image = *result.image;
    ASSERT_EQ(image.width, large_icon_size());
    ASSERT_EQ(image.height, large_icon_size());
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width * image.height * 4));
    const int quarter = image.width / 4;
    EXPECT_EQ(pixel_at(image, quarter, quarter), GetParam().quadrants[0]) << "top left";
    EXPECT_EQ(pixel_at(image, 3 * quarter, quarter), GetParam().quadrants[1]) << "top right";
    EXPECT_EQ(pixel_at(image, quarter, 3 * quarter), GetParam().quadrants[2]) << "bottom left";
    EXPECT_EQ(pixel_at(image, 3 * quarter, 3 * quarter), GetParam().quadrants[3]) << "bottom right";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconImage,
    testing::Values(
        // Its own alpha is kept as it is, including the half-transparent and the clear quadrant.
        IconCase{"own_alpha", 201, {{{30, 20, 10, 255}, {60, 50, 40, 128}, {90, 80, 70, 0}, {255, 0, 0, 255}}}},
        // Every alpha is 0: the mask decides, its transparent top half gets 0 and the rest 255.
        IconCase{"alpha_from_mask", 202, {{{30, 20, 10, 0}, {30, 20, 10, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}}}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(IconImageFailures, MonochromeAndMissingIconsGiveNoImage) {
    const auto monochrome = load_icon_image(GetModuleHandleW(nullptr), 203);
    EXPECT_FALSE(monochrome.image.has_value());
    EXPECT_EQ(monochrome.error, "monochrome icons are not supported");

    const auto missing = load_icon_image(GetModuleHandleW(nullptr), 4321);
    EXPECT_FALSE(missing.image.has_value());
    EXPECT_FALSE(missing.error.empty());
}

// The executable's own icon group: a rounded square, clear in the corner, opaque in the middle.
TEST(DefaultWindowIcon, IsTheExecutablesIconGroup) {
    const auto result = load_default_window_icon();
    ASSERT_TRUE(result.image.has_value()) << result.error;
    const RgbaImage& image = *result.image;
    EXPECT_EQ(image.width, large_icon_size());
    EXPECT_EQ(pixel_at(image, 0, 0)[3], 0);
    EXPECT_EQ(pixel_at(image, image.width / 2, image.height / 2)[3], 255);
    // The centre lies on the white letter.
    EXPECT_EQ(pixel_at(image, image.width / 2, image.height / 2), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace tomiza::platform::windows
