/*
 * Gives one test its own home folder: a new folder under the system temp path, with a random
 * number in its name, becomes HOME, and desktop-session and XDG variables are cleared. Every
 * change goes through set or unset, which record a variable's value from before its first change
 * in m_saved. The destructor puts each recorded value back, or removes the variable if it had
 * none, and then deletes the folder. stub_programs fills a stub-bin folder with shell scripts and
 * makes it the whole PATH; calls reads back the one log that all those scripts append to. Copying
 * is deleted, so only one object restores the variables and removes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// A throw-away home folder for one test: HOME points at it, the XDG and desktop-session
// variables are cleared, and everything is put back afterwards.
class TempHome {
public:
    TempHome() {
        std::random_device seed;
        // If the folder already exists, create_directories does not fail, so two objects that draw
        // the same number would share one folder.
        m_dir = std::filesystem::temp_directory_path() / ("tomiza-home-" + std::to_string(seed()));
        std::filesystem::create_directories(m_dir);
        set("HOME", m_dir.string());
        // Each name goes through unset rather than unsetenv, so the destructor restores whatever
        // the test runner had set.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "LOCALAPPDATA"}) {
            unset(name);
        }
    }
    ~TempHome() {
        for (const auto& [name, value] : m_saved) {
            // An empty optional means the variable did not exist before the test, so it is removed
            // rather than set to an empty string.
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // The error_code overload keeps the destructor from throwing when the folder cannot be
        // removed.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }

    void set(const std::string& name, const std::string& value) {
        // The value is saved before setenv, so m_saved holds the pre-test value and not this one.
        save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        save(name);
        unsetenv(name.c_str());
    }

    // Replaces PATH with one folder of stand-ins for the given programs; each appends its name and
    // arguments, one per line, to a log that `calls` reads back.
    void stub_programs(const std::vector<std::string>& programs) {
        const auto bin = m_dir / "stub-bin";
        std::filesystem::create_directories(bin);
        for (const auto& program : programs) {
            const auto path = bin / program;
            // Each script logs its own base name and then every argument in brackets, so running
            // "xdg-open a b" appends the line "xdg-open [a] [b]".
            std::ofstream(path) << "#!/bin/sh\n{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> '"
                                << log_path().string() << "'\n";
            // owner_all sets read, write and execute for the owner only, which is what lets the
            // shell run the script.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        }
        set("PATH", bin.string());
    }

    // The log only exists once a stub has run, so before that the stream fails to open and the
    // result is empty.
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::ifstream in(log_path());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void write(const std::filesystem::path& path, const std::string& content) {
        // Parent folders are created first, so a test can write into a subfolder that does not
        // exist yet.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

private:
    std::filesystem::path log_path() const { return m_dir / "calls.log"; }

    void save(const std::string& name) {
        // Only the first change of a name is recorded, so setting a variable twice still restores
        // its value from before the test.
        if (m_saved.contains(name)) return;
        const char* value = std::getenv(name.c_str());
        m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::filesystem::path m_dir;
    std::map<std::string, std::optional<std::string>> m_saved;
};

#include <chrono>
#include <thread>

// Waits for something that a detached program does; false when it did not happen in time.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The condition is checked before each 20 ms sleep, so a condition that is already true
    // returns at once; with the default limit of 10 s that is roughly 500 checks.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
