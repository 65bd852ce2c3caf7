#pragma once

#include <string_view>

namespace tomiza {

// The names of the native events the host sends to the page. Every sender (the tray, the
// push-to-talk watcher, the updater) uses these; none writes the name itself.
inline constexpr std::string_view ptt_state_event = "tomiza://ptt-state";
inline constexpr std::string_view game_mode_changed_event = "tomiza://game-mode-changed";
inline constexpr std::string_view tray_action_event = "tomiza://tray-action";
inline constexpr std::string_view update_ready_event = "tomiza://update-ready";
// A later start handed its invite link to this running instance (the link as a JSON string).
inline constexpr std::string_view deep_link_event = "tomiza://deep-link";
// The application is about to end: the page leaves its rooms and then calls "ready_to_quit".
inline constexpr std::string_view app_quitting_event = "tomiza://app-quitting";

}  // namespace tomiza
