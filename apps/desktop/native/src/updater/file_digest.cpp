/*
 * Computes a file's SHA-256 with libsodium by streaming it through a fixed 64 KiB buffer, so
 * memory use does not grow with the installer's size. read_in_chunks is the shared reader, and it
 * is also used for the signature prehash.
 */
#include "updater/file_digest.h"

#include <fstream>
#include <vector>

#include <sodium.h>

namespace tomiza::updater {

bool read_in_chunks(std::istream& in, const std::function<void(const unsigned char* data, std::size_t size)>& consume) {
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = in.gcount();
        if (got > 0) consume(reinterpret_cast<const unsigned char*>(chunk.data()), static_cast<std::size_t>(got));
    }
    // Reaching the end sets eof and fail but not bad, so a complete read returns true, and the
    // short last chunk has already been passed on.
    return !in.bad();
}

std::optional<std::string> sha256_hex_of_file(const std::filesystem::path& file) {
    if (sodium_init() < 0) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    const bool read = read_in_chunks(in, [&state](const unsigned char* data, std::size_t size) {
        crypto_hash_sha256_update(&state, data, static_cast<unsigned long long>(size));
    });
    if (!read) return std::nullopt;
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

}  // namespace tomiza::updater
