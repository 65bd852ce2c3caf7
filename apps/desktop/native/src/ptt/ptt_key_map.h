#pragma once

#include <cstdint>
#include <string_view>

namespace tomiza::ptt {

// Maps a push-to-talk key name (UTF-8) to a Windows virtual-key code. The name is trimmed of
// Unicode white space and upper-cased by the full Unicode rules before the lookup; every name the
// table does not know, the empty one included, falls back to the V key.
std::uint32_t map_ptt_key(std::string_view key_name);

}  // namespace tomiza::ptt
