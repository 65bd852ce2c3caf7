/*
 * Builds a temporary tree shaped like /proc under a folder with a random name, and removes the
 * folder on destruction: a stat file at the root, and for each pid a folder with cmdline, comm,
 * status and stat. All writers go through write, which creates the parent folders, so system_cpu,
 * process and figures can be called in any order; a later call for the same pid overwrites that
 * pid's files. Copying is deleted, so only one object removes the tree.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A throw-away process file system: just the files that the telemetry reader looks at.
class FakeProc {
public:
    FakeProc() {
        std::random_device seed;
        m_root = std::filesystem::temp_directory_path() / ("tomiza-proc-" + std::to_string(seed()));
        std::filesystem::create_directories(m_root);
    }
    ~FakeProc() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    FakeProc(const FakeProc&) = delete;
    FakeProc& operator=(const FakeProc&) = delete;

    const std::filesystem::path& root() const { return m_root; }

    // The aggregate line sums to `total_ticks`; one line per processor follows.
    void system_cpu(unsigned long long total_ticks, unsigned processors) {
        // The aggregate line puts the whole total in its first field and zero in the rest; each
        // processor line that follows holds a single tick.
        std::string text = "cpu  " + std::to_string(total_ticks) + " 0 0 0 0 0 0 0 0 0\n";
        for (unsigned i = 0; i < processors; ++i) text += "cpu" + std::to_string(i) + " 1 0 0 0 0 0 0 0 0 0\n";
        // Lines that are not about the CPU come after, as in the real file.
        text += "intr 1 2 3\nctxt 42\n";
        write("stat", text);
    }

    // `cmdline` uses '|' where the real file has the NUL separators.
    void process(unsigned long pid, std::string cmdline, const std::string& comm = "x") {
        // std::string tracks its own length, so the embedded NULs stay in the content written.
        for (char& c : cmdline) {
            if (c == '|') c = '\0';
        }
        const std::string dir = std::to_string(pid) + "/";
        write(dir + "cmdline", cmdline);
        write(dir + "comm", comm + "\n");
    }

    void figures(unsigned long pid, unsigned long long rss_kib, unsigned long long utime, unsigned long long stime) {
        const std::string dir = std::to_string(pid) + "/";
        // VmPeak comes before VmRSS with a different figure, so only the VmRSS line carries
        // rss_kib.
        write(dir + "status", "Name:\tx\nState:\tS (sleeping)\nVmPeak:\t  999999 kB\nVmRSS:\t" +
                                  std::to_string(rss_kib) + " kB\nThreads:\t4\n");
        // The command name holds a blank and a ")" of its own; counting the pid as field 1, utime
        // and stime are fields 14 and 15.
        write(dir + "stat", std::to_string(pid) + " (odd ) name) S 1 1 1 0 -1 4194304 10 0 0 0 " +
                                std::to_string(utime) + " " + std::to_string(stime) + " 0 0 20 0 4 0 100 0 0\n");
    }

    void write(const std::string& relative, const std::string& content) {
        const auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

private:
    std::filesystem::path m_root;
};
