#pragma once

#include <string_view>

namespace tomiza::host {

// The web engine reads its switches from QTWEBENGINE_CHROMIUM_FLAGS once, when the application
// object starts it; everything here must run before that, while the process has a single thread.
// The user's own switches (and a test's) stay in front and are never taken out.

// Adds a switch unless the flags already hold it.
void add_engine_switch(std::string_view flag);

// Adds an entry to one of the engine's list switches (such as "--disable-features" or
// "--enable-blink-features"). Of a switch given twice the engine keeps only the last, so when the
// flags already hold the list, the entry joins the one that counts and the user's own list stays
// whole.
void add_engine_list_entry(std::string_view list_switch, std::string_view entry);

}  // namespace tomiza::host
