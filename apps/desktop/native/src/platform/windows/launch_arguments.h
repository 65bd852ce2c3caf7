#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's own command line, for reading the invite link it was started with.
namespace tomiza::platform::windows {

// Splits a command line by the system's rules (CommandLineToArgvW), the program first. Arguments
// come out as UTF-8; one that is not valid UTF-16 keeps its unpaired surrogates in a form that is
// not valid UTF-8 either, so that it can never pass for an invite link.
std::vector<std::string> split_command_line(std::wstring_view command_line);

// This process's arguments, from GetCommandLineW.
std::vector<std::string> launch_arguments();

}  // namespace tomiza::platform::windows
