#include "platform/update_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace tomiza::platform {
namespace {

// Newer kernels ask whether a memory file may be executed; older ones refuse the flag.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

// Nothing about the copy can change once these are set, not even by this process.
constexpr int sealed = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

Failure system_failure(int error) { return Failure{std::system_category().message(error)}; }

// A descriptor closed when it goes out of scope, unless it was released.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd) {
        if (m_fd >= 0) close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

int create_memory_file() {
    const int fd = memfd_create("tomiza-installer", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
    if (fd >= 0 || errno != EINVAL) return fd;
    return memfd_create("tomiza-installer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
}

// Copies everything `from` holds to `to`; 0 or the system's error number.
int copy_all(int from, int to) {
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t got = read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = write(to, chunk.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            written += put;
        }
    }
}

}  // namespace

StagingLock::StagingLock(StagingLock&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}

StagingLock::~StagingLock() {
    // Closing the descriptor lets go of its lock.
    if (m_handle >= 0) close(static_cast<int>(m_handle));
}

std::optional<StagingLock> lock_staging(const std::filesystem::path& lock_file, bool wait) {
    // A lock of the open file itself (not of the process), so that a download thread and the
    // event loop of one program keep each other out as two programs do.
    Descriptor file(open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
    if (file.get() < 0) return std::nullopt;
    int locked = -1;
    do {
        locked = flock(file.get(), wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return std::nullopt;
    return StagingLock(file.release());
}

std::filesystem::path update_download_tool() { return "/usr/bin/curl"; }

bool is_installer_header(std::string_view first_bytes) {
    return first_bytes.starts_with("\x7f" "ELF") || first_bytes.starts_with("#!");
}

bool make_installer_runnable(const std::filesystem::path& installer) {
    // Downloads arrive without the execute bit; only the owner may run or change the installer.
    std::error_code ec;
    std::filesystem::permissions(installer,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::replace, ec);
    return !ec;
}

InstallScriptLanguage install_script_language() { return InstallScriptLanguage::posix_shell; }

InstallerCopy::InstallerCopy(std::filesystem::path readable_path, std::string script_path, std::intptr_t handle)
    : m_readable_path(std::move(readable_path)), m_script_path(std::move(script_path)), m_handle(handle) {}

InstallerCopy::InstallerCopy(InstallerCopy&& other) noexcept
    : m_readable_path(std::move(other.m_readable_path)),
      m_script_path(std::move(other.m_script_path)),
      m_handle(std::exchange(other.m_handle, -1)) {}

InstallerCopy::~InstallerCopy() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
}

// A memory file needs no folder: nothing is left behind when its last holder ends.
Result<InstallerCopy> copy_installer_privately(const std::filesystem::path& staged, const std::filesystem::path&) {
    // Without blocking, so that a pipe put in the installer's place cannot hold the host up.
    Descriptor source(open(staged.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (source.get() < 0) return system_failure(errno);
    struct stat info {};
    if (fstat(source.get(), &info) != 0) return system_failure(errno);
    if (!S_ISREG(info.st_mode)) return Failure{"the staged installer is not a regular file"};

    Descriptor copy(create_memory_file());
    if (copy.get() < 0) return system_failure(errno);
    // The script receives the copy as its descriptor 9; holding it there already would leave it
    // marked close-on-exec after the hand-over.
    if (copy.get() == install_script_installer_descriptor) {
        copy.reset(fcntl(copy.get(), F_DUPFD_CLOEXEC, install_script_installer_descriptor + 1));
        if (copy.get() < 0) return system_failure(errno);
    }
    if (const int error = copy_all(source.get(), copy.get()); error != 0) return system_failure(error);
    if (fchmod(copy.get(), S_IRWXU) != 0) return system_failure(errno);
    if (fcntl(copy.get(), F_ADD_SEALS, sealed) != 0) return system_failure(errno);

    const int fd = copy.release();
    return InstallerCopy("/proc/self/fd/" + std::to_string(fd),
                         "/proc/self/fd/" + std::to_string(install_script_installer_descriptor), fd);
}

Status start_install_script(const std::string& script, const InstallerCopy& installer) {
    // A session of its own keeps the script alive when this process and its terminal go away.
    // The script is reaped by init once this process has ended, which it does right after.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, static_cast<int>(installer.handle()), install_script_installer_descriptor);
    // Nothing else of this process may pass on: a media or gateway connection that the installer
    // and the new version inherited would keep the old session alive on the service for the new
    // version's whole life. Closing a descriptor that is not open is no error here.
    for (int fd = STDERR_FILENO + 1; fd < install_script_installer_descriptor; ++fd) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, install_script_installer_descriptor + 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::string shell = "/bin/sh";
    std::string flag = "-c";
    std::string text = script;
    std::vector<char*> argv{shell.data(), flag.data(), text.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, shell.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return system_failure(rc);
    return {};
}

}  // namespace tomiza::platform
