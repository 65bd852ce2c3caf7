#include "app/site_isolation.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace tomiza::host {
namespace {

constexpr const char* engine_switches = "QTWEBENGINE_CHROMIUM_FLAGS";

void add_engine_switch(std::string_view flag) {
    const char* given = std::getenv(engine_switches);
    std::string flags = given == nullptr ? std::string() : std::string(given);
    if ((' ' + flags + ' ').find(' ' + std::string(flag) + ' ') != std::string::npos) return;
    if (!flags.empty()) flags += ' ';
    flags += flag;
    setenv(engine_switches, flags.c_str(), 1);
}

}  // namespace

void isolate_sites() {
    add_engine_switch("--site-per-process");
    add_engine_switch("--enable-blink-features=BlockingFocusWithoutUserActivation");
}

}  // namespace tomiza::host
