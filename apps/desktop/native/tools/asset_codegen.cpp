/*
 * Generates the C++ source of the embedded asset table. generate_asset_source builds a perfect
 * hash over the packed keys and emits one key array and one stream array per slot, then an entries
 * array in the same slot order and the displacement pairs. It also collects CSP hash sources: one
 * per script file and, for each page, one per inline script, with a second perfect hash keyed by
 * page. cpp_string_literal turns arbitrary bytes into literals, and the generated code takes
 * lengths as sizeof minus one, so each literal must hold exactly the given bytes.
 */
#include "asset_codegen.h"

#include "assets/perfect_hash_builder.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tomiza::tools {
namespace {

// The asset table's index always has 22 displacement pairs and the page-hash map's one: the
// lookup takes g modulo the number of pairs, so the counts are part of the stored format.
constexpr std::size_t table_pair_count = 22;
constexpr std::size_t page_pair_count = 1;
// Input bytes per literal line. The literal is then continued as a new adjacent quoted piece,
// which the compiler joins, so the bytes are unchanged.
constexpr std::size_t literal_line_bytes = 96;

void write_pairs(std::ostringstream& out, const std::string& name, const assets::PerfectHashLayout& layout) {
    out << "constexpr DisplacementPair " << name << "[] = {\n";
    // Pairs are written in layout order, with a u suffix so the generated values are unsigned.
    for (const auto& pair : layout.pairs) out << "    {" << pair.d1 << "u, " << pair.d2 << "u},\n";
    out << "};\n";
}

std::string hash_key_literal(std::uint64_t key) {
    char text[32];
    // The key is zero-padded to 16 hex digits with ULL, so the full 64-bit value survives. "0x",
    // 16 digits, "ULL" and the terminator fit in 32.
    std::snprintf(text, sizeof text, "0x%016llxULL", static_cast<unsigned long long>(key));
    return text;
}

std::string string_view_list(const std::vector<std::string>& items) {
    std::string out;
    // The length is passed explicitly because a string may hold NUL bytes (written as \000), which
    // would cut short a view built from the pointer alone.
    for (const auto& item : items) out += "    std::string_view(" + cpp_string_literal(item) + ", " + std::to_string(item.size()) + "),\n";
    return out;
}

}  // namespace

std::string cpp_string_literal(const std::string& bytes) {
    std::string out = "\"";
    std::size_t on_line = 0;
    for (unsigned char c : bytes) {
        // The split counts input bytes, not output characters, so a line holds 96 bytes and up to
        // 384 characters when every byte is escaped.
        if (on_line == literal_line_bytes) {
            out += "\"\n    \"";
            on_line = 0;
        }
        // Every escape is three octal digits, so a digit after it can never extend it.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
            out.push_back(static_cast<char>(c));
        } else {
            char escape[5];
            // Byte 0x0A becomes \012. The buffer holds the backslash, three digits and the
            // terminator.
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
        ++on_line;
    }
    return out + "\"";
}

