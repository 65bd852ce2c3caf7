/*
 * Tests the minisign check of release installers: verify_minisign_signature against signatures
 * made afresh by MinisignSigner and against fixed ones made with the minisign tool,
 * verify_installer_signature reading a signature file from disk, trusted_comment_names_release,
 * and is_release_key. The main parameterised test signs one padded file. It then applies the
 * case's edit to the signature text, optionally changes one bit of the file, picks a public key,
 * and expects a single SignatureCheck. Each case writes into its own TempDir, so cases share no
 * files. The helpers replace_line and line_of treat text as '\n'-separated lines numbered from 0,
 * the numbering the cases use for the four lines of a signature.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "minisign_signer.h"
#include "test_support.h"
#include "updater/release_signature.h"

namespace tomiza::updater {
namespace {

using testing::MinisignSigner;
using testing::TempDir;
using testing::write_file;

// Splits on '\n' and rejoins with '\n', so a trailing newline survives. For "a\nb\n", index 1 and
// "X", the pieces are "a", "X" and an empty last piece, giving "a\nX\n". An index past the last
// line changes nothing, and a '\r' before a newline stays part of its line.
std::string replace_line(const std::string& text, int index, const std::string& line) {
    std::string result;
    std::size_t start = 0;
    for (int i = 0; start <= text.size(); ++i) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result += i == index ? line : text.substr(start, end - start);
        // Stopping here, before a '\n' is appended, keeps the newline count unchanged; without it
        // the result would gain a newline after its last piece.
        if (end == text.size()) break;
        result += '\n';
        start = end + 1;
    }
    return result;
}

// Skips `index` newlines and returns the text up to the next one, without the newline; the index
// must name an existing line. substr clamps the length when the line is the last and has no
// newline.
std::string line_of(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// Flips one base64 character of a line, keeping it valid base64.
std::string flip_base64_line(const std::string& signature, int index) {
    auto line = line_of(signature, index);
    line[20] = line[20] == 'A' ? 'B' : 'A';
    return replace_line(signature, index, line);
}

// Which public key line the verifier gets: the signer's own, an empty string, text that is no key,
// a fresh signer's key, or a key with the signer's id but other key bytes. other_signer and
// impostor separate an id mismatch (other_key) from a bad signature under a matching id (forged).
enum class KeyUsed { signer, none, garbage, other_signer, impostor };

// One row of the table. prehashed picks minisign's prehashed or legacy signing, tamper_file
// changes the file after signing, edit_signature rewrites the finished signature text, and
// expected is the one result wanted.
struct SignatureCase {
    std::string name;
    bool prehashed;
    KeyUsed key;
    bool tamper_file;
    std::function<std::string(const std::string&)> edit_signature;
    SignatureCheck expected;
};

// Lets GoogleTest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

// The identity edit, for cases whose change lies in the key or the file.
const auto unchanged = [](const std::string& signature) { return signature; };

class VerifyMinisignTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(VerifyMinisignTest, AcceptsOnlyTheReleaseKeysUntouchedSignature) {
    const auto& param = GetParam();
    TempDir dir;
    const MinisignSigner signer;
    // The tampered index 3000 must lie inside this content, so it has to be longer than 3000
    // bytes.
    const std::string content = testing::padded_file("#!/bin/sh\necho installer\n", 5000);
    // Signing always uses the untouched content and this signer's key; the text is edited only
    // afterwards, so each failure comes from the change the case names.
    const auto signature = param.edit_signature(signer.sign(content, {.prehashed = param.prehashed}));

    auto signed_content = content;
    // XOR with 0x01 flips the lowest bit of one byte, a one-bit difference from what was signed.
    if (param.tamper_file) signed_content[3000] ^= 0x01;
    const auto file = dir.path() / "installer";
    write_file(file, signed_content);

    // Left empty for KeyUsed::none, the case of a build without a release key.
    std::string key;
    switch (param.key) {
        case KeyUsed::signer: key = signer.public_key_line(); break;
        case KeyUsed::none: break;
        case KeyUsed::garbage: key = "not a key"; break;
        case KeyUsed::other_signer: key = MinisignSigner().public_key_line(); break;
        // impostor_of keeps the id of `signer` but has its own key bytes, so the id comparison
        // passes and only the signature check can fail.
        case KeyUsed::impostor: key = MinisignSigner::impostor_of(signer).public_key_line(); break;
    }
    EXPECT_EQ(verify_minisign_signature(file, signature, key), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, VerifyMinisignTest,
    ::testing::Values(
        SignatureCase{"Prehashed", true, KeyUsed::signer, false, unchanged, SignatureCheck::valid},
        SignatureCase{"Legacy", false, KeyUsed::signer, false, unchanged, SignatureCheck::valid},
        SignatureCase{"WindowsLineEnds", true, KeyUsed::signer, false,
                      [](const std::string& s) {
                          std::string crlf;
                          // Each '\n' becomes "\r\n", the last one too, so every line the verifier
                          // splits carries a trailing '\r' that it must ignore to accept the
                          // signature.
                          for (const char c : s) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                          return crlf;
                      },
                      SignatureCheck::valid},
        SignatureCase{"NoKeyInTheBuild", true, KeyUsed::none, false, unchanged, SignatureCheck::no_release_key},
        SignatureCase{"KeyNotMinisign", true, KeyUsed::garbage, false, unchanged, SignatureCheck::no_release_key},
        SignatureCase{"SignedByAnotherKey", true, KeyUsed::other_signer, false, unchanged,
                      SignatureCheck::other_key},
        SignatureCase{"AnotherKeyWithTheSameId", true, KeyUsed::impostor, false, unchanged,
                      SignatureCheck::forged},
        SignatureCase{"TamperedFilePrehashed", true, KeyUsed::signer, true, unchanged, SignatureCheck::forged},
        SignatureCase{"TamperedFileLegacy", false, KeyUsed::signer, true, unchanged, SignatureCheck::forged},
        SignatureCase{"TrustedCommentChanged", true, KeyUsed::signer, false,
                      [](const std::string& s) { return replace_line(s, 2, "trusted comment: file:other.exe"); },
                      SignatureCheck::forged},
        SignatureCase{"CommentSignatureChanged", true, KeyUsed::signer, false,
                      [](const std::string& s) { return flip_base64_line(s, 3); }, SignatureCheck::forged},
        SignatureCase{"FileSignatureChanged", true, KeyUsed::signer, false,
                      [](const std::string& s) { return flip_base64_line(s, 1); }, SignatureCheck::forged},
        SignatureCase{"UnknownAlgorithm", true, KeyUsed::signer, false,
                      [](const std::string& s) {
                          auto line = line_of(s, 1);
                          line[1] = 'V';  // "RU..." ("ED") becomes "RV..."
                          return replace_line(s, 1, line);
                      },
                      SignatureCheck::malformed_signature},
        SignatureCase{"WithoutUntrustedCommentLine", true, KeyUsed::signer, false,
                      [](const std::string& s) { return s.substr(s.find('\n') + 1); },
                      SignatureCheck::malformed_signature},
        SignatureCase{"TrustedCommentPrefixMissing", true, KeyUsed::signer, false,
                      [](const std::string& s) { return replace_line(s, 2, "comment: x"); },
                      SignatureCheck::malformed_signature},
        SignatureCase{"ExtraLine", true, KeyUsed::signer, false,
                      [](const std::string& s) { return s + "more\n"; }, SignatureCheck::malformed_signature},
        SignatureCase{"TruncatedBase64", true, KeyUsed::signer, false,
                      [](const std::string& s) { return replace_line(s, 1, line_of(s, 1).substr(0, 40)); },
                      SignatureCheck::malformed_signature},
        SignatureCase{"Empty", true, KeyUsed::signer, false, [](const std::string&) { return std::string(); },
                      SignatureCheck::malformed_signature}));

// Made with Debian's minisign 0.11 (`minisign -G -W`, then `minisign -S` and `minisign -S -l`), so the
// format is checked against the real tool and not only against our own test signer.
constexpr const char* minisign_public_key = "RWQMN9bihwwopNFurpIqx9abtTJc/EFmtk2Fv1KtkZ5VQpbBbEo4skwP";
// The exact file content both fixed signatures were made over, final newline included.
constexpr const char* minisign_message = "tomiza release\n";
// Its trusted comment is not of the "Tomiza <version>" form, yet it verifies as valid, so
// verify_minisign_signature does not judge what the comment says.
constexpr const char* minisign_prehashed_signature =
    "untrusted comment: signature from minisign secret key\n"
    "RUQMN9bihwwopH4XdesDoVCimwaKhw4Mb+NaAzbNFm9FAz/2RqWRXRsVTqck3E+z8M4Jt4cKlrDBpcgSJVgrRGLaUaTS7br/Lg0=\n"
    "trusted comment: tomiza 0.3.1\n"
    "7ZFo+PrJ0UIlLA3jDULzux+uGN8duoVKNV0JJ7cI4CIF5/S8LIQOVNVn9Avacz9xZrJ7TfCfZaCgGG5uJsvZCQ==\n";
// The same content signed in legacy mode, where the file signature covers the content itself
// rather than a hash of it.
constexpr const char* minisign_legacy_signature =
    "untrusted comment: signature from minisign secret key\n"
    "RWQMN9bihwwopBAzhsH0BtGdIACXKdH+NfNXaxF1EcSzRyzBRjocAvivIEYS8BDzXbaGPW5ejbsyU7U0IdHIEAOLGjkCWGqrRQw=\n"
    "trusted comment: tomiza legacy\n"
    "cV3eQ34p13BIHLUD8r5OL9Xt2oqsl/X/izSp5JHhhMqm1e+1Zi5HiKtQsI7Q/1vuH7gitHpUT1jIdE7LY2fXBw==\n";

TEST(VerifyMinisign, AcceptsSignaturesMadeByTheMinisignTool) {
    TempDir dir;
    const auto file = dir.path() / "release";
    // The file must match minisign_message byte for byte.
    write_file(file, minisign_message);
    EXPECT_EQ(verify_minisign_signature(file, minisign_prehashed_signature, minisign_public_key),
              SignatureCheck::valid);
    EXPECT_EQ(verify_minisign_signature(file, minisign_legacy_signature, minisign_public_key),
              SignatureCheck::valid);
    // The public key line may arrive with the blanks of a copied file around it.
    EXPECT_EQ(verify_minisign_signature(file, minisign_legacy_signature, std::string(" ") + minisign_public_key + "\n"),
              SignatureCheck::valid);

    // One character added before the newline; the key and format are still right, so both modes
    // must report forged.
    write_file(file, "tomiza release!\n");
    EXPECT_EQ(verify_minisign_signature(file, minisign_prehashed_signature, minisign_public_key),
              SignatureCheck::forged);
    EXPECT_EQ(verify_minisign_signature(file, minisign_legacy_signature, minisign_public_key),
              SignatureCheck::forged);
}

TEST(VerifyInstallerSignature, ReadsTheSignatureFileWithinBounds) {
    TempDir dir;
    const MinisignSigner signer;
    const auto installer = dir.path() / "Tomiza-0.4.0-setup.exe";
    const auto signature = dir.path() / "Tomiza-0.4.0-setup.exe.sig";
    write_file(installer, "content");
    const auto key = signer.public_key_line();

    // The signature file has not been written yet, and a missing signature file is reported as
    // malformed_signature, not unreadable_file.
    EXPECT_EQ(verify_installer_signature(installer, signature, key), SignatureCheck::malformed_signature);
    write_file(signature, signer.sign("content"));
    EXPECT_EQ(verify_installer_signature(installer, signature, key), SignatureCheck::valid);
    // The same valid signature followed by 20000 newlines is refused, even though its first four
    // lines are sound.
    write_file(signature, signer.sign("content") + std::string(20000, '\n'));
    EXPECT_EQ(verify_installer_signature(installer, signature, key), SignatureCheck::malformed_signature);
    write_file(signature, signer.sign("content"));
    // The signature is valid again, so removing the installer leaves the unreadable file as the
    // only cause.
    std::filesystem::remove(installer);
    EXPECT_EQ(verify_installer_signature(installer, signature, key), SignatureCheck::unreadable_file);
}

// label becomes the test's name, so GoogleTest allows only letters, digits and underscores in it;
// names_it is the expected answer.
struct CommentCase {
    const char* label;
    const char* trusted_comment;
    const char* version;
    bool names_it;
};

class TrustedComment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(TrustedComment, NamesTheReleaseOnlyAsTomizaAndItsVersion) {
    EXPECT_EQ(trusted_comment_names_release(GetParam().trusted_comment, GetParam().version), GetParam().names_it);
}

// The comment must start with "Tomiza " in that capitalisation, followed by exactly the given
// version, optionally after a 'v'. An older or newer version, minisign's default timestamp
// comment, a lower-case name, or nothing after the name all fail. The empty version fails even
// against version 0.0.0.
INSTANTIATE_TEST_SUITE_P(
    Comments, TrustedComment,
    ::testing::Values(CommentCase{"same_version", "Tomiza 0.4.0", "0.4.0", true},
                      CommentCase{"written_with_v", "Tomiza v0.4.0", "0.4.0", true},
                      CommentCase{"older_release", "Tomiza 0.3.9", "0.4.0", false},
                      CommentCase{"newer_release", "Tomiza 0.4.1", "0.4.0", false},
                      CommentCase{"minisign_default", "timestamp:1700000000\tfile:Tomiza-0.4.0-setup.exe", "0.4.0", false},
                      CommentCase{"other_product", "tomiza 0.4.0", "0.4.0", false},
                      CommentCase{"no_version", "Tomiza ", "0.0.0", false}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(ReleaseKey, OnlyAMinisignPublicKeyCounts) {
    EXPECT_TRUE(is_release_key(minisign_public_key));
    EXPECT_TRUE(is_release_key(MinisignSigner().public_key_line()));
    // The empty string, the key a build without one passes on, is not a release key.
    EXPECT_FALSE(is_release_key(""));
    // The untrusted comment line of a public key file is not the key; only the base64 line counts.
    EXPECT_FALSE(is_release_key("untrusted comment: minisign public key A4280C87E2D6370C"));
    // A signature line has the right alphabet but the wrong length and algorithm.
    EXPECT_FALSE(is_release_key("RUQMN9bihwwopH4XdesDoVCimwaKhw4Mb+NaAzbNFm9FAz/2RqWRXRsVTqck3E+z8M4Jt4cKlrDBpcgSJVgrRGLaUaTS7br/Lg0="));
}

}  // namespace
}  // namespace tomiza::updater
