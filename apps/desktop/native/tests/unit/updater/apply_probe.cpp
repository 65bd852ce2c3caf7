// Stands in for the desktop host in the install-and-relaunch tests: it applies the staged update
// with the release key given as its one argument. On success the process ends inside the call.
// Started without arguments, it is the old version that a failed install left in place.
#include <fcntl.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

#include "updater/apply_update.h"

int main(int argc, char** argv) {
    // Started again by the install script without arguments: the old version is back.
    if (argc == 1) {
        const char* mark = std::getenv("FAKE_MARK_FILE");
        if (!mark) return 2;
        FILE* out = std::fopen(mark, "w");
        if (!out) return 2;
        std::fputs("the old version", out);
        return std::fclose(out) == 0 ? 0 : 2;
    }
    if (argc != 2) return 2;
    // Open without close-on-exec, like descriptors that libraries and the web engine leave open.
    if (const char* held = std::getenv("FAKE_HELD_FILE")) {
        if (open(held, O_RDONLY) < 0) return 5;
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 5;
    }
    const auto answer = tomiza::updater::apply_update_and_restart(argv[1]);
    if (answer) {
        std::puts("false");
        return 3;
    }
    std::printf("error: %s\n", answer.error().c_str());
    return 4;
}
