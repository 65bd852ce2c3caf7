/*
 * Adds Chromium switches to the QTWEBENGINE_CHROMIUM_FLAGS environment variable without repeating
 * any it already holds. Each call reads the variable again, edits a copy and writes it back with
 * setenv, so calls build on one another.
 */
#include "app/engine_switches.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tomiza::host {
namespace {

constexpr const char* flags_variable = "QTWEBENGINE_CHROMIUM_FLAGS";

std::string current_flags() {
    const char* given = std::getenv(flags_variable);
    return given == nullptr ? std::string() : std::string(given);
}

}  // namespace

void add_engine_switch(std::string_view flag) {
    std::string flags = current_flags();
    // Padding with spaces matches whole tokens only, so "--a" is not found inside "--ab".
    if ((' ' + flags + ' ').find(' ' + std::string(flag) + ' ') != std::string::npos) return;
    if (!flags.empty()) flags += ' ';
    flags += flag;
    setenv(flags_variable, flags.c_str(), 1);
}

void add_engine_list_entry(std::string_view list_switch, std::string_view entry) {
    std::string flags = current_flags();
    const std::string prefix = std::string(list_switch) + '=';
    std::size_t at = std::string::npos;
    // rfind takes the last copy of the list switch, the one the engine keeps.
    if (const auto found = flags.rfind(' ' + prefix); found != std::string::npos) {
        at = found + 1;
    } else if (flags.rfind(prefix, 0) == 0) {
        at = 0;
    }
    if (at == std::string::npos) {
        if (!flags.empty()) flags += ' ';
        flags += prefix + std::string(entry);
    } else {
        const std::size_t list_start = at + prefix.size();
        const std::size_t list_end = std::min(flags.find(' ', list_start), flags.size());
        const std::string list = flags.substr(list_start, list_end - list_start);
        if ((',' + list + ',').find(',' + std::string(entry) + ',') != std::string::npos) return;
        // An entry joins at the list's end, so "--disable-features=A" plus B becomes
        // "--disable-features=A,B", and an empty list gets no comma.
        flags.insert(list_end, (list.empty() ? "" : ",") + std::string(entry));
    }
    setenv(flags_variable, flags.c_str(), 1);
}

}  // namespace tomiza::host
