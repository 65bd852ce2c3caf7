/*
 * Splits a wide command line with CommandLineToArgvW and converts each argument with
 * utf16_to_wtf8; launch_arguments applies it to the process's own command line.
 */
#include "platform/windows/launch_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/text_encoding.h"

namespace tomiza::platform::windows {

std::vector<std::string> split_command_line(std::wstring_view command_line) {
    const std::wstring line(command_line);
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::string> arguments;
    // A failed split gives an empty list, without even the program name.
    if (argv == nullptr) return arguments;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view argument(argv[i]);
        arguments.push_back(
            utf16_to_wtf8(std::u16string_view(reinterpret_cast<const char16_t*>(argument.data()), argument.size())));
    }
    // Freed only after every argument is copied out, since the strings live in this array.
    LocalFree(argv);
    return arguments;
}

std::vector<std::string> launch_arguments() { return split_command_line(GetCommandLineW()); }

}  // namespace tomiza::platform::windows
