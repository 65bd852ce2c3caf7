#include "base/diagnostic_line.h"

#include <cstdio>
#include <string>

namespace tomiza {

void write_diagnostic_line(std::string_view line) {
    // One write per line, so lines from two threads do not interleave.
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tomiza
