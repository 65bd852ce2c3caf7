/*
 * Runs a function on a new named thread with a chosen stack size and blocks until it finishes. The
 * start record lives on the caller's stack and holds only a pointer to the body, so both stay
 * valid only because the caller joins.
 */
#include "platform/stack_thread.h"

#include <pthread.h>

#include <cstring>

namespace tomiza::platform {
namespace {

struct ThreadStart {
    const std::function<void()>* body;
    std::string name;
};

void* thread_main(void* raw) {
    auto* start = static_cast<ThreadStart*>(raw);
    // Linux keeps at most 15 characters of a thread name.
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    (*start->body)();
    return nullptr;
}

// Turns a pthread error number into text, e.g. 12 gives the system's message followed by " (os
// error 12)".
std::string error_text(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

}  // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, const std::string& name, const std::function<void()>& body) {
    pthread_attr_t attr;
    if (const int rc = pthread_attr_init(&attr); rc != 0) return Failure{error_text(rc)};
    if (const int rc = pthread_attr_setstacksize(&attr, stack_bytes); rc != 0) {
        pthread_attr_destroy(&attr);
        return Failure{error_text(rc)};
    }
    ThreadStart start{&body, name};
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, thread_main, &start);
    pthread_attr_destroy(&attr);
    if (rc != 0) return Failure{error_text(rc)};
    // Waiting here keeps `start` and `body`, both owned by this frame and the caller, alive while
    // the thread reads them.
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace tomiza::platform
