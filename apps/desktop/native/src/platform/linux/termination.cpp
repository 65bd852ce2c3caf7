#include "platform/termination.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <thread>

namespace tomiza::platform {

bool watch_termination_requests(std::function<void()> on_request) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    // Blocked here, every thread started later inherits the mask, and only the waiting thread
    // ever takes these signals.
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return false;
    try {
        std::thread([signals, on_request = std::move(on_request)] {
            while (true) {
                int received = 0;
                if (sigwait(&signals, &received) == 0) on_request();
            }
        }).detach();
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        return false;
    }
    return true;
}

}  // namespace tomiza::platform
