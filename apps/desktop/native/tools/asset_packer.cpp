// Build-time tool: turns the web build output into the C++ source of the embedded asset table.
//   tomiza_asset_packer <web build folder> <generated .cpp> <summary .json>
#include "asset_codegen.h"
#include "web_bundle.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <fstream>
#include <iostream>

namespace {

// Returns false when the temporary file cannot be written or renamed. The rename replaces any
// existing file at path.
bool write_file(const std::filesystem::path& path, const std::string& content) {
    // Written beside and renamed, so an interrupted build never leaves half a source behind.
    const auto partial = std::filesystem::path(path.string() + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // The inner block closes the stream before the rename runs.
        if (!out.write(content.data(), static_cast<std::streamsize>(content.size()))) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    return !ec;
}

int fail(const std::string& message) {
    std::cerr << "tomiza_asset_packer: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tomiza::tools;
    // The three arguments are the web build folder, the generated source path and the summary
    // path.
    if (argc != 4) return fail("usage: tomiza_asset_packer <web build folder> <generated .cpp> <summary .json>");
    // libsodium must be initialised before csp_hash_source hashes scripts during generation.
    if (sodium_init() < 0) return fail("libsodium could not be initialised");

    const auto bundle = read_web_bundle(argv[1]);
    if (!bundle) return fail(std::string("cannot read the web build in ") + argv[1]);
    // The index page is detected by its bundle key, i.e. index.html at the root of the build
    // folder.
    const bool has_page = std::any_of(bundle->begin(), bundle->end(), [](const BundleFile& f) { return f.key == "/index.html"; });
    if (!has_page) return fail(std::string("the web build in ") + argv[1] + " has no index.html; run the web build first");

    std::vector<PackedFile> packed;
    nlohmann::json summary = nlohmann::json::array();
    for (const auto& file : *bundle) {
        auto stream = brotli_compress(file.content);
        if (!stream) return fail("cannot compress " + file.key);
        // One summary record per file, in the bundle's sorted key order, with raw and compressed
        // sizes.
        summary.push_back({{"key", file.key}, {"raw", file.content.size()}, {"compressed", stream->size()}});
        packed.push_back({file.key, file.content.size(), std::move(*stream)});
    }
    // packed is in the same order as the bundle, which the generator relies on to map slots back
    // to files.
    const auto source = generate_asset_source(*bundle, packed);
    if (!source) return fail("no perfect hash fits these keys");
    if (!write_file(argv[2], *source)) return fail(std::string("cannot write ") + argv[2]);
    // dump(1) indents with one space. The trailing newline ends the file cleanly.
    if (!write_file(argv[3], summary.dump(1) + "\n")) return fail(std::string("cannot write ") + argv[3]);
    return 0;
}
