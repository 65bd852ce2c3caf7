#include "platform/linux/proc_maps.h"

#include <charconv>

namespace tomiza::platform::linux_proc {
namespace {

std::string_view next_field(std::string_view& line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const auto end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

bool parse_hex(std::string_view text, std::uintptr_t& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

}  // namespace

std::vector<AddressRange> pageout_candidates(std::string_view maps_text) {
    std::vector<AddressRange> ranges;
    while (!maps_text.empty()) {
        const auto newline = maps_text.find('\n');
        std::string_view line = maps_text.substr(0, newline);
        maps_text.remove_prefix(newline == std::string_view::npos ? maps_text.size() : newline + 1);

        const std::string_view span = next_field(line);
        const std::string_view perms = next_field(line);
        next_field(line);  // offset
        next_field(line);  // device
        next_field(line);  // inode
        const auto path_start = line.find_first_not_of(' ');
        const std::string_view path = path_start == std::string_view::npos ? std::string_view{}
                                                                           : line.substr(path_start);

        const auto dash = span.find('-');
        AddressRange range;
        if (dash == std::string_view::npos || !parse_hex(span.substr(0, dash), range.begin) ||
            !parse_hex(span.substr(dash + 1), range.end) || range.end <= range.begin) {
            continue;
        }
        if (perms.size() != 4 || perms[3] != 'p') continue;
        if (perms[0] != 'r' && perms[1] != 'w' && perms[2] != 'x') continue;
        if (path == "[vvar]" || path == "[vdso]" || path == "[vsyscall]") continue;
        ranges.push_back(range);
    }
    return ranges;
}

}  // namespace tomiza::platform::linux_proc
