/*
 * Checks installers against minisign signatures with libsodium's Ed25519: the base64 key and the
 * four-line signature file are parsed into fixed fields, the signed message is either the file or
 * its BLAKE2b-512 hash, and a second signature binds the trusted comment. verify_release_installer
 * also requires that comment to name the expected version. The first failing step picks the
 * SignatureCheck that is returned.
 */
#include "updater/release_signature.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "updater/file_digest.h"
#include "updater/release_version.h"

namespace tomiza::updater {
namespace {

// Each blob is a 2-byte algorithm tag, an 8-byte key id, then the key or signature; with
// libsodium's 32-byte Ed25519 keys and 64-byte signatures, a public key blob is 42 bytes and a
// signature blob 74.
constexpr std::size_t key_id_bytes = 8;
constexpr std::size_t algorithm_bytes = 2;
constexpr std::size_t public_key_blob_bytes = algorithm_bytes + key_id_bytes + crypto_sign_PUBLICKEYBYTES;
constexpr std::size_t signature_blob_bytes = algorithm_bytes + key_id_bytes + crypto_sign_BYTES;
// A minisign signature file is four short lines; anything far larger is not one.
constexpr std::uintmax_t max_signature_file_bytes = 16 * 1024;

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

struct PublicKey {
    std::array<unsigned char, key_id_bytes> key_id{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct Signature {
    bool prehashed = false;
    std::array<unsigned char, key_id_bytes> key_id{};
    std::array<unsigned char, crypto_sign_BYTES> file_signature{};
    std::string trusted_comment;
    std::array<unsigned char, crypto_sign_BYTES> comment_signature{};
};

// A function-local static runs sodium_init once, thread-safely, and a failure is remembered, so
// later calls get the same answer without retrying.
bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view trim_ascii(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    return text;
}

// Decodes standard base64 that must yield exactly `expected` bytes.
std::optional<std::vector<unsigned char>> decode_base64(std::string_view text, std::size_t expected) {
    // One spare byte: text that decodes to more than expected either fails the call or yields
    // expected + 1 bytes, and both are refused.
    std::vector<unsigned char> bytes(expected + 1);
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer given, libsodium stops at the first invalid character without failing,
    // so the end check is what refuses trailing or embedded junk.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size() || length != expected) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::optional<PublicKey> parse_public_key(std::string_view text) {
    const auto bytes = decode_base64(trim_ascii(text), public_key_blob_bytes);
    // A key must carry the plain "Ed" tag; its 42 decoded bytes then split into 8 bytes of key id
    // and 32 of key.
    if (!bytes || std::memcmp(bytes->data(), "Ed", algorithm_bytes) != 0) return std::nullopt;
    PublicKey key;
    std::memcpy(key.key_id.data(), bytes->data() + algorithm_bytes, key_id_bytes);
    std::memcpy(key.key.data(), bytes->data() + algorithm_bytes + key_id_bytes, key.key.size());
    return key;
}

// Splits at LF and drops one CR per line: "a\r\nb\n" gives "a" and "b", a single trailing newline
// adds no empty line, and empty text gives none.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<Signature> parse_signature(std::string_view text) {
    auto lines = split_lines(text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Expected layout: untrusted comment, signature blob, trusted comment, then the signature over
    // the trusted comment; the untrusted comment is not used further.
    if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix)) {
        return std::nullopt;
    }
    const auto blob = decode_base64(lines[1], signature_blob_bytes);
    const auto comment_signature = decode_base64(lines[3], crypto_sign_BYTES);
    if (!blob || !comment_signature) return std::nullopt;

    Signature signature;
    // The tag picks the message: "ED" means the file's BLAKE2b hash was signed, "Ed" the file
    // itself. The comparison is case-sensitive, and any other tag is refused.
    if (std::memcmp(blob->data(), "ED", algorithm_bytes) == 0) {
        signature.prehashed = true;
    } else if (std::memcmp(blob->data(), "Ed", algorithm_bytes) != 0) {
        return std::nullopt;
    }
    std::memcpy(signature.key_id.data(), blob->data() + algorithm_bytes, key_id_bytes);
    std::memcpy(signature.file_signature.data(), blob->data() + algorithm_bytes + key_id_bytes, crypto_sign_BYTES);
    // Kept exactly as written after the prefix, without trimming, because these are the bytes the
    // comment signature covers.
    signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    std::memcpy(signature.comment_signature.data(), comment_signature->data(), crypto_sign_BYTES);
    return signature;
}

// What the file signature covers: the whole file, or its BLAKE2b-512 hash for prehashed ones.
std::optional<std::vector<unsigned char>> signed_message(const std::filesystem::path& file, bool prehashed) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    if (!prehashed) {
        // Whole-file signatures need the entire installer in memory, while the prehashed path
        // streams it in chunks.
        std::vector<unsigned char> content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return std::nullopt;
        return content;
    }
    crypto_generichash_state state;
    // No key and the 64-byte maximum output, which is the BLAKE2b-512 hash that a prehashed
    // signature covers.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    const bool read = read_in_chunks(in, [&state](const unsigned char* data, std::size_t size) {
        crypto_generichash_update(&state, data, static_cast<unsigned long long>(size));
    });
    if (!read) return std::nullopt;
    std::vector<unsigned char> hash(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

}  // namespace

