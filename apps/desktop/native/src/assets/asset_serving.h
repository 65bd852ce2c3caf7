#pragma once

#include "assets/asset_table.h"

#include <string>
#include <string_view>

namespace tomiza::assets {

// Decodes %XX escapes; a "%" that is not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);

// The table key that answers a request path (still percent-encoded, as it stands in the URL):
// the decoded path without one trailing "/", then with ".html", then with "/index.html", and at
// last the page itself, so every route of the interface loads the page.
std::string resolve_asset_key(const AssetTable& table, std::string_view encoded_path);

// The content type that an asset is answered with, chosen by the key's extension.
std::string_view content_type_for(std::string_view key);

// True for the keys that are pages and so carry the content security policy.
bool is_page_key(std::string_view key);

}  // namespace tomiza::assets
