#include "platform/key_state.h"

#include <windows.h>

namespace tomiza::platform {
namespace {

// Windows has no system-wide key events without a hook in every program's input path, so the
// watcher keeps polling the key state this often while it watches.
constexpr DWORD key_poll_ms = 20;
// How long a wait lasts when there is no wake signal to end it.
constexpr DWORD fallback_wait_ms = 150;

// The system keeps the state of every key and mouse button for all programs; no connection of
// our own is needed.
class AsyncKeyStateReader final : public KeyStateReader {
public:
    bool is_down(std::uint32_t vk_code) override {
        if (vk_code > 0xFF) return false;
        // The most significant bit says "down now"; the lowest one ("pressed since the last
        // call") is shared with every other caller and means nothing to us.
        return (static_cast<unsigned short>(GetAsyncKeyState(static_cast<int>(vk_code))) & 0x8000) != 0;
    }

    void wait(WakeSignal& wake, bool watch_keys) override {
        const auto event = reinterpret_cast<HANDLE>(wake.native_handle());
        if (event == nullptr) {
            Sleep(watch_keys ? key_poll_ms : fallback_wait_ms);
            return;
        }
        WaitForSingleObject(event, watch_keys ? key_poll_ms : INFINITE);
    }
};

}  // namespace

// An auto-reset event: one wait consumes a wake, and a wake given before the wait is kept.
WakeSignal::WakeSignal() : m_handle(reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, FALSE, FALSE, nullptr))) {}

WakeSignal::~WakeSignal() {
    if (m_handle != 0) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

void WakeSignal::notify() {
    if (m_handle != 0) SetEvent(reinterpret_cast<HANDLE>(m_handle));
}

std::unique_ptr<KeyStateReader> open_key_state_reader() { return std::make_unique<AsyncKeyStateReader>(); }

}  // namespace tomiza::platform
