#pragma once

#include "test_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomiza::updater::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& inner_name = "");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_path;
};

// Sets (or with nullopt unsets) an environment variable and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

using test_files::read_file;
using test_files::write_file;
// File names in a folder, sorted; empty when the folder is missing.
std::vector<std::string> file_names_in(const std::filesystem::path& dir);

// Quoted, with anything but printable ASCII written as \xNN: test names stay on one line.
std::string printable(std::string_view text);

// A file of `size` bytes that begins with `head` and is padded with shell comment lines, so that
// a "#!" head still runs as a script.
std::string padded_file(const std::string& head, std::size_t size);

}  // namespace tomiza::updater::testing
