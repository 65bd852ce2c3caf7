#pragma once

#include <filesystem>
#include <string_view>

namespace tomiza::updater {

// The outcome of checking an installer against its detached signature. Only `valid` lets an
// installer be staged or started.
enum class SignatureCheck {
    valid,
    no_release_key,       // the trusted key is missing or not a minisign public key
    malformed_signature,  // the signature file is missing, too large or not in minisign form
    other_key,            // signed, but by a key other than the trusted one
    unreadable_file,      // the installer itself could not be read
    forged,               // the installer or the trusted comment does not match the signature
    other_release,        // soundly signed, but for another release than the one asked for
};

// The base64 line of the minisign public key this build trusts; empty when the build was made
// without one, in which case every update is refused.
std::string_view built_in_release_key();

// Whether the text is a minisign public key; without one no download is worth starting.
bool is_release_key(std::string_view public_key);

// Checks `file` against minisign signature text, for both of minisign's signature algorithms
// (the file itself, or its BLAKE2b-512 hash), including the signature over the trusted comment.
SignatureCheck verify_minisign_signature(const std::filesystem::path& file, std::string_view signature_text,
                                         std::string_view public_key);

// The same, with the signature read from a file next to the installer.
SignatureCheck verify_installer_signature(const std::filesystem::path& installer,
                                          const std::filesystem::path& signature_file,
                                          std::string_view public_key);

// Whether a signature's trusted comment names this release: "Tomiza <version>", the version
// compared as release versions are.
bool trusted_comment_names_release(std::string_view trusted_comment, std::string_view version);

// The installer check for one release: a valid signature whose trusted comment names `version`,
// so that the signature of another release (an older one, say) is never taken for this one.
SignatureCheck verify_release_installer(const std::filesystem::path& installer,
                                        const std::filesystem::path& signature_file, std::string_view public_key,
                                        std::string_view version);

}  // namespace tomiza::updater
