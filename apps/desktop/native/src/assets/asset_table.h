#pragma once

#include "assets/perfect_hash.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tomiza::assets {

// One embedded file: its absolute path as the page asks for it and one complete Brotli stream.
struct AssetEntry {
    std::string_view key;
    const char* data = nullptr;
    std::size_t size = 0;

    std::span<const std::uint8_t> compressed() const { return {reinterpret_cast<const std::uint8_t*>(data), size}; }
};

// Entries in the slot order of their perfect-hash index.
struct AssetTable {
    std::span<const AssetEntry> entries;
    PerfectHashIndex index;
};

// The hash sources of one page's inline scripts.
struct PageHashes {
    std::string_view page;
    std::span<const std::string_view> hashes;
};

struct PageHashMap {
    std::span<const PageHashes> pages;
    PerfectHashIndex index;
};

// Everything the build embeds for the web interface: the files, the script hashes for the
// content security policy (sorted by their text) and the page-hash map.
struct AssetProvider {
    AssetTable table;
    std::span<const std::string_view> script_hashes;
    PageHashMap page_hashes;
};

// The entry stored under exactly this key (byte for byte, case-sensitive), or null.
const AssetEntry* find_asset(const AssetTable& table, std::string_view key);

// The decompressed content of the key's entry, decompressed anew on every call; nothing when the
// table has no such key or its stream is damaged.
std::optional<std::string> get_asset(const AssetTable& table, std::string_view key);

// The script hashes followed by the page's own hashes from the page-hash map.
std::vector<std::string> asset_csp_hashes(const AssetProvider& provider, std::string_view key);

}  // namespace tomiza::assets
