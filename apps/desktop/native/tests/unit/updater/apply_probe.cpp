// Stands in for the desktop host in the install-and-relaunch tests: it applies the staged update
// with the release key given as its one argument. On success the process ends inside the call.
#include <cstdio>

#include "updater/apply_update.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const auto answer = tomiza::updater::apply_update_and_restart(argv[1]);
    if (answer) {
        std::puts("false");
        return 3;
    }
    std::printf("error: %s\n", answer.error().c_str());
    return 4;
}
