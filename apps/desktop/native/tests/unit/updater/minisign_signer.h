#pragma once

#include <array>
#include <string>

#include <sodium.h>

namespace tomiza::updater::testing {

// A release key made afresh for a test, writing public keys and signatures in minisign's format.
class MinisignSigner {
public:
    MinisignSigner();
    // A different key that claims the same key id as `other`.
    static MinisignSigner impostor_of(const MinisignSigner& other);

    // The base64 line of the public key, as a build would be given it.
    std::string public_key_line() const;

    struct Options {
        bool prehashed = true;
        std::string trusted_comment = "timestamp:1700000000\tfile:Tomiza-setup.exe";
    };
    // A whole signature file for `content`.
    std::string sign(const std::string& content, const Options& options) const;
    std::string sign(const std::string& content) const { return sign(content, Options{}); }
    // The way releases are signed: the trusted comment names the release, "Tomiza <version>".
    std::string sign_release(const std::string& content, const std::string& version) const {
        return sign(content, Options{.trusted_comment = "Tomiza " + version});
    }

private:
    std::array<unsigned char, 8> m_key_id{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> m_public{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> m_secret{};
};

std::string base64(const unsigned char* bytes, std::size_t length);

// The SHA-256 of `content` as 64 lower-case hex digits, as a staged record names its installer.
std::string sha256_hex(const std::string& content);

}  // namespace tomiza::updater::testing