bool is_release_key(std::string_view public_key) { return sodium_ready() && parse_public_key(public_key); }

namespace {

// The check itself; on success `trusted_comment` receives the signed comment.
SignatureCheck check_minisign_signature(const std::filesystem::path& file, std::string_view signature_text,
                                        std::string_view public_key, std::string* trusted_comment) {
    // The order decides the reported error: key problems come first, then the signature's form,
    // then the key id, all before the installer is opened.
    if (!sodium_ready()) return SignatureCheck::no_release_key;
    const auto key = parse_public_key(public_key);
    if (!key) return SignatureCheck::no_release_key;
    const auto signature = parse_signature(signature_text);
    if (!signature) return SignatureCheck::malformed_signature;
    if (signature->key_id != key->key_id) return SignatureCheck::other_key;

    const auto message = signed_message(file, signature->prehashed);
    if (!message) return SignatureCheck::unreadable_file;
    if (crypto_sign_verify_detached(signature->file_signature.data(), message->data(), message->size(),
                                    key->key.data()) != 0) {
        return SignatureCheck::forged;
    }

    // The trusted comment is signed together with the file signature, so neither can be swapped.
    std::vector<unsigned char> comment_message(signature->file_signature.begin(), signature->file_signature.end());
    comment_message.insert(comment_message.end(), signature->trusted_comment.begin(),
                           signature->trusted_comment.end());
    if (crypto_sign_verify_detached(signature->comment_signature.data(), comment_message.data(),
                                    comment_message.size(), key->key.data()) != 0) {
        return SignatureCheck::forged;
    }
    if (trusted_comment) *trusted_comment = signature->trusted_comment;
    return SignatureCheck::valid;
}

SignatureCheck check_installer_signature(const std::filesystem::path& installer, const std::filesystem::path& signature_file,
                                         std::string_view public_key, std::string* trusted_comment) {
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never loaded; a missing file
    // reports malformed_signature, not unreadable_file.
    const auto size = std::filesystem::file_size(signature_file, ec);
    if (ec || size > max_signature_file_bytes) return SignatureCheck::malformed_signature;
    std::ifstream in(signature_file, std::ios::binary);
    if (!in) return SignatureCheck::malformed_signature;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return check_minisign_signature(installer, text, public_key, trusted_comment);
}

}  // namespace

SignatureCheck verify_minisign_signature(const std::filesystem::path& file, std::string_view signature_text,
                                         std::string_view public_key) {
    return check_minisign_signature(file, signature_text, public_key, nullptr);
}

SignatureCheck verify_installer_signature(const std::filesystem::path& installer,
                                          const std::filesystem::path& signature_file,
                                          std::string_view public_key) {
    return check_installer_signature(installer, signature_file, public_key, nullptr);
}

bool trusted_comment_names_release(std::string_view trusted_comment, std::string_view version) {
    constexpr std::string_view product = "Tomiza ";
    if (!trusted_comment.starts_with(product)) return false;
    const auto named = trusted_comment.substr(product.size());
    // "Tomiza 1.4.0" with version "v1.4" matches, since both parse to 1, 4, 0. The prefix is
    // case-sensitive with one space, and the emptiness checks stop an empty name or version from
    // matching.
    return !named.empty() && !version.empty() && parse_version(named) == parse_version(version);
}

SignatureCheck verify_release_installer(const std::filesystem::path& installer,
                                        const std::filesystem::path& signature_file, std::string_view public_key,
                                        std::string_view version) {
    std::string trusted_comment;
    const auto check = check_installer_signature(installer, signature_file, public_key, &trusted_comment);
    // Failures of the signature itself pass through unchanged; only a valid signature can become
    // other_release.
    if (check != SignatureCheck::valid) return check;
    return trusted_comment_names_release(trusted_comment, version) ? SignatureCheck::valid : SignatureCheck::other_release;
}

}  // namespace tomiza::updater
