#include "platform/desktop_registration.h"

#include "platform/child_process.h"
#include "platform/linux/desktop_entry.h"
#include "base/unicode_text.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tomiza::platform {
namespace xdg {
namespace {

std::optional<std::filesystem::path> xdg_dir(const char* variable, const std::filesystem::path& under_home) {
    // Relative values are invalid by the base-directory rules and are ignored.
    if (const char* value = std::getenv(variable); value && *value == '/') return std::filesystem::path(value);
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / under_home;
    return std::nullopt;
}

// Writes through a temporary file and a rename, so a reader never sees half an entry.
bool write_entry(const std::filesystem::path& dir, std::string_view name, const std::string& content) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    const auto target = dir / name;
    auto temporary = target;
    temporary += ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> config_home() { return xdg_dir("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> data_home() { return xdg_dir("XDG_DATA_HOME", std::filesystem::path(".local") / "share"); }

std::string quote_exec_argument(std::string_view argument) {
    // Quotes only where the desktop entry rules ask for them: some launchers (xdg-open's generic
    // mode) do not take a quoted program path apart again and fail to start it.
    constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#`()";
    if (!argument.empty() && argument.find_first_of(reserved) == std::string_view::npos) {
        std::string out;
        for (const char c : argument) {
            // A lone percent sign would start a field code.
            out += c == '%' ? std::string("%%") : std::string(1, c);
        }
        return out;
    }
    std::string out = "\"";
    for (const char c : argument) {
        switch (c) {
            // Inside quotes these four are escaped with a backslash, and every backslash of the
            // value is escaped once more by the general string rule, hence two.
            case '"': out += "\\\\\""; break;
            case '`': out += "\\\\`"; break;
            case '$': out += "\\\\$"; break;
            case '\\': out += "\\\\\\\\"; break;
            case '%': out += "%%"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    out += '"';
    return out;
}

std::string path_text(const std::filesystem::path& path) {
    const std::string& raw = path.native();
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const auto sequence = text::read_utf8_sequence(raw, i);
        if (!sequence || !sequence->well_formed) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(raw, i, sequence->length);
            i += sequence->length;
        }
    }
    return out;
}

std::string autostart_entry(const std::filesystem::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tomiza\n"
           "Exec=" + quote_exec_argument(path_text(executable)) + "\n"
           "Terminal=false\n";
}

std::string invite_handler_entry(const std::filesystem::path& executable) {
    // %u stands for the one link, passed as a single argument; it must stay outside the quotes.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tomiza\n"
           "Exec=" + quote_exec_argument(path_text(executable)) + " %u\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" + std::string(invite_link_mime_type) + ";\n";
}

}  // namespace xdg

AutostartWrite add_autostart_entry(const std::filesystem::path& executable) {
    const auto config = xdg::config_home();
    if (config && xdg::write_entry(*config / "autostart", xdg::autostart_entry_name, xdg::autostart_entry(executable))) {
        return {AutostartWrite::Outcome::written, {}};
    }
    return {AutostartWrite::Outcome::refused, {}};
}

void remove_autostart_entry() {
    const auto config = xdg::config_home();
    if (!config) return;
    std::error_code ignored;
    std::filesystem::remove(*config / "autostart" / xdg::autostart_entry_name, ignored);
}

bool autostart_entry_exists() {
    const auto config = xdg::config_home();
    if (!config) return false;
    std::error_code ec;
    return std::filesystem::exists(*config / "autostart" / xdg::autostart_entry_name, ec);
}

void register_invite_link_handler(const std::filesystem::path& executable) {
    const auto data = xdg::data_home();
    const auto applications = data ? std::optional(*data / "applications") : std::nullopt;
    if (applications) {
        xdg::write_entry(*applications, xdg::invite_handler_entry_name, xdg::invite_handler_entry(executable));
    }
    run_and_wait({"xdg-mime",
                  {"default", std::string(xdg::invite_handler_entry_name), std::string(xdg::invite_link_mime_type)}});
    // Refreshes the desktop's cache of handlers in the background; nothing waits for it.
    if (applications) start_detached({"update-desktop-database", {applications->string()}});
}

}  // namespace tomiza::platform
