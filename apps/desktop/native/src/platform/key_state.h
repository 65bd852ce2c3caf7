#pragma once

#include <cstdint>
#include <memory>

namespace tomiza::platform {

// Reads whether a key or mouse button is held down, system-wide, whichever window has the focus.
// Keys are named by Windows virtual-key codes. A reader belongs to the thread that opened it.
class KeyStateReader {
public:
    virtual ~KeyStateReader() = default;
    // True while the key is down; a key the reader cannot see counts as up.
    virtual bool is_down(std::uint32_t vk_code) = 0;
};

// Opens a reader with a connection of its own to the desktop. Without a desktop to ask, every key
// counts as up.
std::unique_ptr<KeyStateReader> open_key_state_reader();

}  // namespace tomiza::platform
