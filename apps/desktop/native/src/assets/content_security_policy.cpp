/*
 * Builds a content security policy string and places it into a page as a meta tag. The policy
 * joins directives with "; " and appends the script hashes to script-src; the tag, with its
 * content attribute escaped, goes right after the first head start tag, or before the whole
 * document when there is none.
 */
#include "assets/content_security_policy.h"

#include <algorithm>
#include <cctype>

namespace tomiza::assets {
namespace {

// Escapes what could end the double-quoted content attribute or open a tag; single quotes, as in
// 'self', stay as they are.
std::string escape_attribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// The cast keeps std::tolower defined for bytes above 127 where char is signed.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The position just after the ">" of the first <head> start tag ("<head>" or "<head ...>"),
// ignoring letter case; npos when there is none.
std::size_t after_head_tag(std::string_view html) {
    constexpr std::string_view tag = "<head";
    for (std::size_t i = 0; i + tag.size() <= html.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < tag.size() && match; ++j) match = lower(html[i + j]) == tag[j];
        if (!match) continue;
        const std::size_t next = i + tag.size();
        // The next character must end the tag name, so "<header>" and "<heading" do not count, nor
        // does "<head" at the very end.
        if (next < html.size() && (html[next] == '>' || std::isspace(static_cast<unsigned char>(html[next])))) {
            const std::size_t close = html.find('>', next);
            return close == std::string_view::npos ? std::string_view::npos : close + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string content_security_policy(const std::vector<CspDirective>& directives,
                                    const std::vector<std::string>& script_hashes) {
    std::string policy;
    for (const auto& directive : directives) {
        if (!policy.empty()) policy += "; ";
        policy += directive.name;
        for (const auto& source : directive.sources) policy += " " + source;
        // Hashes go only into a directive named exactly "script-src": with default-src 'self',
        // script-src 'self' and hash h, the policy is "default-src 'self'; script-src 'self' h".
        if (directive.name == "script-src") {
            for (const auto& hash : script_hashes) policy += " " + hash;
        }
    }
    return policy;
}

std::string insert_csp_meta(std::string_view html, std::string_view policy) {
    const std::string meta =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + escape_attribute(policy) + "\">";
    const std::size_t at = after_head_tag(html);
    std::string out;
    out.reserve(html.size() + meta.size());
    if (at == std::string_view::npos) {
        out.append(meta).append(html);
    } else {
        out.append(html.substr(0, at)).append(meta).append(html.substr(at));
    }
    return out;
}

}  // namespace tomiza::assets
