/*
 * Joins a program and its arguments into one Windows command line: build_command_line quotes the
 * program by the simpler program-name rule and each argument by quote_argument, so the child's
 * splitter gives back each argument exactly as given.
 */
#include "platform/windows/command_line.h"

namespace tomiza::platform::windows {
namespace {

bool needs_quotes(std::string_view argument) {
    if (argument.empty()) return true;
    return argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

}  // namespace

std::string quote_argument(std::string_view argument) {
    if (!needs_quotes(argument)) return std::string(argument);
    std::string out;
    out.reserve(argument.size() + 2);
    out.push_back('"');
    // Backslashes are only counted until the next character shows whether they stand before a
    // quote; e.g. a\"b (a, backslash, quote, b) comes out as "a\\\"b".
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Backslashes before a quote are halved by the splitter, and one more escapes the quote.
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    // Backslashes before the closing quote would otherwise escape it.
    out.append(backslashes * 2, '\\');
    out.push_back('"');
    return out;
}

std::string quote_program(std::string_view program) {
    if (program.find_first_of(" \t") == std::string_view::npos && !program.empty()) {
        return std::string(program);
    }
    std::string out;
    out.reserve(program.size() + 2);
    out.push_back('"');
    out.append(program);
    out.push_back('"');
    return out;
}

std::string build_command_line(std::string_view program, const std::vector<std::string>& args) {
    std::string line = quote_program(program);
    for (const auto& arg : args) {
        line.push_back(' ');
        line.append(quote_argument(arg));
    }
    return line;
}

}  // namespace tomiza::platform::windows
