// Prints figures of the embedded asset table: sizes against the reference figures, the cost of a
// lookup, and the cost of decompressing each script (the application script above all).
#include "assets/asset_serving.h"
#include "assets/embedded_assets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reference figures of the interface this table was first specified for.
constexpr std::size_t reference_entries = 107;
constexpr std::size_t reference_compressed = 1'686'489;
constexpr std::size_t reference_raw = 2'711'406;
constexpr std::size_t reference_script_compressed = 136'649;
constexpr std::size_t reference_script_raw = 601'183;

// Takes the vector by value, so sorting leaves the caller's order alone; for an even count it
// picks the upper middle, so 4 values give the third smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Body>
double nanoseconds_per_call(int calls, Body body) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) body(i);
    // Total wall time over the whole loop divided by the number of calls, so the loop and the
    // lambda's own cost are included in each figure.
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

// Matches keys such as "/assets/index-abc.js", the only ones for which the reference script sizes
// are printed.
bool is_application_script(std::string_view key) { return key.starts_with("/assets/index-") && key.ends_with(".js"); }

bool is_font(std::string_view key) { return key.ends_with(".woff2") || key.ends_with(".woff"); }

}  // namespace

int main() {
    using namespace tomiza::assets;
    const AssetTable& table = embedded_asset_provider().table;

    std::size_t compressed = 0;
    std::size_t raw = 0;
    std::size_t fonts = 0;
    std::vector<std::string> keys;
    // One pass gives both totals: entry.size is the stored, compressed size, and get_asset
    // decompresses the entry for its raw size. The result is dereferenced without a check, so
    // every key listed in the table must resolve.
    for (const auto& entry : table.entries) {
        compressed += entry.size;
        if (is_font(entry.key)) fonts += entry.size;
        raw += get_asset(table, entry.key)->size();
        keys.emplace_back(entry.key);
    }
    std::printf("asset table: %zu entries (reference %zu)\n", keys.size(), reference_entries);
    // The ratio is compressed over raw; for the reference figures, 1,686,489 / 2,711,406 comes to
    // about 0.622.
    std::printf("  compressed %zu bytes (reference %zu), raw %zu bytes (reference %zu), ratio %.3f (reference %.3f)\n",
                compressed, reference_compressed, raw, reference_raw, static_cast<double>(compressed) / static_cast<double>(raw),
                static_cast<double>(reference_compressed) / static_cast<double>(reference_raw));
    // The interface grows inside a fixed budget: today the fonts take nearly all of it.
    std::printf("  budget: %zu B Brotli (goal <= %zu B, %s); fonts %zu B = %.1f %%, everything else %zu B\n", compressed,
                reference_compressed, compressed <= reference_compressed ? "within" : "OVER", fonts,
                100.0 * static_cast<double>(fonts) / static_cast<double>(compressed), compressed - fonts);

    // Lookups: every key in turn, and keys that are not in the table (same cost: one hash, one compare).
    volatile std::size_t sink = 0;
    std::vector<double> hits;
    std::vector<double> misses;
    std::vector<std::string> absent;
    // Each absent key is a real key with "x" appended, so it is one byte longer than a real key
    // and not itself one of the keys.
    for (const auto& key : keys) absent.push_back(key + "x");
    // Hits and misses alternate inside each round, so a change in machine load falls on both
    // series alike.
    for (int round = 0; round < 15; ++round) {
        // Adding each result into the volatile sink keeps the lookups from being optimised away;
        // the call index taken modulo the key count cycles through every key in turn.
        hits.push_back(nanoseconds_per_call(200'000, [&](int i) { sink = sink + (find_asset(table, keys[static_cast<std::size_t>(i) % keys.size()]) != nullptr); }));
        misses.push_back(nanoseconds_per_call(200'000, [&](int i) { sink = sink + (find_asset(table, absent[static_cast<std::size_t>(i) % absent.size()]) != nullptr); }));
    }
    std::printf("lookup: %.1f ns per found key, %.1f ns per absent key (median of 15 rounds; goal <= 1000 ns)\n", median(hits),
                median(misses));
    std::printf("route fallback (\"/settings\" -> page): %.1f ns\n",
                nanoseconds_per_call(100'000, [&](int) { sink = sink + resolve_asset_key(table, "/settings").size(); }));

    for (const auto& entry : table.entries) {
        if (!entry.key.ends_with(".js")) continue;
        std::vector<double> times;
        std::size_t size = 0;
        for (int round = 0; round < 15; ++round) {
            const auto start = Clock::now();
            // Only the last round's size is kept, since every round decompresses the same entry.
            size = get_asset(table, entry.key)->size();
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        const bool application = is_application_script(entry.key);
        std::printf("decompress %s%s: %zu -> %zu bytes in %.0f us (median of 15)", std::string(entry.key).c_str(),
                    application ? " (application script)" : "", entry.size, size, median(times));
        if (application) std::printf("; reference %zu -> %zu", reference_script_compressed, reference_script_raw);
        std::printf("\n");
    }
    // Both branches return 0; reading sink here only keeps it in use.
    return sink == 0 ? 0 : 0;
}
