#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Whole-file reads and writes in binary mode, so that no build's line-ending rules change what a
// test compares.
namespace tomiza::test_files {

// The file's bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes exactly `content`.
inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace tomiza::test_files
