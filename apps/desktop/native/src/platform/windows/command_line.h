#pragma once

#include <string>
#include <string_view>
#include <vector>

// Windows hands a child one command-line string, which the child splits again by the rules of
// CommandLineToArgvW. Joining by the exact inverse of those rules is what lets every argument
// arrive unchanged. Works on UTF-8 text: only ASCII characters take part in the quoting.
namespace tomiza::platform::windows {

// One argument as the splitting rules need it: left bare when it has no blank, tab, line break or
// quote and is not empty; otherwise in double quotes, with quotes escaped and the backslashes in
// front of a quote (or of the closing quote) doubled.
std::string quote_argument(std::string_view argument);

// The program name is split by simpler rules (up to the next quote or blank, no escapes), so it
// is only put in quotes when it holds a blank or a tab.
std::string quote_program(std::string_view program);

// The full command line: the program, then each argument, separated by single blanks.
std::string build_command_line(std::string_view program, const std::vector<std::string>& args);

}  // namespace tomiza::platform::windows