std::optional<std::string> generate_asset_source(const std::vector<BundleFile>& bundle,
                                                 const std::vector<PackedFile>& packed) {
    std::vector<std::string> keys;
    for (const auto& file : packed) keys.push_back(file.key);
    // Keys are taken in packed order, so each entry of slot_keys is an index into packed, as used
    // below.
    const auto table_layout = assets::build_perfect_hash(keys, table_pair_count);
    // Without a layout the whole generation yields nothing, and the caller reports it.
    if (!table_layout) return std::nullopt;

    std::vector<std::string> script_hashes;
    std::vector<std::string> page_keys;
    std::vector<std::vector<std::string>> page_inline_hashes;
    for (const auto& file : bundle) {
        // Script files are hashed whole. Pages instead contribute hashes of each of their inline
        // scripts.
        if (is_script_key(file.key)) script_hashes.push_back(csp_hash_source(file.content));
        if (is_page_key(file.key)) {
            page_keys.push_back(file.key);
            std::vector<std::string> hashes;
            for (const auto& script : inline_scripts(file.content)) hashes.push_back(csp_hash_source(script));
            // Sorting gives the emitted arrays a fixed order, whatever order the scripts appear
            // in.
            std::sort(hashes.begin(), hashes.end());
            page_inline_hashes.push_back(std::move(hashes));
        }
    }
    std::sort(script_hashes.begin(), script_hashes.end());
    std::optional<assets::PerfectHashLayout> page_layout;
    // The page map is built only when there is at least one page. Otherwise PageHashMap{} is
    // emitted in the provider.
    if (!page_keys.empty()) {
        page_layout = assets::build_perfect_hash(page_keys, page_pair_count);
        if (!page_layout) return std::nullopt;
    }

    std::ostringstream out;
    out << "// Made by the asset packer from the web build at every build; edits here are lost.\n"
           "#include \"assets/embedded_assets.h\"\n\n"
           "#include <string_view>\n\n"
           "namespace tomiza::assets {\nnamespace {\n\n";
    // Arrays are emitted in slot order, so entries[slot] lines up with the slot that the hash
    // gives for that key.
    for (std::size_t slot = 0; slot < table_layout->slot_keys.size(); ++slot) {
        const PackedFile& file = packed[table_layout->slot_keys[slot]];
        out << "// " << file.key.size() << "-byte key, " << file.raw_size << " bytes in " << file.stream.size()
            << " compressed\n";
        out << "constexpr char key_" << slot << "[] = " << cpp_string_literal(file.key) << ";\n";
        out << "constexpr char stream_" << slot << "[] =\n    " << cpp_string_literal(file.stream) << ";\n\n";
    }
    out << "constexpr AssetEntry entries[] = {\n";
    for (std::size_t slot = 0; slot < table_layout->slot_keys.size(); ++slot) {
        // sizeof minus 1 drops the literal's terminating NUL, giving the exact byte count even
        // when the bytes contain NULs.
        out << "    {std::string_view(key_" << slot << ", sizeof key_" << slot << " - 1), stream_" << slot
            << ", sizeof stream_" << slot << " - 1},\n";
    }
    out << "};\n";
    write_pairs(out, "table_pairs", *table_layout);

    // The array is written only when it is non-empty, because C++ rejects a zero-length array. The
    // provider then gets {} instead.
    if (!script_hashes.empty()) out << "constexpr std::string_view script_hashes[] = {\n" << string_view_list(script_hashes) << "};\n";
    if (page_layout) {
        for (std::size_t slot = 0; slot < page_layout->slot_keys.size(); ++slot) {
            // page_inline_hashes is indexed like page_keys, so the slot's key index picks that
            // page's list.
            const auto& hashes = page_inline_hashes[page_layout->slot_keys[slot]];
            // The same zero-length rule applies here: a page without inline scripts gets {} in the
            // pages array instead of a named array.
            if (!hashes.empty()) out << "constexpr std::string_view page_hashes_" << slot << "[] = {\n" << string_view_list(hashes) << "};\n";
        }
        out << "constexpr PageHashes pages[] = {\n";
        for (std::size_t slot = 0; slot < page_layout->slot_keys.size(); ++slot) {
            const std::size_t key_index = page_layout->slot_keys[slot];
            out << "    {std::string_view(" << cpp_string_literal(page_keys[key_index]) << ", "
                << page_keys[key_index].size() << "), ";
            if (page_inline_hashes[key_index].empty()) {
                out << "{}},\n";
            } else {
                out << "page_hashes_" << slot << "},\n";
            }
        }
        out << "};\n";
        write_pairs(out, "page_pairs", *page_layout);
    }

    // The provider bundles the table with its hash key and pairs, the script hashes or {}, and the
    // page map or an empty one.
    out << "\n}  // namespace\n\n"
           "const AssetProvider& embedded_asset_provider() {\n"
           "    static constexpr AssetProvider provider{\n"
        << "        AssetTable{entries, PerfectHashIndex{" << hash_key_literal(table_layout->hash_key) << ", table_pairs}},\n"
        << "        " << (script_hashes.empty() ? "{}" : "script_hashes") << ",\n"
        << "        " << (page_layout ? "PageHashMap{pages, PerfectHashIndex{" + hash_key_literal(page_layout->hash_key) + ", page_pairs}}" : "PageHashMap{}")
        << ",\n    };\n    return provider;\n}\n\n}  // namespace tomiza::assets\n";
    return out.str();
}

}  // namespace tomiza::tools
