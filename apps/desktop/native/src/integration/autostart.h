#pragma once

#include <string>
#include <variant>

namespace tomiza::host {

// The text that `set_autostart_enabled` rejects with when the system would not store the entry.
inline constexpr const char* autostart_refused_text = "Otomatik başlatma kaydı oluşturulamadı.";

// Either the answer (the `enabled` asked for) or the error text that the command rejects with.
using AutostartAnswer = std::variant<bool, std::string>;

// Turning autostart on registers the running executable, or answers why not; turning it off
// removes the registration and always answers false.
AutostartAnswer set_autostart(bool enabled);

// Whether the autostart registration is there; never an error.
bool get_autostart_enabled();

}  // namespace tomiza::host
