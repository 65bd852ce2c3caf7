/*
 * Parses the text of /proc maps and smaps files into address ranges. pageout_candidates keeps
 * every readable, writable or executable private mapping except the kernel's special ones.
 * clean_file_page_candidates walks the smaps header and field lines, and keeps file mappings that
 * cannot have been written, have resident pages and report zero anonymous kB. parts_within
 * intersects such ranges with a set of spans. All of them read string_views by consuming them from
 * the front with next_field and take_line, so they copy no text and tolerate malformed lines by
 * skipping them.
 */
#include "platform/linux/proc_maps.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tomiza::platform::linux_proc {
namespace {

// Skips a run of spaces, returns the token up to the next space, and consumes both from line. When
// only spaces are left, line is emptied and the token is empty.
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
    // The whole text must be hex digits: "7f00x" and an empty text both fail.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// One mapping's header line of a maps or smaps text.
struct MappingLine {
    AddressRange range;
    std::string_view perms;
    std::string_view inode;
    std::string_view path;
};

std::optional<MappingLine> parse_mapping_line(std::string_view line) {
    MappingLine mapping;
    const std::string_view span = next_field(line);
    mapping.perms = next_field(line);
    next_field(line);  // offset
    next_field(line);  // device
    mapping.inode = next_field(line);
    // Everything after the inode, with leading spaces removed, is the path, so a path containing
    // spaces, or ending in " (deleted)", stays whole.
    const auto path_start = line.find_first_not_of(' ');
    mapping.path = path_start == std::string_view::npos ? std::string_view{} : line.substr(path_start);

    const auto dash = span.find('-');
    // A span without a dash, with bad hex, or with end <= begin is not a header line. This is also
    // how smaps field lines such as "Rss: 12 kB" are told apart from headers.
    if (dash == std::string_view::npos || !parse_hex(span.substr(0, dash), mapping.range.begin) ||
        !parse_hex(span.substr(dash + 1), mapping.range.end) || mapping.range.end <= mapping.range.begin) {
        return std::nullopt;
    }
    // Four characters are required because is_clean_file_mapping indexes perms[0] to perms[3]
    // without checking.
    if (mapping.perms.size() != 4) return std::nullopt;
    return mapping;
}

std::string_view take_line(std::string_view& text) {
    const auto newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    return line;
}

// The kB figure of an smaps field line ("Rss:   12 kB"), when the line is that field.
std::optional<std::uint64_t> field_kb(std::string_view line, std::string_view name) {
    // The character right after the name must be a colon, so a field whose name only starts with
    // "Rss" does not match.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
    line.remove_prefix(name.size() + 1);
    // The padding is skipped, so "Rss:   12 kB" yields "12"; the unit is not checked.
    const std::string_view value = next_field(line);
    std::uint64_t kb = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), kb);
    if (ec != std::errc{} || ptr != value.data() + value.size()) return std::nullopt;
    return kb;
}

bool is_clean_file_mapping(const MappingLine& mapping) {
    const std::string_view perms = mapping.perms;
    // Requires a private, unwritable mapping that is readable or executable. "r--p" and "--xp"
    // pass; "rw-p" and "---p" do not.
    if (perms[3] != 'p' || perms[1] == 'w' || (perms[0] != 'r' && perms[2] != 'x')) return false;
    // Inode 0 or an empty inode means no backing file. The path must be absolute, which rules out
    // names such as "[heap]".
    if (mapping.inode.empty() || mapping.inode == "0" || !mapping.path.starts_with('/')) return false;
    for (const std::string_view special : {"/dev/", "/memfd:", "/SYSV"}) {
        if (mapping.path.starts_with(special)) return false;
    }
    return !mapping.path.ends_with(" (deleted)");
}

}  // namespace

std::vector<AddressRange> clean_file_page_candidates(std::string_view smaps_text) {
    std::vector<AddressRange> ranges;
    // The mapping being read, with what its field lines said so far.
    std::optional<MappingLine> current;
    bool eligible = false;
    std::uint64_t resident_kb = 0;
    std::uint64_t copied_kb = 0;
    const auto finish = [&] {
        // Keeps a mapping only when it is eligible, has resident pages and reported zero anonymous
        // kB, meaning no page of it was ever copied on write.
        if (current && eligible && resident_kb > 0 && copied_kb == 0) ranges.push_back(current->range);
        current.reset();
    };
    while (!smaps_text.empty()) {
        const std::string_view line = take_line(smaps_text);
        // Each header line closes the previous mapping before it starts a new one; the finish call
        // after the loop closes the last one.
        if (auto mapping = parse_mapping_line(line)) {
            finish();
            current = mapping;
            eligible = is_clean_file_mapping(*mapping);
            resident_kb = 0;
            // A mapping whose text does not say how much of it was copied counts as copied.
            copied_kb = 1;
            continue;
        }
        if (const auto rss = field_kb(line, "Rss")) resident_kb = *rss;
        if (const auto anonymous = field_kb(line, "Anonymous")) copied_kb = *anonymous;
    }
    finish();
    return ranges;
}

// For example, the range [0x1000,0x5000) with the spans [0x2000,0x3000) and [0x2800,0x4000) gives
// the one part [0x2000,0x4000), not two overlapping parts.
std::vector<AddressRange> parts_within(const std::vector<AddressRange>& ranges, std::vector<AddressRange> within) {
    // Merged into sorted, disjoint spans first, so that an overlap of two of them yields one part.
    std::sort(within.begin(), within.end(), [](const AddressRange& a, const AddressRange& b) { return a.begin < b.begin; });
    std::vector<AddressRange> merged;
    for (const auto& span : within) {
        // Empty or inverted spans are dropped, so they can never widen a merged span.
        if (span.end <= span.begin) continue;
        // Spans that only touch (begin == previous end) are merged as well.
        if (!merged.empty() && span.begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, span.end);
        } else {
            merged.push_back(span);
        }
    }
    std::vector<AddressRange> parts;
    for (const auto& range : ranges) {
        for (const auto& span : merged) {
            // The intersection of the range and the span; it is kept only when it is not empty.
            const AddressRange part{std::max(range.begin, span.begin), std::min(range.end, span.end)};
            if (part.begin < part.end) parts.push_back(part);
        }
    }
    return parts;
}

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
        // Only private mappings are kept; shared ones are skipped.
        if (perms.size() != 4 || perms[3] != 'p') continue;
        // A mapping with none of read, write or execute, such as a "---p" guard region, is
        // skipped.
        if (perms[0] != 'r' && perms[1] != 'w' && perms[2] != 'x') continue;
        // The kernel's own special mappings are left out by name.
        if (path == "[vvar]" || path == "[vdso]" || path == "[vsyscall]") continue;
        ranges.push_back(range);
    }
    return ranges;
}

}  // namespace tomiza::platform::linux_proc
