#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace tomiza::platform {
namespace {

std::vector<char*> make_argv(const ChildCommand& command) {
    std::vector<char*> argv;
    argv.reserve(command.args.size() + 2);
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const auto& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Spawns with standard input from /dev/null; a program name without "/" is searched on PATH,
// like the Windows program search. Returns the child's pid or -1.
pid_t spawn(const ChildCommand& command, bool new_session) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (new_session) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    auto argv = make_argv(command);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, command.program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Forks a child that the kernel kills when the thread that started it ends (and so when this
// process ends), with standard input from /dev/null and no other descriptor than the standard
// three. posix_spawn cannot ask for the death signal, so this is fork and exec, and the child
// calls only what is safe between the two. Returns the child's pid or -1.
pid_t spawn_tied_to_this_process(const ChildCommand& command) {
    auto argv = make_argv(command);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    const int null_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_input < 0 || dup2(null_input, STDIN_FILENO) < 0) _exit(127);
    syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, 0U);
    execve(command.program.c_str(), argv.data(), environ);
    _exit(127);
}

}  // namespace

std::optional<int> run_and_wait(const ChildCommand& command) {
    const pid_t pid = spawn(command, false);
    if (pid < 0) return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (!WIFEXITED(status)) return std::nullopt;
    // posix_spawnp reports a missing program through the child's exit code 127.
    return WEXITSTATUS(status);
}

WatchedRun run_and_watch(const ChildCommand& command, const std::function<bool()>& keep_going,
                         std::chrono::milliseconds interval) {
    const pid_t pid = spawn_tied_to_this_process(command);
    if (pid < 0) return {};
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return {};
        if (done == 0 && !keep_going()) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return {WatchedRun::End::stopped, 0};
        }
        if (done == 0) std::this_thread::sleep_for(interval);
    }
    if (!WIFEXITED(status)) return {};
    return {WatchedRun::End::exited, WEXITSTATUS(status)};
}

bool start_detached(const ChildCommand& command) {
    // A double fork would hide the grandchild from us entirely; instead the intermediate child
    // spawns the real one in a new session and exits at once, so nothing is left to reap.
    const pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        const pid_t pid = spawn(command, true);
        _exit(pid < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tomiza::platform
