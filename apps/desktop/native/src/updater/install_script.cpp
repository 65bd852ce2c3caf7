#include "updater/install_script.h"

#include <array>
#include <string>

#include "platform/update_platform.h"

namespace tomiza::updater {

std::string quote_for_powershell(std::string_view text) {
    // U+0027, then U+2018, U+2019, U+201A and U+201B in UTF-8.
    static constexpr std::array<std::string_view, 5> quotes{"'", "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9A",
                                                            "\xE2\x80\x9B"};
    std::string quoted;
    quoted.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        bool doubled = false;
        for (const auto quote : quotes) {
            if (text.substr(pos).starts_with(quote)) {
                quoted.append(quote).append(quote);
                pos += quote.size();
                doubled = true;
                break;
            }
        }
        if (!doubled) quoted.push_back(text[pos++]);
    }
    return quoted;
}

std::string build_install_script(unsigned long process_id, std::string_view installer_path,
                                 std::string_view executable_path) {
    std::string script = "for ($i=0; $i -lt 40; $i++) { if (-not (Get-Process -Id ";
    script += std::to_string(process_id);
    script += " -ErrorAction SilentlyContinue)) { break }; Start-Sleep -Milliseconds 75 }; Start-Process -FilePath '";
    script += quote_for_powershell(installer_path);
    script += "' -ArgumentList '/S' -Wait; Start-Sleep -Milliseconds 120; Start-Process -FilePath '";
    script += quote_for_powershell(executable_path);
    script += "'";
    return script;
}

std::string quote_for_posix_shell(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted.push_back(c);
        }
    }
    quoted += "'";
    return quoted;
}

std::string build_posix_install_script(unsigned long process_id, std::string_view installer_path,
                                       std::string_view executable_path) {
    // The installer's exit status is not looked at: the program starts again either way.
    std::string script = "i=0; while [ \"$i\" -lt 40 ]; do kill -0 ";
    script += std::to_string(process_id);
    script += " 2>/dev/null || break; sleep 0.075; i=$((i+1)); done; ";
    script += quote_for_posix_shell(installer_path);
    script += " /S; sleep 0.12; exec ";
    script += quote_for_posix_shell(executable_path);
    // The installer copy the script may have been handed stays with the installer: the program
    // started again must not keep it (and its memory) for its whole life.
    script += " " + std::to_string(platform::install_script_installer_descriptor) + "<&-";
    return script;
}

}  // namespace tomiza::updater
