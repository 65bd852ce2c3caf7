#include "platform/linux/proc_snapshot.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace tomiza::platform {
namespace linux_proc {
namespace {

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

template <typename Number>
bool parse_number(std::string_view text, Number& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

std::vector<std::string_view> split_blanks(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') ++i;
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

// The file name of the program the process was started as: the first command-line argument
// without its folder, whether that is a POSIX path or, for Windows programs run through a
// compatibility layer, a Windows one. Kernel threads and zombies have no command line; their
// short name stands in.
std::string process_name(const std::filesystem::path& dir) {
    if (const auto cmdline = read_file(dir / "cmdline"); cmdline && !cmdline->empty()) {
        const std::string_view whole(*cmdline);
        std::string_view program = whole.substr(0, whole.find('\0'));
        if (const auto slash = program.find_last_of("/\\"); slash != std::string_view::npos) {
            program.remove_prefix(slash + 1);
        }
        if (!program.empty()) return std::string(program);
    }
    auto comm = read_file(dir / "comm").value_or(std::string{});
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

std::optional<std::uint64_t> resident_bytes(const std::filesystem::path& dir) {
    const auto status = read_file(dir / "status");
    if (!status) return std::nullopt;
    const auto at = status->find("\nVmRSS:");
    if (at == std::string::npos) return std::nullopt;
    const auto line_end = status->find('\n', at + 1);
    const auto fields = split_blanks(std::string_view(*status).substr(at + 7, line_end - (at + 7)));
    std::uint64_t kib = 0;
    if (fields.empty() || !parse_number(fields[0], kib)) return std::nullopt;
    return kib * 1024;
}

// User plus system time, from the fields after the parenthesised command name of "stat".
std::optional<std::uint64_t> process_cpu_time(const std::filesystem::path& dir) {
    const auto stat = read_file(dir / "stat");
    if (!stat) return std::nullopt;
    const auto name_end = stat->rfind(')');
    if (name_end == std::string::npos) return std::nullopt;
    const auto fields = split_blanks(std::string_view(*stat).substr(name_end + 1));
    constexpr std::size_t utime_index = 11;  // field 14 of the whole line
    constexpr std::size_t stime_index = 12;
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    if (fields.size() <= stime_index || !parse_number(fields[utime_index], user) ||
        !parse_number(fields[stime_index], system)) {
        return std::nullopt;
    }
    return user + system;
}

// Sums user, nice, system, idle, iowait, irq, softirq and steal of the aggregate "cpu" line (guest
// time is already part of user time), and counts the per-processor lines.
void read_system_cpu(const std::filesystem::path& proc_root, ProcessSnapshot& snapshot) {
    const auto stat = read_file(proc_root / "stat");
    if (!stat) return;
    std::string_view rest(*stat);
    unsigned processors = 0;
    while (!rest.empty()) {
        const auto newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        const auto fields = split_blanks(line);
        if (fields.empty() || !fields[0].starts_with("cpu")) continue;
        if (fields[0] != "cpu") {
            ++processors;
            continue;
        }
        std::uint64_t total = 0;
        for (std::size_t i = 1; i < fields.size() && i <= 8; ++i) {
            std::uint64_t value = 0;
            if (parse_number(fields[i], value)) total += value;
        }
        snapshot.system_cpu_time = total;
    }
    if (processors > 0) snapshot.logical_processors = processors;
}

}  // namespace

ProcessSnapshot take_process_snapshot_at(const std::filesystem::path& proc_root, unsigned long figures_for) {
    ProcessSnapshot snapshot;
    read_system_cpu(proc_root, snapshot);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(proc_root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file_name = it->path().filename().string();
        unsigned long pid = 0;
        if (!parse_number(std::string_view(file_name), pid)) continue;
        // A process may end while it is being read; it then counts with whatever was read.
        ProcessEntry entry{pid, process_name(it->path()), std::nullopt};
        if (pid == figures_for) {
            entry.figures = ProcessFigures{resident_bytes(it->path()).value_or(0),
                                           process_cpu_time(it->path()).value_or(0)};
        }
        snapshot.processes.push_back(std::move(entry));
    }
    return snapshot;
}

}  // namespace linux_proc

ProcessSnapshot take_process_snapshot(unsigned long figures_for) {
    return linux_proc::take_process_snapshot_at("/proc", figures_for);
}

}  // namespace tomiza::platform
