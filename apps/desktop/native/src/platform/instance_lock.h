#pragma once

#include <filesystem>
#include <utility>

namespace tomiza::platform {

// An exclusive hold on a lock file, kept until the holder lets go or the process ends in any way
// (a crash included), so a hold is never left behind by an instance that is gone.
class InstanceLock {
public:
    enum class State {
        Held,           // this process holds the lock
        HeldElsewhere,  // another process holds it
        Unavailable,    // the file cannot be opened or locked at all
    };

    // Takes the lock without waiting, creating the file (readable by its owner only) when missing.
    static InstanceLock take(const std::filesystem::path& file);

    InstanceLock(InstanceLock&& other) noexcept : m_state(other.m_state), m_handle(std::exchange(other.m_handle, no_handle)) {}
    InstanceLock& operator=(InstanceLock&& other) noexcept {
        if (this != &other) {
            release();
            m_state = other.m_state;
            m_handle = std::exchange(other.m_handle, no_handle);
        }
        return *this;
    }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { release(); }

    State state() const { return m_state; }

private:
    static constexpr long long no_handle = -1;
    InstanceLock(State state, long long handle) : m_state(state), m_handle(handle) {}
    // Closes the handle, if any; each system's backend knows how.
    void release();

    State m_state;
    long long m_handle;
};

}  // namespace tomiza::platform
