/*
 * Writes the message to standard error and flushes it before abort, which need not flush streams.
 */
#include "base/fatal_stop.h"

#include <cstdio>
#include <cstdlib>

namespace tomiza {

void fatal_stop(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tomiza
