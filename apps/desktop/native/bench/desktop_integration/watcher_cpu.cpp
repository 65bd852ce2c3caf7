// What the push-to-talk watcher costs while nothing is pressed: its own thread's CPU time and
// wake-ups, and the X server's CPU time, over a stretch of wall time, first while push-to-talk is
// off, then while it is on and idle.
#include "ptt/ptt_controller.h"
#include "ptt/ptt_watcher.h"

#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The X server's process id, from the credentials of a connection to its socket; 0 when unknown.
pid_t x_server_pid() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] != ':') return 0;
    const std::string path = "/tmp/.X11-unix/X" + std::string(display + 1).substr(0, std::strcspn(display + 1, "."));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ucred peer{};
    socklen_t length = sizeof(peer);
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                    getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0;
    close(fd);
    return ok ? peer.pid : 0;
}

// User and system time of a process or thread, in seconds, from its stat file.
double cpu_seconds(const std::string& stat_path) {
    std::ifstream in(stat_path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto end_of_name = text.rfind(')');
    if (end_of_name == std::string::npos) return 0;
    std::istringstream fields(text.substr(end_of_name + 2));
    std::string field;
    double ticks = 0;
    for (int index = 0; fields >> field; ++index) {
        if (index == 11 || index == 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long voluntary_switches(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const auto controller = tomiza::ptt::PttController::create();
    std::atomic<pid_t> watcher_tid{0};
    std::thread([controller, &watcher_tid] {
        watcher_tid = static_cast<pid_t>(syscall(SYS_gettid));
        tomiza::ptt::ptt_poll_loop(controller, [](bool) {});
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past opening the display
    const std::string thread_stat = "/proc/self/task/" + std::to_string(watcher_tid.load()) + "/stat";
    const pid_t server = x_server_pid();
    const std::string server_stat = "/proc/" + std::to_string(server) + "/stat";

    for (const bool enabled : {false, true}) {
        tomiza::ptt::configure_ptt(controller, enabled, "V");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the look that the change causes
        const double thread_before = cpu_seconds(thread_stat);
        const double server_before = server != 0 ? cpu_seconds(server_stat) : 0;
        const long wakeups_before = voluntary_switches(watcher_tid);
        const auto wall_before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
        const double thread_cpu = cpu_seconds(thread_stat) - thread_before;
        const long wakeups = voluntary_switches(watcher_tid) - wakeups_before;
        std::printf("push-to-talk %-3s %3d s, no input: watcher %.2f %% of a core, %ld wake-ups", enabled ? "on" : "off",
                    seconds, 100.0 * thread_cpu / wall, wakeups);
        if (server != 0) {
            std::printf("; X server %.2f %% of a core", 100.0 * (cpu_seconds(server_stat) - server_before) / wall);
        } else {
            std::printf("; X server not found");
        }
        std::printf("  (goal: nothing measurable, 0.00 %% and 0 wake-ups)\n");
    }
    return 0;
}
