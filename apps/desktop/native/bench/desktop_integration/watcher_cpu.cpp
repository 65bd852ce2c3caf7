// What the push-to-talk watcher costs: its own thread's CPU time over a stretch of wall time,
// first while push-to-talk is off (the usual case), then while it is on.
#include "ptt/ptt_controller.h"
#include "ptt/ptt_watcher.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

double thread_cpu_seconds(pthread_t thread) {
    clockid_t clock = 0;
    pthread_getcpuclockid(thread, &clock);
    timespec spent{};
    clock_gettime(clock, &spent);
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const auto controller = tomiza::ptt::PttController::create();
    std::thread watcher([controller] { tomiza::ptt::ptt_poll_loop(controller, [](bool) {}); });
    const pthread_t handle = watcher.native_handle();
    watcher.detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past opening the display

    for (const bool enabled : {false, true}) {
        tomiza::ptt::configure_ptt(controller, enabled, "V");
        const double cpu_before = thread_cpu_seconds(handle);
        const auto wall_before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double cpu = thread_cpu_seconds(handle) - cpu_before;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
        std::printf("push-to-talk %-3s  %2d s  watcher CPU %8.3f ms  = %.4f %% of one core%s\n", enabled ? "on" : "off",
                    seconds, cpu * 1000.0, 100.0 * cpu / wall, enabled ? "" : "  (goal <= 0.1 %)");
    }
    return 0;
}
