/*
 * Checks first_geometry, which turns a window config and a screen's free area into the first frame
 * and minimum size. The frame takes the configured 1280 x 800 size, either centred or at the
 * area's top-left, and both it and the 960 x 640 minimum shrink so that the frame fits inside the
 * area.
 */
#include "shell/main_window.h"

#include <gtest/gtest.h>

namespace {

using tomiza::host::WindowConfig;
using tomiza::host::first_geometry;

struct GeometryCase {
    const char* label;
    QRect available;
    bool center;
    QRect frame;
    QSize minimum;
};

TEST(FirstGeometry, FitsTheScreensFreeAreaAtAnyScale) {
    const std::vector<GeometryCase> cases{
        {"a large screen: the configured size, centred", QRect(0, 0, 1920, 1040), true, QRect(320, 120, 1280, 800), QSize(960, 640)},
        // 960 x 640 device pixels at 125 %: 768 x 512 logical pixels.
        {"a small screen at 125 %: the whole free area", QRect(0, 0, 768, 512), true, QRect(0, 0, 768, 512), QSize(768, 512)},
        {"a panel on the left and top", QRect(64, 32, 1000, 700), true, QRect(64, 32, 1000, 700), QSize(960, 640)},
        {"a second screen to the left", QRect(-1280, 0, 1280, 1024), true, QRect(-1280, 112, 1280, 800), QSize(960, 640)},
        {"wider than tall", QRect(0, 0, 2560, 600), true, QRect(640, 0, 1280, 600), QSize(960, 600)},
        {"not centred: at the area's corner", QRect(10, 20, 1920, 1040), false, QRect(10, 20, 1280, 800), QSize(960, 640)},
    };
    // Only center changes from case to case. For example, on the wide 2560 x 600 area the width
    // stays 1280 at x = (2560 - 1280) / 2 = 640, while the height and the minimum height both drop
    // to 600.
    const WindowConfig base{"main", "index.html", "Tomiza (Beta)", 1280, 800, 960, 640, true};
    for (const auto& c : cases) {
        WindowConfig config = base;
        config.center = c.center;
        const auto first = first_geometry(config, c.available);
        EXPECT_EQ(first.frame, c.frame) << c.label;
        EXPECT_EQ(first.minimum, c.minimum) << c.label;
        EXPECT_TRUE(c.available.contains(first.frame)) << c.label;
    }
}

}  // namespace
