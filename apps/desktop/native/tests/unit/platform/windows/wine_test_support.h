#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>

#include "test_files.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Helpers for tests that run the Windows backend under Wine: scratch folders, environment
// changes that undo themselves, and the argument-recording stand-ins for system programs.
namespace tomiza::wine_test {

// The folder that holds the running test program and the helpers built beside it.
std::filesystem::path binary_dir();

// The recording stand-in (argv_recorder.exe) built beside the tests.
std::filesystem::path recorder_program();

// A fresh folder under the temporary folder, removed with everything in it at the end.
class ScratchDir {
public:
    explicit ScratchDir(const std::wstring& name_hint = L"tomiza-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Sets (or with nullopt removes) an environment variable and puts the old state back at the end.
class ScopedEnv {
public:
    ScopedEnv(const wchar_t* name, std::optional<std::wstring> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::wstring m_name;
    std::optional<std::wstring> m_old;
};

// Copies the recorder to `target`, replacing what is there; parents are created.
void install_recorder(const std::filesystem::path& target);

// Every recorded run of the stand-in named `stem`, oldest first.
std::vector<nlohmann::json> read_records(const std::filesystem::path& dir, const std::wstring& stem);

// Waits until `count` runs are recorded (for programs that are not waited for).
std::vector<nlohmann::json> wait_for_records(const std::filesystem::path& dir, const std::wstring& stem,
                                             std::size_t count,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(20));

using test_files::read_file;
using test_files::write_file;

}  // namespace tomiza::wine_test
