#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tomiza::updater {

// Records and events carry paths as UTF-8 text; these convert without the narrow code page
// that std::filesystem would otherwise use on some systems.
inline std::string utf8_from_path(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace tomiza::updater
