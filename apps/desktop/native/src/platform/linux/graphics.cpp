/*
 * Finds out whether this machine has a GPU, with two checks. has_gpu_render_node only looks for a
 * "renderD" entry under /dev/dri. probe_gl_renderer forks a child, and the child loads EGL by
 * name, makes a 1x1 pbuffer OpenGL ES 2 context current on the default display and writes the
 * renderer string into a pipe. The parent reads that pipe against a 3000 ms deadline, kills the
 * child unless it reached end of file, always reaps it, and returns nullopt on any failure or
 * empty name. Because the driver runs in the child, a driver that hangs or crashes costs only the
 * child process.
 */
#include "platform/graphics.h"

#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>

namespace tomiza::platform {
namespace {

// A driver that takes longer than this to name its renderer is not worth waiting for at start.
constexpr auto probe_time_limit = std::chrono::milliseconds(3000);
constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER

using GetString = const unsigned char* (*)(unsigned);

// Runs in the probing child: makes a tiny off-screen GL context current and reads its renderer.
// Every library is opened by name here, so the host itself never links or loads them.
std::string renderer_of_default_display() {
    // RTLD_LOCAL keeps the library's symbols out of the global lookup scope; a failed load yields
    // an empty name, which the parent turns into nullopt.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (egl == nullptr) return {};
    const auto fn = [egl](const char* name) { return dlsym(egl, name); };
    const auto get_display = reinterpret_cast<decltype(&eglGetDisplay)>(fn("eglGetDisplay"));
    const auto initialize = reinterpret_cast<decltype(&eglInitialize)>(fn("eglInitialize"));
    const auto bind_api = reinterpret_cast<decltype(&eglBindAPI)>(fn("eglBindAPI"));
    const auto choose_config = reinterpret_cast<decltype(&eglChooseConfig)>(fn("eglChooseConfig"));
    const auto create_surface = reinterpret_cast<decltype(&eglCreatePbufferSurface)>(fn("eglCreatePbufferSurface"));
    const auto create_context = reinterpret_cast<decltype(&eglCreateContext)>(fn("eglCreateContext"));
    const auto make_current = reinterpret_cast<decltype(&eglMakeCurrent)>(fn("eglMakeCurrent"));
    const auto get_proc = reinterpret_cast<decltype(&eglGetProcAddress)>(fn("eglGetProcAddress"));
    // glGetString is fetched through eglGetProcAddress. When that lookup is itself missing,
    // get_string stays null and the check below returns empty.
    const auto get_string = get_proc ? reinterpret_cast<GetString>(get_proc("glGetString")) : nullptr;
    if (!get_display || !initialize || !bind_api || !choose_config || !create_surface || !create_context ||
        !make_current || !get_string) {
        return {};
    }

    const EGLDisplay display = get_display(EGL_DEFAULT_DISPLAY);
    EGLint major = 0;
    EGLint minor = 0;
    // The version numbers filled in here are not used; only success matters.
    if (display == EGL_NO_DISPLAY || !initialize(display, &major, &minor) || !bind_api(EGL_OPENGL_ES_API)) return {};
    const std::array<EGLint, 5> config_attributes{EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                                  EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // At most one config is asked for, and configs < 1 means nothing matched the pbuffer and ES2
    // attributes.
    if (!choose_config(display, config_attributes.data(), &config, 1, &configs) || configs < 1) return {};
    const std::array<EGLint, 5> surface_attributes{EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    const EGLSurface surface = create_surface(display, config, surface_attributes.data());
    const std::array<EGLint, 3> context_attributes{EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext context = create_context(display, config, EGL_NO_CONTEXT, context_attributes.data());
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !make_current(display, surface, surface, context)) {
        return {};
    }
    // glGetString is called only after make_current has succeeded, because it reads from the
    // context that is current.
    const unsigned char* name = get_string(gl_renderer);
    return name == nullptr ? std::string{} : std::string(reinterpret_cast<const char*>(name));
}

}  // namespace

// The error_code overload leaves the iterator at its end when /dev/dri is missing or unreadable,
// so the result is false instead of an exception.
bool has_gpu_render_node() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

std::optional<std::string> probe_gl_renderer() {
    std::array<int, 2> pipe_ends{};
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipe_ends[0]);
        const std::string name = renderer_of_default_display();
        // A short or failed write is ignored, and so is an empty name, which writes nothing.
        // Either way the parent returns nullopt.
        [[maybe_unused]] const auto written = write(pipe_ends[1], name.data(), name.size());
        // No clean-up of the parent's state may run in the child: it leaves at once.
        _exit(0);
    }
    // The parent must drop its own copy of the write end; otherwise read would never return 0
    // after the child exits, and every probe would run into the deadline.
    close(pipe_ends[1]);

    std::string name;
    const auto deadline = std::chrono::steady_clock::now() + probe_time_limit;
    bool complete = false;
    for (;;) {
        // The time left is worked out again on each pass, so 3000 ms bounds the whole read and not
        // each chunk.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{pipe_ends[0], POLLIN, 0};
        // A timeout, a poll error or an interrupting signal ends the loop with complete still
        // false.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        std::array<char, 256> chunk{};
        const ssize_t got = read(pipe_ends[0], chunk.data(), chunk.size());
        if (got <= 0) {
            // A read of 0 is end of file: the child has exited and closed its end. A negative read
            // counts as incomplete.
            complete = got == 0;
            break;
        }
        name.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    // The child is killed only when it has not finished. waitpid runs in both cases, so no zombie
    // is left behind.
    if (!complete) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!complete || name.empty()) return std::nullopt;
    return name;
}

}  // namespace tomiza::platform
