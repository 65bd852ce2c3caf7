// Stands in for a system program (reg is real under Wine; curl, powershell and ie4uinit are not
// there) and writes down how it was called. Copied under the name of the program it replaces.
//
// Each run appends one JSON line to "<own name>.jsonl" in the folder that TOMIZA_RECORD_DIR names:
// {"args": [...], "exe": own path as the platform layer reports it}.
// As curl it also fills the file after "-o": with the file named by TOMIZA_CURL_SIGNATURE when the
// address's path ends in ".sig", else with the file named by TOMIZA_CURL_BODY.
// TOMIZA_STUB_EXIT_CODE sets the exit code (0 when unset); TOMIZA_STUB_LINGER_MS keeps it running
// that long after recording, so that it can be seen in the process list.
#include <windows.h>
#include <shellapi.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/windows/wide_text.h"

namespace {

using tomiza::platform::windows::from_wide;
using tomiza::platform::windows::to_wide;

std::wstring environment(const wchar_t* name) {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
    return length == 0 || length >= 32768 ? std::wstring() : std::wstring(buffer, length);
}

std::wstring own_stem() {
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    std::wstring path(buffer, length);
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) path.erase(0, slash + 1);
    const auto dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos) path.erase(dot);
    return path;
}

void append_line(const std::wstring& file, const std::string& line) {
    const HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(handle);
}

void act_as_curl(const std::vector<std::string>& args) {
    std::string output;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-o") output = args[i + 1];
    }
    if (output.empty() || args.empty()) return;
    const std::string& address = args.back();
    const std::string path = address.substr(0, address.find('?'));
    const bool wants_signature = path.size() >= 4 && path.compare(path.size() - 4, 4, ".sig") == 0;
    const std::wstring source = environment(wants_signature ? L"TOMIZA_CURL_SIGNATURE" : L"TOMIZA_CURL_BODY");
    if (!source.empty()) CopyFileW(source.c_str(), to_wide(output).c_str(), FALSE);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; argv != nullptr && i < count; ++i) args.push_back(from_wide(argv[i]));
    if (argv != nullptr) LocalFree(argv);

    const std::wstring stem = own_stem();
    if (stem == L"curl") act_as_curl(args);

    const auto exe = tomiza::platform::executable_path();
    nlohmann::json record{{"args", args}, {"exe", exe ? from_wide(exe->native()) : std::string()}};
    const std::wstring dir = environment(L"TOMIZA_RECORD_DIR");
    if (!dir.empty()) append_line(dir + L"\\" + stem + L".jsonl", record.dump() + "\n");

    const std::wstring linger = environment(L"TOMIZA_STUB_LINGER_MS");
    if (!linger.empty()) Sleep(static_cast<DWORD>(std::wcstoul(linger.c_str(), nullptr, 10)));

    const std::wstring code = environment(L"TOMIZA_STUB_EXIT_CODE");
    return code.empty() ? 0 : std::wcstol(code.c_str(), nullptr, 10);
}
