#include "platform/memory_trim.h"

#include <QCoreApplication>

#include <cstring>
#include <ctime>
#include <vector>

namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

// Inside its sandbox a helper cannot read the time zone files, so the engine answers these calls
// from outside; the program that helpers start from has to route them there, as Qt's own does.
namespace sandbox {
struct tm* localtime_override(const time_t* timep);
struct tm* localtime_r_override(const time_t* timep, struct tm* result);
}  // namespace sandbox

__attribute__((visibility("default"))) struct tm* localtime_proxy(const time_t* timep) __asm__("localtime");
struct tm* localtime_proxy(const time_t* timep) { return sandbox::localtime_override(timep); }

__attribute__((visibility("default"))) struct tm* localtime_r_proxy(const time_t* timep, struct tm* result) __asm__("localtime_r");
struct tm* localtime_r_proxy(const time_t* timep, struct tm* result) { return sandbox::localtime_r_override(timep, result); }

int main(int argc, const char** argv) {
    // Only the engine starts this program, always with the kind of process to be.
    if (argc < 2) return 1;
    // The engine rewrites its arguments for the process title; Qt keeps a copy of its own.
    std::vector<std::vector<char>> copies;
    copies.reserve(static_cast<std::size_t>(argc));
    std::vector<char*> qt_arguments;
    for (int i = 0; i < argc; ++i) {
        copies.emplace_back(argv[i], argv[i] + std::strlen(argv[i]) + 1);
        qt_arguments.push_back(copies.back().data());
    }
    qt_arguments.push_back(nullptr);
    QCoreApplication application(argc, qt_arguments.data());
    // Loading the engine's library (and Qt's) read its relocations and symbol tables, which are
    // not needed again. The zygote would keep them mapped for its whole life, about 20 MB that
    // nothing uses; they stay in the file cache and come back from it if anything does.
    tomiza::platform::release_clean_file_pages();
    return QtWebEngineCore::processMain(argc, argv);
}
