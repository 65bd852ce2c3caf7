#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tomiza::platform::xdg {

// File names of the two entries this program registers.
inline constexpr std::string_view autostart_entry_name = "tomiza.desktop";
inline constexpr std::string_view invite_handler_entry_name = "tomiza-invite.desktop";
inline constexpr std::string_view invite_link_mime_type = "x-scheme-handler/tomiza";

// $XDG_CONFIG_HOME, else ~/.config; nullopt when neither can be had.
std::optional<std::filesystem::path> config_home();
// $XDG_DATA_HOME, else ~/.local/share; nullopt when neither can be had.
std::optional<std::filesystem::path> data_home();

// One argument of an Exec line, double-quoted, with the escapes that the desktop entry format
// asks for, so the launcher hands the program back exactly this text.
std::string quote_exec_argument(std::string_view argument);

// The path as UTF-8 text; bytes that are not valid UTF-8 become U+FFFD, since an entry file is
// UTF-8 throughout.
std::string path_text(const std::filesystem::path& path);

std::string autostart_entry(const std::filesystem::path& executable);
std::string invite_handler_entry(const std::filesystem::path& executable);

}  // namespace tomiza::platform::xdg
