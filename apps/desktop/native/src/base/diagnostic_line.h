#pragma once

#include <string_view>

namespace tomiza {

// Writes one line to standard error for whoever runs the host with it redirected. The host keeps
// no log file; this is where it says why it did something the user may wonder about (a page that
// was reloaded, a first-run step that failed). A write that fails is ignored.
void write_diagnostic_line(std::string_view line);

}  // namespace tomiza
