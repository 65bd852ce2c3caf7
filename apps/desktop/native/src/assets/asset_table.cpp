/*
 * Looks keys up in the embedded asset table and the page-hash map through their perfect-hash
 * indexes, and builds a page's list of script hashes. A lookup computes one slot and then compares
 * the key stored there, so each hit or miss costs a single comparison.
 */
#include "assets/asset_table.h"

#include "assets/brotli_stream.h"

namespace tomiza::assets {
namespace {

template <typename Entries, typename KeyOf>
auto* find_in_index(const Entries& entries, const PerfectHashIndex& index, std::string_view key, KeyOf key_of) {
    using Pointer = decltype(&entries[0]);
    // An empty table or empty index answers null before any slot is picked.
    if (entries.empty() || index.pairs.empty()) return Pointer{nullptr};
    const auto slot = index_slot(key, index, static_cast<std::uint32_t>(entries.size()));
    const auto& candidate = entries[slot];
    const std::string_view stored = key_of(candidate);
    // A perfect hash sends a foreign key to some slot too; only the stored key tells.
    if (stored.size() != key.size() || stored != key) return Pointer{nullptr};
    return &candidate;
}

}  // namespace

const AssetEntry* find_asset(const AssetTable& table, std::string_view key) {
    return find_in_index(table.entries, table.index, key, [](const AssetEntry& e) { return e.key; });
}

std::optional<std::string> get_asset(const AssetTable& table, std::string_view key) {
    const AssetEntry* entry = find_asset(table, key);
    if (entry == nullptr) return std::nullopt;
    // A key that is found but whose stream does not decompress also answers nothing.
    return decompress_brotli(entry->compressed());
}

std::vector<std::string> asset_csp_hashes(const AssetProvider& provider, std::string_view key) {
    std::vector<std::string> hashes(provider.script_hashes.begin(), provider.script_hashes.end());
    const PageHashes* page = find_in_index(provider.page_hashes.pages, provider.page_hashes.index, key,
                                           [](const PageHashes& p) { return p.page; });
    // A key absent from the page-hash map gets only the shared hashes.
    if (page != nullptr) hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
    return hashes;
}

}  // namespace tomiza::assets
