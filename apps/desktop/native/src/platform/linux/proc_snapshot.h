#pragma once

#include "platform/process_snapshot.h"

#include <filesystem>
#include <string>

namespace tomiza::platform::linux_proc {

// Reads a snapshot from the process file system mounted at `proc_root`.
ProcessSnapshot take_process_snapshot_at(const std::filesystem::path& proc_root, unsigned long figures_for);

// PRETTY_NAME of an os-release file; "linux" when the file or the value is missing.
std::string os_release_pretty_name(const std::filesystem::path& release_file);

}  // namespace tomiza::platform::linux_proc
