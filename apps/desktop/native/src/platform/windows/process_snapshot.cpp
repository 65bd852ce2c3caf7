/*
 * Lists every running process by id and executable name, and also records the number of logical
 * processors and the CPU time of all processors together. Only the process whose id equals
 * `figures_for` is opened to read its working set and CPU time. Every other entry keeps its
 * figures unset. A snapshot is still returned when some system calls fail; the parts those calls
 * would fill stay at their defaults.
 */
#include "platform/process_snapshot.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include "platform/windows/wide_text.h"

namespace tomiza::platform {
namespace {

std::uint64_t ticks(const FILETIME& time) {
    // FILETIME splits one 64-bit tick count into two 32-bit halves. For example, high 1 and low 5
    // give 4294967301.
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Returns nullopt when the process cannot be opened, for example when it has exited or access is
// refused. A figure whose own query fails keeps its default while the other figure is still read.
std::optional<ProcessFigures> read_figures(unsigned long pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return std::nullopt;
    ProcessFigures figures;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    if (K32GetProcessMemoryInfo(process, &memory, sizeof(memory))) figures.working_set_bytes = memory.WorkingSetSize;
    FILETIME created{}, exited{}, kernel{}, user{};
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) figures.cpu_time = ticks(kernel) + ticks(user);
    CloseHandle(process);
    return figures;
}

unsigned logical_processor_count() {
    const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    // A zero from the call becomes 1, so the count is never zero.
    return count == 0 ? 1 : static_cast<unsigned>(count);
}

}  // namespace

ProcessSnapshot take_process_snapshot(unsigned long figures_for) {
    ProcessSnapshot snapshot;
    snapshot.logical_processors = logical_processor_count();
    // Kernel time includes the idle time, so kernel + user is all processors' time since start,
    // in the same 100 ns ticks as a process's own times.
    FILETIME idle{}, kernel{}, user{};
    if (GetSystemTimes(&idle, &kernel, &user)) snapshot.system_cpu_time = ticks(kernel) + ticks(user);

    const HANDLE list = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Without a process list, the snapshot still carries the processor count and system times,
    // with no processes.
    if (list == INVALID_HANDLE_VALUE) return snapshot;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(list, &entry); more; more = Process32NextW(list, &entry)) {
        ProcessEntry process;
        process.pid = entry.th32ProcessID;
        process.name = windows::from_wide(entry.szExeFile);
        // When no listed id equals `figures_for`, no process gets figures.
        if (process.pid == figures_for) process.figures = read_figures(process.pid);
        snapshot.processes.push_back(std::move(process));
    }
    CloseHandle(list);
    return snapshot;
}

}  // namespace tomiza::platform
