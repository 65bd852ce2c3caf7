#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tomiza::platform {

// Memory and CPU figures of one process. CPU time is counted in the same unit as the system's
// total in ProcessSnapshot.
struct ProcessFigures {
    std::uint64_t working_set_bytes = 0;
    std::uint64_t cpu_time = 0;
};

struct ProcessEntry {
    unsigned long pid = 0;
    // The executable's file name as the process was started, e.g. "cs2.exe", also for a Windows
    // game run through a compatibility layer.
    std::string name;
    // Read only for the process that the snapshot was asked about; nothing else needs them.
    std::optional<ProcessFigures> figures;
};

struct ProcessSnapshot {
    // In the system's own listing order.
    std::vector<ProcessEntry> processes;
    // CPU time of all processors together since the system started, idle time included.
    std::uint64_t system_cpu_time = 0;
    unsigned logical_processors = 1;
};

// One fresh look at every running process; figures are read for `figures_for` only.
ProcessSnapshot take_process_snapshot(unsigned long figures_for);

}  // namespace tomiza::platform
