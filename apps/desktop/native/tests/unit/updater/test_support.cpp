/*
 * Test helpers for the updater unit tests: a temporary folder, an environment variable override, a
 * sorted folder listing, a quoting helper for test names and a builder of padded file contents.
 * TempDir and ScopedEnv make their change in the constructor and undo it in the destructor, so the
 * object's lifetime is how long the change lasts. Copying is deleted on both, so each undo runs
 * once.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tomiza::updater::testing {

TempDir::TempDir(const std::string& inner_name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tomiza-updater-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer from data(),
    // and afterwards the pattern holds the created folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    // With an inner name, path() is a subfolder of the created folder, but the destructor removes
    // m_root, so the whole tree goes.
    m_path = inner_name.empty() ? m_root : m_root / inner_name;
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Errors are swallowed through the error_code overload, so cleanup can never throw out of the
    // destructor.
    std::filesystem::remove_all(m_root, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : m_name(std::move(name)) {
    // An unset variable leaves m_old empty, so the destructor unsets it again rather than setting
    // it to an empty string.
    if (const char* old = std::getenv(m_name.c_str())) m_old = old;
    if (value) {
        setenv(m_name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_old) {
        setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

std::vector<std::string> file_names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form turns a missing folder into an empty loop instead of an exception, which
    // is how the result is empty then.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Backslash and quote are escaped as well, so the quoting stays unambiguous; "a" followed
        // by a newline gives "a\x0A".
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"') {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    return out + "\"";
}

std::string padded_file(const std::string& head, std::size_t size) {
    std::string content = head;
    while (content.size() < size) {
        const std::size_t left = size - content.size();
        // A comment line needs at least "#" and "\n", so a single leftover byte is written as a
        // bare newline. A head already at or over `size` is returned unchanged.
        if (left < 2) {
            content.append(left, '\n');
            break;
        }
        // Each line is "#", then line minus 2 x's, then "\n", exactly `line` bytes and at most
        // 100. With a 10-byte head and size 13, one 3-byte line "#x\n" is added.
        const std::size_t line = std::min<std::size_t>(left, 100);
        content += "#";
        content.append(line - 2, 'x');
        content += "\n";
    }
    return content;
}

}  // namespace tomiza::updater::testing
