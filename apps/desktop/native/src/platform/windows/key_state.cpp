#include "platform/key_state.h"

#include <windows.h>

namespace tomiza::platform {
namespace {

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
};

}  // namespace

std::unique_ptr<KeyStateReader> open_key_state_reader() { return std::make_unique<AsyncKeyStateReader>(); }

}  // namespace tomiza::platform
