#include "app/site_isolation.h"

#include <cstdlib>
#include <string>

namespace tomiza::host {

void isolate_sites() {
    constexpr const char* variable = "QTWEBENGINE_CHROMIUM_FLAGS";
    constexpr const char* isolation_switch = "--site-per-process";
    const char* given = std::getenv(variable);
    std::string flags = given == nullptr ? std::string() : std::string(given);
    if ((' ' + flags + ' ').find(std::string(" ") + isolation_switch + ' ') != std::string::npos) return;
    if (!flags.empty()) flags += ' ';
    flags += isolation_switch;
    setenv(variable, flags.c_str(), 1);
}

}  // namespace tomiza::host
