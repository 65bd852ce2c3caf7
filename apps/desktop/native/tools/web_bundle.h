#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tomiza::tools {

// One file of the web build, read whole, keyed by its absolute path as the page asks for it.
struct BundleFile {
    std::string key;
    std::string content;
};

// Every regular file below the build folder, keys sorted; nothing when the folder cannot be read.
std::optional<std::vector<BundleFile>> read_web_bundle(const std::filesystem::path& root);

// One complete Brotli stream at quality 11 with a 22-bit window.
std::optional<std::string> brotli_compress(const std::string& content);

// "'sha256-" + Base64 of the content's SHA-256 digest + "'".
std::string csp_hash_source(const std::string& content);

// The bodies of the page's inline scripts (script elements without a src attribute).
std::vector<std::string> inline_scripts(const std::string& html);

bool is_script_key(const std::string& key);
bool is_page_key(const std::string& key);

}  // namespace tomiza::tools
