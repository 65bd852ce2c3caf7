#pragma once

#include "web_bundle.h"

#include <optional>
#include <string>
#include <vector>

namespace tomiza::tools {

// A file of the web build with its compressed stream.
struct PackedFile {
    std::string key;
    std::size_t raw_size = 0;
    std::string stream;
};

// The C++ source that defines embedded_asset_provider(): the entries in slot order, the index,
// the sorted script hashes and the page-hash map. Nothing when no perfect hash could be built.
std::optional<std::string> generate_asset_source(const std::vector<BundleFile>& bundle,
                                                 const std::vector<PackedFile>& packed);

// A C++ string literal (split over lines) holding exactly these bytes.
std::string cpp_string_literal(const std::string& bytes);

}  // namespace tomiza::tools
