#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tomiza::platform {

InstanceLock InstanceLock::take(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return InstanceLock(State::Unavailable, no_handle);
    // The kernel drops the lock with the last descriptor, so a crashed holder leaves none behind.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock(State::Held, fd);
    const int error = errno;
    ::close(fd);
    return InstanceLock(error == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable, no_handle);
}

void InstanceLock::release() {
    if (m_handle != no_handle) ::close(static_cast<int>(m_handle));
    m_handle = no_handle;
}

}  // namespace tomiza::platform
