#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tomiza::platform {

InstanceLock InstanceLock::take(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return InstanceLock(State::Unavailable, -1);
    // The kernel drops the lock with the last descriptor, so a crashed holder leaves none behind.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock(State::Held, fd);
    const int error = errno;
    ::close(fd);
    return InstanceLock(error == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable, -1);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_state(other.m_state), m_handle(std::exchange(other.m_handle, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        m_state = other.m_state;
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

}  // namespace tomiza::platform
