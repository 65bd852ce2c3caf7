#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The default window icon: the executable's own icon group, as an RGBA image for the window and
// the tray.
namespace tomiza::platform::windows {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, rows top-down
};

struct IconLoadResult {
    std::optional<RgbaImage> image;
    std::string error;  // why there is no image
};

// The icon group that the resource script gives the executable.
constexpr WORD default_icon_resource_id = 32512;

// Loads icon group `resource_id` of `module` at the system's large-icon size.
IconLoadResult load_icon_image(HMODULE module, WORD resource_id);

// The running executable's icon group 32512.
IconLoadResult load_default_window_icon();

}  // namespace tomiza::platform::windows
