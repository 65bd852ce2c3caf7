/*
 * Gives the Windows-backend tests a few file and environment helpers: finding the test program's
 * folder and the recorder built beside it, making scratch folders that delete themselves,
 * overriding an environment variable for one scope, and copying the recorder into place. Recorded
 * runs are read back from "<stem>.jsonl" in a given folder, one JSON object per line.
 * wait_for_records polls that file until enough whole lines exist and then hands off to
 * read_records, which drops any unfinished last line before parsing.
 */
#include "wine_test_support.h"

#include <sstream>
#include <thread>

namespace tomiza::wine_test {

// GetModuleFileNameW returns the number of characters it copied, so the resize trims the unused
// part of the 32768-character buffer. If the call fails it returns 0, which leaves an empty path.
std::filesystem::path binary_dir() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    return std::filesystem::path(buffer).parent_path();
}

std::filesystem::path recorder_program() { return binary_dir() / L"argv_recorder.exe"; }

// The static counter is shared by every ScratchDir in the process, so two folders made with the
// same hint still get different names. The loop also skips names that already exist, such as
// folders left by an earlier process that had the same id.
ScratchDir::ScratchDir(const std::wstring& name_hint) {
    static unsigned counter = 0;
    const auto base = std::filesystem::temp_directory_path();
    do {
        m_path = base / (name_hint + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    } while (std::filesystem::exists(m_path));
    std::filesystem::create_directories(m_path);
}

// The error_code overload is used so a folder that cannot be removed does not make the destructor
// throw.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// GetEnvironmentVariableW returns 0 both for a missing variable and for an empty one, so the last
// error is cleared first and only ERROR_ENVVAR_NOT_FOUND counts as missing. An existing empty
// variable is therefore saved as an empty string and set back as empty, not removed.
ScopedEnv::ScopedEnv(const wchar_t* name, std::optional<std::wstring> value) : m_name(name) {
    std::wstring old(32768, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(name, old.data(), static_cast<DWORD>(old.size()));
    if (length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
        old.resize(length);
        m_old = old;
    }
    SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
}

// With no saved value, passing nullptr deletes the variable again, returning it to its missing
// state.
ScopedEnv::~ScopedEnv() { SetEnvironmentVariableW(m_name.c_str(), m_old ? m_old->c_str() : nullptr); }

void install_recorder(const std::filesystem::path& target) {
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(recorder_program(), target, std::filesystem::copy_options::overwrite_existing);
}

// Example: the text "{a}\n{b}\n{c" is cut after the second break, which gives two records. Blank
// lines are skipped, and a whole line that is not valid JSON makes parse throw.
std::vector<nlohmann::json> read_records(const std::filesystem::path& dir, const std::wstring& stem) {
    std::vector<nlohmann::json> records;
    std::string text = read_file(dir / (stem + L".jsonl"));
    // A line still being written has no line break yet and is left for later.
    const auto last_break = text.rfind('\n');
    text.resize(last_break == std::string::npos ? 0 : last_break + 1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty()) records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

// Blank lines count toward `count` here, although read_records skips them. Once the deadline
// passes, whatever is complete is returned, possibly fewer than `count` records, so callers must
// check the size. The file is read again every 50 ms.
std::vector<nlohmann::json> wait_for_records(const std::filesystem::path& dir, const std::wstring& stem,
                                             std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::string text = read_file(dir / (stem + L".jsonl"));
        // A line is only whole once its line break is written.
        std::size_t whole = 0;
        for (const char c : text) whole += c == '\n' ? 1 : 0;
        if (whole >= count || std::chrono::steady_clock::now() > deadline) return read_records(dir, stem);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace tomiza::wine_test
