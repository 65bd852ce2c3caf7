/*
 * Turns request paths into keys of the embedded asset table and tells how to answer them. A path
 * is decoded, trimmed and tried in three forms before falling back to the page; the extension of
 * the chosen key, taken from its last segment only, picks the content type and marks pages.
 */
#include "assets/asset_serving.h"

#include <array>
#include <utility>

namespace tomiza::assets {
namespace {

constexpr std::string_view page_key = "/index.html";

// The value of one hex digit in either letter case, or -1, which percent_decode reads as no
// escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Text after the last dot, but only when that dot lies in the last segment: "/app.min.js" gives
// "js", "/v1.2/readme" gives nothing.
std::string_view extension_of(std::string_view key) {
    const auto slash = key.rfind('/');
    const auto dot = key.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return key.substr(dot + 1);
}

}  // namespace

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two more characters must follow before the end: "%4" and "%zz" are copied as they are,
        // while "%41" becomes "A" and both digits are skipped.
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string resolve_asset_key(const AssetTable& table, std::string_view encoded_path) {
    std::string path = percent_decode(encoded_path);
    // One trailing and one leading slash go: "/settings/" becomes "settings", and "/" or ""
    // becomes "index.html".
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) path = "index.html";

    const std::string key = "/" + path;
    // For "settings" the tries are "/settings", "/settings.html" and "/settings/index.html"; the
    // first one stored wins.
    for (std::string candidate : {key, key + ".html", key + "/index.html"}) {
        if (find_asset(table, candidate) != nullptr) return candidate;
    }
    return std::string(page_key);
}

std::string_view content_type_for(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"json", "application/json"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"ico", "image/x-icon"},
        {"webp", "image/webp"},
        {"txt", "text/plain; charset=utf-8"},
        {"wasm", "application/wasm"},
    }};
    const std::string_view extension = extension_of(key);
    for (const auto& [known, type] : types) {
        if (extension == known) return type;
    }
    return "application/octet-stream";
}

bool is_page_key(std::string_view key) { return extension_of(key) == "html"; }

}  // namespace tomiza::assets
