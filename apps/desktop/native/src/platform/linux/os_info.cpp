/*
 * Reads an os-release style file and returns its first PRETTY_NAME line that has a non-empty value
 * after trailing blanks are trimmed and shell quoting is removed. A missing file, an unreadable
 * file or no such line gives "linux".
 */
#include "platform/os_info.h"

#include "platform/linux/proc_snapshot.h"

#include <fstream>
#include <string_view>

namespace tomiza::platform {
namespace linux_proc {
namespace {

// A value of the release description follows shell quoting: either bare, or in double quotes
// with backslash escapes, or in single quotes taken literally.
std::string unquote(std::string_view value) {
    // Inside single quotes the text is taken as it stands, backslashes included.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A backslash keeps the next character whatever it is, so "a\"b" gives a"b. A lone
            // backslash at the end is kept as it is.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            out.push_back(value[i]);
        }
        return out;
    }
    return std::string(value);
}

}  // namespace

std::string os_release_pretty_name(const std::filesystem::path& release_file) {
    std::ifstream in(release_file);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "PRETTY_NAME=";
        if (!line.starts_with(key)) continue;
        std::string_view value = std::string_view(line).substr(key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\t')) {
            value.remove_suffix(1);
        }
        // An empty value, such as PRETTY_NAME="", does not end the search; later lines are still
        // tried.
        if (std::string name = unquote(value); !name.empty()) return name;
    }
    return "linux";
}

}  // namespace linux_proc

std::string os_display_name() { return linux_proc::os_release_pretty_name("/etc/os-release"); }

}  // namespace tomiza::platform
