#pragma once

#include <cstdint>
#include <memory>

namespace tomiza::platform {

// Ends a key watcher's wait from any thread. A wake given while nobody waits is kept for the
// next wait, so a change made just before the watcher goes to sleep is never missed.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void notify();

    // The system object behind the signal, for the backend's own wait; -1 (Linux) or null
    // (Windows) when the system could not make one, and then waits end by timeout instead.
    std::intptr_t native_handle() const { return m_handle; }

private:
    std::intptr_t m_handle;
};

// Reads whether a key or mouse button is held down, system-wide, whichever window has the focus.
// Keys are named by Windows virtual-key codes. A reader belongs to the thread that opened it.
class KeyStateReader {
public:
    virtual ~KeyStateReader() = default;
    // True while the key is down; a key the reader cannot see counts as up.
    virtual bool is_down(std::uint32_t vk_code) = 0;
    // Blocks until `wake` is notified or, while `watch_keys` is true, until a key or button may
    // have changed its state (a backend without input events returns after a short poll period
    // instead). It may return early; the caller looks at the keys again either way.
    virtual void wait(WakeSignal& wake, bool watch_keys) = 0;
};

// Opens a reader with a connection of its own to the desktop. Without a desktop to ask, every key
// counts as up and only the wake signal ends a wait.
std::unique_ptr<KeyStateReader> open_key_state_reader();

}  // namespace tomiza::platform
