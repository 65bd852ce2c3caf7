/*
 * Reads the web build and derives what the asset table needs. read_web_bundle loads every regular
 * file, keyed by "/" plus its relative path, and brotli_compress packs each file's content.
 * csp_hash_source, fed by inline_scripts for pages, yields CSP hash sources. The HTML scanning
 * works on a lowercased copy whose offsets match the original, because lowering is byte for byte,
 * so script bodies are cut from the original text with their case intact. is_script_key and
 * is_page_key classify keys by suffix.
 */
#include "web_bundle.h"

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tomiza::tools {
namespace {

constexpr int brotli_quality = 11;
constexpr int brotli_window_bits = 22;

bool ends_with(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lower_copy(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// True when the attribute text of a start tag names a src attribute.
bool has_src_attribute(std::string_view attributes) {
    const std::string lowered = lower_copy(attributes);
    // Each "src" occurrence must stand as a whole word: preceded by the start or whitespace,
    // followed by the end, '=', whitespace or '/'. ` src="a.js"` matches, while `data-src=` and
    // `srcdoc=` do not.
    for (std::size_t at = lowered.find("src"); at != std::string::npos; at = lowered.find("src", at + 1)) {
        const bool starts = at == 0 || std::isspace(static_cast<unsigned char>(lowered[at - 1]));
        const std::size_t after = at + 3;
        const bool ends = after == lowered.size() || lowered[after] == '=' ||
                          std::isspace(static_cast<unsigned char>(lowered[after])) || lowered[after] == '/';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<BundleFile>> read_web_bundle(const std::filesystem::path& root) {
    std::error_code ec;
    std::vector<BundleFile> files;
    // The error_code forms stop the loop on any traversal error, and the check after the loop
    // turns that into nothing. A missing root fails the same way.
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream content;
        content << in.rdbuf();
        // generic_string uses '/' on every platform, so assets/app.js becomes the key
        // "/assets/app.js".
        const std::string relative = std::filesystem::relative(it->path(), root, ec).generic_string();
        if (ec) return std::nullopt;
        files.push_back({"/" + relative, content.str()});
    }
    if (ec) return std::nullopt;
    // Sorting by key makes the result independent of the order the folder is traversed in.
    std::sort(files.begin(), files.end(), [](const BundleFile& a, const BundleFile& b) { return a.key < b.key; });
    return files;
}

std::optional<std::string> brotli_compress(const std::string& content) {
    // The buffer is sized to Brotli's worst-case bound, so a single call has room for the whole
    // stream.
    std::string out(BrotliEncoderMaxCompressedSize(content.size()), '\0');
    // A zero bound is replaced with 16 bytes, so the encoder is never handed an empty buffer.
    if (out.empty()) out.resize(16);
    std::size_t out_size = out.size();
    const bool ok = BrotliEncoderCompress(brotli_quality, brotli_window_bits, BROTLI_MODE_GENERIC, content.size(),
                                          reinterpret_cast<const std::uint8_t*>(content.data()), &out_size,
                                          reinterpret_cast<std::uint8_t*>(out.data())) == BROTLI_TRUE;
    if (!ok) return std::nullopt;
    // The buffer is shrunk to the bytes the encoder actually wrote.
    out.resize(out_size);
    return out;
}

std::string csp_hash_source(const std::string& content) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    // The size macro includes the terminator; a 32-byte digest encodes to 44 characters.
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

std::vector<std::string> inline_scripts(const std::string& html) {
    const std::string lowered = lower_copy(html);
    std::vector<std::string> scripts;
    std::size_t at = 0;
    while ((at = lowered.find("<script", at)) != std::string::npos) {
        // 7 is the length of "<script". A following character other than '>' or whitespace, as in
        // "<scripts", means another tag name, so the search moves on.
        const std::size_t name_end = at + 7;
        if (name_end < lowered.size() && lowered[name_end] != '>' &&
            !std::isspace(static_cast<unsigned char>(lowered[name_end]))) {
            at = name_end;
            continue;
        }
        const std::size_t tag_end = lowered.find('>', name_end);
        // An unterminated start tag or a missing closing tag ends the scan, and later scripts are
        // not collected.
        if (tag_end == std::string::npos) break;
        const std::size_t close = lowered.find("</script", tag_end + 1);
        if (close == std::string::npos) break;
        if (!has_src_attribute(std::string_view(lowered).substr(name_end, tag_end - name_end))) {
            // The body is cut from the original html at the same offsets, which works because
            // lowering keeps the length.
            scripts.push_back(html.substr(tag_end + 1, close - tag_end - 1));
        }
        // The scan resumes at the closing tag, so the body just taken is not searched again.
        at = close;
    }
    return scripts;
}

// The suffix match is case-sensitive, so a key ending ".JS" is not treated as a script.
bool is_script_key(const std::string& key) { return ends_with(key, ".js") || ends_with(key, ".mjs"); }
bool is_page_key(const std::string& key) { return ends_with(key, ".html"); }

}  // namespace tomiza::tools
