#pragma once

#include "base/result.h"

namespace tomiza::host {

// The text that `set_autostart_enabled` rejects with when the system would not store the entry.
inline constexpr const char* autostart_refused_text = "Otomatik başlatma kaydı oluşturulamadı.";

// Turning autostart on registers the running executable and answers true, or fails with the
// text that the command rejects with; turning it off removes the registration and always answers
// false.
Result<bool> set_autostart(bool enabled);

// Whether the autostart registration is there; never an error.
bool get_autostart_enabled();

}  // namespace tomiza::host
