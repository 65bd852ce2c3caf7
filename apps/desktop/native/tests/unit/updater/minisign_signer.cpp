/*
 * Produces minisign-format keys and signatures for updater tests, using libsodium. The constructor
 * makes an Ed25519 key pair and a random key id. public_key_line and sign encode these as base64
 * blobs that start with an algorithm tag and the key id, and sign also signs the trusted comment.
 * impostor_of gives a signer that shares another's key id but not its keys, and sha256_hex gives
 * the hex digest of content.
 */
#include "minisign_signer.h"

#include <stdexcept>
#include <vector>

namespace tomiza::updater::testing {

// sodium_base64_ENCODED_LEN counts a trailing NUL, so the string is cut at the first NUL: 3 bytes
// get 5 slots, trimmed to 4 characters.
std::string base64(const unsigned char* bytes, std::size_t length) {
    std::string text(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

MinisignSigner::MinisignSigner() {
    // sodium_init has to succeed before the libsodium calls below.
    if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
    crypto_sign_keypair(m_public.data(), m_secret.data());
    randombytes_buf(m_key_id.data(), m_key_id.size());
}

// The impostor has fresh keys under the other signer's id, so its signatures name the expected key
// but do not verify against that key's public half.
MinisignSigner MinisignSigner::impostor_of(const MinisignSigner& other) {
    MinisignSigner impostor;
    impostor.m_key_id = other.m_key_id;
    return impostor;
}

std::string MinisignSigner::public_key_line() const {
    // The public key blob is 'Ed', then the key id, then the public key.
    std::vector<unsigned char> blob{'E', 'd'};
    blob.insert(blob.end(), m_key_id.begin(), m_key_id.end());
    blob.insert(blob.end(), m_public.begin(), m_public.end());
    return base64(blob.data(), blob.size());
}

std::string MinisignSigner::sign(const std::string& content, const Options& options) const {
    std::vector<unsigned char> message(content.begin(), content.end());
    // Prehashed mode signs the 64-byte BLAKE2b hash of the content instead of the content itself.
    if (options.prehashed) {
        std::vector<unsigned char> hash(crypto_generichash_BYTES_MAX);
        crypto_generichash(hash.data(), hash.size(), message.data(), message.size(), nullptr, 0);
        message = hash;
    }
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), m_secret.data());

    // The tag 'ED' marks a prehashed signature, and 'Ed' a signature over the raw content.
    std::vector<unsigned char> blob{'E', options.prehashed ? static_cast<unsigned char>('D')
                                                           : static_cast<unsigned char>('d')};
    blob.insert(blob.end(), m_key_id.begin(), m_key_id.end());
    blob.insert(blob.end(), signature.begin(), signature.end());

    // The second signature covers the first signature followed by the comment text, so neither can
    // be swapped without breaking it.
    std::vector<unsigned char> comment_message(signature.begin(), signature.end());
    comment_message.insert(comment_message.end(), options.trusted_comment.begin(), options.trusted_comment.end());
    std::array<unsigned char, crypto_sign_BYTES> comment_signature{};
    crypto_sign_detached(comment_signature.data(), nullptr, comment_message.data(), comment_message.size(),
                         m_secret.data());

    // The result is four newline-ended lines: untrusted comment, signature blob, trusted comment
    // and comment signature.
    return "untrusted comment: signature from a test release key\n" + base64(blob.data(), blob.size()) +
           "\ntrusted comment: " + options.trusted_comment + "\n" +
           base64(comment_signature.data(), comment_signature.size()) + "\n";
}

std::string sha256_hex(const std::string& content) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    // Two hex digits per digest byte, plus the NUL that sodium_bin2hex writes, make 65 bytes.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace tomiza::updater::testing
