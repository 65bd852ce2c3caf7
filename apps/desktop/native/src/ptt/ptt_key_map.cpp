#include "ptt/ptt_key_map.h"

#include "base/unicode_text.h"

#include <array>
#include <optional>
#include <string>

namespace tomiza::ptt {
namespace {

// Every key name in the table is plain ASCII, so a name can only match when its upper-case form
// is ASCII throughout. Apart from ASCII itself, exactly these code points upper-case to ASCII under
// the full Unicode mappings (special casing included); any other character keeps the name
// unmatched whatever its upper-case form is, so it needs no mapping here.
struct AsciiUpperForm {
    char32_t code_point;
    std::string_view upper;
};
constexpr std::array<AsciiUpperForm, 10> non_ascii_with_ascii_upper{{
    {0x00DF, "SS"},   // sharp s
    {0x0131, "I"},    // dotless i
    {0x017F, "S"},    // long s
    {0xFB00, "FF"},   // ligatures ff, fi, fl, ffi, ffl, long st, st
    {0xFB01, "FI"},
    {0xFB02, "FL"},
    {0xFB03, "FFI"},
    {0xFB04, "FFL"},
    {0xFB05, "ST"},
    {0xFB06, "ST"},
}};

// The trimmed, upper-cased name when it is ASCII; nullopt when it cannot be a table key.
std::optional<std::string> normalise_key_name(std::string_view key_name) {
    // Malformed UTF-8 can never name a key.
    const auto decoded = text::decode_utf8(key_name);
    if (!decoded) return std::nullopt;

    std::string upper;
    for (const char32_t cp : text::trim_unicode_white_space(*decoded)) {
        if (cp < 0x80) {
            const char c = static_cast<char>(cp);
            upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            continue;
        }
        bool mapped = false;
        for (const auto& form : non_ascii_with_ascii_upper) {
            if (form.code_point == cp) {
                upper.append(form.upper);
                mapped = true;
                break;
            }
        }
        if (!mapped) return std::nullopt;
    }
    return upper;
}

struct NamedKey {
    std::string_view name;
    std::uint32_t code;
};
constexpr std::array<NamedKey, 22> named_keys{{
    {"F1", 112},        {"F2", 113},      {"F3", 114},      {"F4", 115},
    {"F5", 116},        {"F6", 117},      {"F7", 118},      {"F8", 119},
    {"ALT", 18},        {"MENU", 18},     {"RALT", 165},    {"RIGHTALT", 165},
    {"CTRL", 17},       {"CONTROL", 17},  {"SPACE", 32},    {"TILDE", 192},
    {"BACKQUOTE", 192}, {"MOUSE4", 5},    {"XBUTTON1", 5},  {"MOUSE5", 6},
    {"XBUTTON2", 6},    {"CAPSLOCK", 20},
}};

}  // namespace

std::uint32_t map_ptt_key(std::string_view key_name) {
    constexpr std::uint32_t fallback = 86;
    const auto name = normalise_key_name(key_name);
    if (!name) return fallback;
    if (name->size() == 1) {
        const char c = (*name)[0];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<std::uint32_t>(c);
    }
    for (const auto& key : named_keys) {
        if (key.name == *name) return key.code;
    }
    return fallback;
}

}  // namespace tomiza::ptt
