// Stands in for the desktop host: applies the staged update with the release key named by
// TOMIZA_PROBE_KEY. On success the process ends inside the call with exit code 0; otherwise the
// answer ("false" or the error text) is written to the file named by TOMIZA_PROBE_ANSWER.
#include <cstdlib>
#include <fstream>

#include "updater/apply_update.h"

int main() {
    const char* key = std::getenv("TOMIZA_PROBE_KEY");
    const char* answer_file = std::getenv("TOMIZA_PROBE_ANSWER");
    if (key == nullptr || answer_file == nullptr) return 2;
    const auto answer = tomiza::updater::apply_update_and_restart(key);
    std::ofstream(answer_file, std::ios::binary) << (answer ? std::string("false") : "error: " + answer.error());
    return answer ? 3 : 4;
}
