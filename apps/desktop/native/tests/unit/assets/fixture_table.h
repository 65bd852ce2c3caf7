/*
 * Builds an in-memory asset table for tests from a map of paths to contents. The map's sorted keys
 * go to `build_perfect_hash`, and each key's content is Brotli-compressed into the slot the layout
 * gives it. Entries point into streams this object owns, so the object must outlive any table it
 * returns. `replace_stream` swaps one stream to model damage, and `stream_of` reads a stream back.
 */
#pragma once

#include "assets/asset_table.h"
#include "assets/perfect_hash_builder.h"

#include <brotli/encode.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tomiza::assets::testing {

inline std::string compress(const std::string& content) {
    // The extra 16 bytes are slack beyond the encoder's bound; `size` goes in as the buffer
    // capacity and comes back as the bytes written, which is what the later `resize` keeps.
    std::string out(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
    std::size_t size = out.size();
    // Quality 11 with a window of 2^22 bytes, the same 22-bit window the embedded-table test
    // expects each stream to declare.
    if (!BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, content.size(),
                               reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data()))) {
        throw std::runtime_error("compression failed");
    }
    out.resize(size);
    return out;
}

// A table built the way the packer builds one, from files given in memory.
class FixtureTable {
public:
    explicit FixtureTable(const std::map<std::string, std::string>& files, std::size_t pair_count = 22) {
        std::vector<std::string> keys;
        for (const auto& [key, content] : files) keys.push_back(key);
        // `layout->slot_keys[s]` is the index in `keys` of the key stored in slot `s`; without a
        // layout, for example with no files, the constructor throws.
        auto layout = build_perfect_hash(keys, pair_count);
        if (!layout) throw std::runtime_error("no layout");
        m_pairs = layout->pairs;
        for (std::size_t key_index : layout->slot_keys) {
            m_keys.push_back(keys[key_index]);
            m_streams.push_back(compress(files.at(keys[key_index])));
        }
        // Entries are built only after every stream is in place: pushing into `m_streams` can
        // reallocate it and move the strings, which would leave earlier `data()` pointers
        // dangling.
        for (std::size_t i = 0; i < m_keys.size(); ++i) m_entries.push_back({m_keys[i], m_streams[i].data(), m_streams[i].size()});
        m_hash_key = layout->hash_key;
    }

    // The returned table's entry data pointers refer to this object's `m_streams`.
    AssetTable table() const { return AssetTable{m_entries, PerfectHashIndex{m_hash_key, m_pairs}}; }

    // Replaces the stored stream of a key, to model a damaged table.
    void replace_stream(const std::string& key, std::string stream) {
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i] != key) continue;
            m_streams[i] = std::move(stream);
            // Assigning a new string can free the old buffer, so the entry is rebuilt with the new
            // pointer and size; a key that is absent leaves everything unchanged.
            m_entries[i] = {m_keys[i], m_streams[i].data(), m_streams[i].size()};
        }
    }

    std::string stream_of(const std::string& key) const {
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i] == key) return m_streams[i];
        }
        // An unknown key gives an empty string, which a real Brotli stream never is.
        return {};
    }

private:
    std::vector<std::string> m_keys;
    std::vector<std::string> m_streams;
    std::vector<AssetEntry> m_entries;
    std::vector<DisplacementPair> m_pairs;
    std::uint64_t m_hash_key = 0;
};

}  // namespace tomiza::assets::testing
