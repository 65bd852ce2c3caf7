/*
 * Tests the staged-update store: where its updates folder is found from the environment, how
 * pending_update.json is written and read back, and which files a read removes. Each test points
 * LOCALAPPDATA at a fresh TempDir through StagedFolder or ScopedEnv. It writes a record by hand or
 * with write_pending_update_record, then calls read_pending_update or get_pending_update and
 * checks both the result and what remains on disk. A record that parses but is not newer than the
 * running version is deleted with its installer and signature, while a malformed one is left in
 * place. Such deletion may touch only entries inside the updates folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "test_support.h"
#include "updater/staged_update.h"

namespace tomiza::updater {
namespace {

using testing::file_names_in;
using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

// The search restarts after the inserted text, so a replacement that itself contains `from` is not
// replaced again.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// Any well-formed digest: reading a record never looks at the installer's content.
const std::string digest(64, 'a');
// A digest of the right length in capitals; a record carrying it must be refused, so only
// lower-case hex is accepted.
const std::string upper_digest(64, 'A');

// A data folder with a staged installer (and its signature) in its updates folder.
class StagedFolder {
public:
    // m_env points LOCALAPPDATA at the temporary folder for this object's lifetime; it can read
    // m_dir here because m_dir is declared, and so built, first.
    StagedFolder() : m_env("LOCALAPPDATA", m_dir.path().string()) {
        std::filesystem::create_directories(updates());
        write_file(installer(), "installer");
        // The ".sig" beside the installer lets tests check that a stale record's removal takes the
        // signature too.
        write_file(installer().string() + ".sig", "signature");
    }
    std::filesystem::path updates() const { return m_dir.path() / "Tomiza" / "updates"; }
    std::filesystem::path record() const { return updates() / "pending_update.json"; }
    std::filesystem::path installer() const { return updates() / "Tomiza-0.4.0-setup.exe"; }

private:
    // Declared before m_env: members are destroyed in reverse, so LOCALAPPDATA is restored before
    // the folder it named is deleted.
    TempDir m_dir;
    ScopedEnv m_env;
};

// files_removed says whether the record, installer and signature must all be gone afterwards;
// expected keeps @INSTALLER@ in installer_path for the test to fill in.
struct ReadCase {
    std::string name;
    // "@INSTALLER@" stands for the staged installer's path, "@MISSING@" for a path with nothing there.
    std::string content;
    std::optional<StagedUpdateMeta> expected;
    bool files_removed;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadPendingUpdateTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPendingUpdateTest, AcceptsOnlyASoundNewerRecord) {
    const auto& param = GetParam();
    StagedFolder folder;
    // A path in the updates folder with nothing at it, substituted for @MISSING@.
    const auto missing = folder.updates() / "Tomiza-9.9.9-setup.exe";
    std::string content = replace_all(param.content, "@INSTALLER@", folder.installer().string());
    content = replace_all(replace_all(content, "@MISSING@", missing.string()), "@SHA_UPPER@", upper_digest);
    write_file(folder.record(), replace_all(content, "@SHA@", digest));

    auto expected = param.expected;
    if (expected) {
        // The expected path needs the same substitution, since each test has its own folder.
        expected->installer_path = replace_all(expected->installer_path, "@INSTALLER@", folder.installer().string());
    }
    EXPECT_EQ(read_pending_update(), expected);

    // A stale record goes together with its installer; anything unreadable is left for a later try.
    const bool kept = !param.files_removed;
    // All three files share one expectation: they stay together or go together.
    EXPECT_EQ(std::filesystem::exists(folder.record()), kept);
    EXPECT_EQ(std::filesystem::exists(folder.installer()), kept);
    EXPECT_EQ(std::filesystem::exists(folder.installer().string() + ".sig"), kept);
}

// The meta most accepted cases expect; its fourth field, written as install_failed, stays false.
const StagedUpdateMeta staged{"0.4.0", "@INSTALLER@", "Yeni sürüm"};

// A record is an object with the four keys in any order, or an array of exactly four strings in
// field order. The digest must be 64 lower-case hex digits and the announcement a string, possibly
// empty. Duplicate keys, trailing text, a byte order mark or invalid UTF-8 make a record
// unreadable, while unknown keys are skipped. install_started true on a newer version reads back
// with install_failed set. Only readable records that are not newer, including "latest", which
// parses to 0.0.0, have their files removed.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadPendingUpdateTest,
    ::testing::Values(
        ReadCase{"Object", R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":"Yeni sürüm","installer_sha256":"@SHA@"})",
                 staged, false},
        ReadCase{"KeysInAnyOrder",
                 R"({"installer_sha256":"@SHA@","announcement":"Yeni s\u00fcr\u00fcm","installer_path":"@INSTALLER@","version":"0.4.0"})",
                 staged, false},
        ReadCase{"WhiteSpaceAround",
                 " \t\r\n{ \"version\" : \"0.4.0\",\n\"installer_path\":\"@INSTALLER@\",\"announcement\":\"Yeni sürüm\",\"installer_sha256\":\"@SHA@\"}\r\n",
                 staged, false},
        ReadCase{"ExtraKeySkipped",
                 R"({"version":"0.4.0","channel":{"a":[1,null]},"installer_path":"@INSTALLER@","announcement":"Yeni sürüm","installer_sha256":"@SHA@"})",
                 staged, false},
        // Still newer after its install was started: the old version came back, the install failed.
        ReadCase{"InstallStarted",
                 R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":"Yeni sürüm","installer_sha256":"@SHA@","install_started":true})",
                 StagedUpdateMeta{"0.4.0", "@INSTALLER@", "Yeni sürüm", true}, false},
        ReadCase{"InstallNotStarted",
                 R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":"Yeni sürüm","installer_sha256":"@SHA@","install_started":false})",
                 staged, false},
        ReadCase{"InstallStartedNotABoolean",
                 R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":"Yeni sürüm","installer_sha256":"@SHA@","install_started":"yes"})",
                 std::nullopt, false},
        ReadCase{"InstallStartedOfTheRunningVersion",
                 R"({"version":"0.3.0","installer_path":"@INSTALLER@","announcement":"","installer_sha256":"@SHA@","install_started":true})",
                 std::nullopt, true},
        ReadCase{"ArrayInFieldOrder", R"(["0.4.0","@INSTALLER@","Yeni sürüm","@SHA@"])", staged, false},
        ReadCase{"EmptyAnnouncement", R"(["0.4.0","@INSTALLER@","","@SHA@"])",
                 StagedUpdateMeta{"0.4.0", "@INSTALLER@", ""}, false},
        ReadCase{"ArrayWithFifthElement", R"(["0.4.0","@INSTALLER@","Yeni sürüm","@SHA@","x"])", std::nullopt, false},
        // Without the digest of the checked installer nothing could be installed: not a record of ours.
        ReadCase{"WithoutDigest", R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":""})", std::nullopt,
                 false},
        ReadCase{"DigestInCapitals", R"(["0.4.0","@INSTALLER@","","@SHA_UPPER@"])", std::nullopt, false},
        ReadCase{"DigestTooShort", R"(["0.4.0","@INSTALLER@","","abc123"])", std::nullopt, false},
        ReadCase{"ArrayOfTwo", R"(["0.4.0","@INSTALLER@"])", std::nullopt, false},
        ReadCase{"NullAnnouncement", R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":null,"installer_sha256":"@SHA@"})",
                 std::nullopt, false},
        ReadCase{"NumberVersion", R"({"version":4,"installer_path":"@INSTALLER@","announcement":"","installer_sha256":"@SHA@"})",
                 std::nullopt, false},
        ReadCase{"MissingKey", R"({"version":"0.4.0","installer_path":"@INSTALLER@"})", std::nullopt, false},
        ReadCase{"DuplicateKey",
                 R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":"a","installer_sha256":"@SHA@","version":"0.5.0"})",
                 std::nullopt, false},
        ReadCase{"TextAfterValue",
                 R"({"version":"0.4.0","installer_path":"@INSTALLER@","announcement":"","installer_sha256":"@SHA@"} x)", std::nullopt,
                 false},
        ReadCase{"TwoValues", R"(["0.4.0","@INSTALLER@",""]["0.4.0","@INSTALLER@","","@SHA@"])", std::nullopt, false},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBF[\"0.4.0\",\"@INSTALLER@\",\"\",\"@SHA@\"]", std::nullopt, false},
        ReadCase{"NotUtf8", "[\"0.4.0\",\"@INSTALLER@\",\"\xFF\",\"@SHA@\"]", std::nullopt, false},
        ReadCase{"HalfWritten", R"({"version":"0.4.0","installer_pa)", std::nullopt, false},
        ReadCase{"Empty", "", std::nullopt, false},
        ReadCase{"Null", "null", std::nullopt, false},
        ReadCase{"SameVersionAsRunning", R"(["0.3.0","@INSTALLER@","","@SHA@"])", std::nullopt, true},
        ReadCase{"OlderVersion", R"(["v0.2.9","@INSTALLER@","","@SHA@"])", std::nullopt, true},
        ReadCase{"UnreadableVersion", R"(["latest","@INSTALLER@","","@SHA@"])", std::nullopt, true}));

TEST(ReadPendingUpdate, RecordWhoseInstallerIsGoneIsRemoved) {
    StagedFolder folder;
    // With the installer gone, the record points at nothing although its version is newer; the
    // read drops the record and the signature beside the installer path.
    std::filesystem::remove(folder.installer());
    write_file(folder.record(), write_pending_update_record({{"0.4.0", folder.installer().string(), ""}, digest}));

    EXPECT_EQ(read_pending_update(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.record()));
    EXPECT_FALSE(std::filesystem::exists(folder.installer().string() + ".sig"));
}

TEST(ReadPendingUpdate, AFolderAtTheInstallerPathCountsAsPresent) {
    StagedFolder folder;
    const auto as_folder = folder.updates() / "unpacked";
    std::filesystem::create_directories(as_folder);
    // The record names a directory: what counts is that something exists there, not that it is a
    // regular file, so the record comes back unchanged.
    const StagedUpdateMeta record{"0.4.0", as_folder.string(), ""};
    write_file(folder.record(), write_pending_update_record({record, digest}));

    EXPECT_EQ(read_pending_update(), record);
}

// A stale record is thrown away with its installer, but a record is only text that anyone may
// edit: whatever path it names, the updater deletes nothing outside its own updates folder.
struct ForeignPathCase {
    std::string name;
    // Builds the installer path the record names, from the updates folder and a folder outside.
    std::function<std::filesystem::path(const std::filesystem::path& updates, const std::filesystem::path& outside)> named;
    // Whether the named entry itself lies in the updates folder (a link there) and so may go.
    bool entry_removed;
};

void PrintTo(const ForeignPathCase& c, std::ostream* os) { *os << c.name; }

class StaleRecordNamingForeignFileTest : public ::testing::TestWithParam<ForeignPathCase> {};

TEST_P(StaleRecordNamingForeignFileTest, DeletesOnlyInsideTheUpdatesFolder) {
    StagedFolder folder;
    TempDir outside_root;
    const auto outside = outside_root.path();
    // Files a careless delete could reach: one outside the data folder with a ".sig" neighbour,
    // and one in the data folder beside the updates folder.
    write_file(outside / "belge.exe", "the user's own file");
    write_file(outside / "belge.exe.sig", "and its neighbour");
    const auto data_file = folder.updates().parent_path() / "autostart_initialized.flag";
    write_file(data_file, "1");

    // Some cases create links while building the path, so it is built here, after the updates
    // folder exists.
    const auto named = GetParam().named(folder.updates(), outside);
    // Not newer than the running version: stale, so the read throws the record away.
    write_file(folder.record(), write_pending_update_record({{"0.3.0", named.string(), ""}, digest}));

    EXPECT_EQ(read_pending_update(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.record()));
    EXPECT_EQ(read_file(outside / "belge.exe"), "the user's own file");
    EXPECT_EQ(read_file(outside / "belge.exe.sig"), "and its neighbour");
    EXPECT_EQ(read_file(data_file), "1");
    // symlink_status looks at the entry itself, so a link counts as present whatever its target;
    // the target's survival is checked above.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(named)), !GetParam().entry_removed);
    // The staged installer of another version is not the record's business either.
    EXPECT_TRUE(std::filesystem::exists(folder.installer()));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StaleRecordNamingForeignFileTest,
    ::testing::Values(
        ForeignPathCase{"FileElsewhere", [](const auto&, const auto& outside) { return outside / "belge.exe"; }, false},
        ForeignPathCase{"DotDotOutOfTheFolder",
                        [](const auto& updates, const auto& outside) {
                            auto path = updates;
                            // One ".." per component of the updates path, root included, climbs
                            // lexically back to the root. For "/t/a/Tomiza/updates" that is five.
                            // Appending the outside folder's relative path then names the outside
                            // file by a route that starts inside the updates folder.
                            for (auto part = updates.begin(); part != updates.end(); ++part) path /= "..";
                            return path / outside.relative_path() / "belge.exe";
                        },
                        false},
        ForeignPathCase{"DataFolderBesideTheUpdatesFolder",
                        [](const auto& updates, const auto&) { return updates / ".." / "autostart_initialized.flag"; },
                        false},
        ForeignPathCase{"ThroughALinkedFolderInside",
                        [](const auto& updates, const auto& outside) {
                            // A directory link inside the updates folder that leads outside: the
                            // path starts inside, but the file it reaches lies outside and must
                            // stay.
                            std::filesystem::create_directory_symlink(outside, updates / "baglanti");
                            return updates / "baglanti" / "belge.exe";
                        },
                        false},
        // A link in the folder is the folder's own entry: the link goes, what it points at stays.
        ForeignPathCase{"LinkInsideToAFileElsewhere",
                        [](const auto& updates, const auto& outside) {
                            // A file link named like another version's installer and pointing at
                            // the outside file.
                            std::filesystem::create_symlink(outside / "belge.exe", updates / "Tomiza-0.3.0-setup.exe");
                            return updates / "Tomiza-0.3.0-setup.exe";
                        },
                        true},
        ForeignPathCase{"TheFolderItself", [](const auto& updates, const auto&) { return updates / "."; }, false}));

TEST(UpdatesDir, WithoutAnyDataFolderNothingIsReadOrCreated) {
    TempDir cwd;
    const auto old_cwd = std::filesystem::current_path();
    // The working folder moves into a temporary one, so the test can later check that no relative
    // folder was created there.
    std::filesystem::current_path(cwd.path());
    {
        // With LOCALAPPDATA, XDG_DATA_HOME and HOME all unset, no data folder can be derived, and
        // each lookup must return nullopt.
        ScopedEnv local("LOCALAPPDATA", std::nullopt);
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv home("HOME", std::nullopt);
        EXPECT_EQ(updates_dir(), std::nullopt);
        EXPECT_EQ(pending_update_path(), std::nullopt);
        EXPECT_EQ(get_pending_update(), std::nullopt);
    }
    // Restored before listing the temporary folder, and before its TempDir is destroyed at the end
    // of the test.
    std::filesystem::current_path(old_cwd);
    EXPECT_TRUE(file_names_in(cwd.path()).empty());
}

TEST(UpdatesDir, AnEmptyLocalAppDataMeansTheCurrentFolder) {
    TempDir cwd;
    const auto old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    std::optional<std::filesystem::path> dir;
    std::optional<StagedUpdateMeta> read_back;
    const StagedUpdateMeta record{"0.5.0", "Tomiza/updates/Tomiza-0.5.0-setup.exe", "Duyuru"};
    {
        // Set but empty differs from unset: it yields the relative path Tomiza/updates, resolved
        // against the working folder.
        ScopedEnv local("LOCALAPPDATA", "");
        dir = updates_dir();
        write_file("Tomiza/updates/Tomiza-0.5.0-setup.exe", "installer");
        // The record and the installer path it names are relative too, and the read accepts them
        // from the same working folder.
        write_file("Tomiza/updates/pending_update.json", write_pending_update_record({record, digest}));
        read_back = get_pending_update();
    }
    std::filesystem::current_path(old_cwd);
    EXPECT_EQ(dir, std::filesystem::path("Tomiza/updates"));
    EXPECT_TRUE(std::filesystem::is_directory(cwd.path() / "Tomiza" / "updates"));
    EXPECT_EQ(read_back, record);
}

TEST(UpdatesDir, IsCreatedAndNotCached) {
    TempDir first;
    TempDir second;
    std::optional<std::filesystem::path> first_dir;
    {
        ScopedEnv local("LOCALAPPDATA", first.path().string());
        // updates_dir creates the folder as it returns it; this ScopedEnv restores LOCALAPPDATA
        // when the block ends.
        first_dir = updates_dir();
    }
    ScopedEnv local("LOCALAPPDATA", second.path().string());
    EXPECT_EQ(first_dir, first.path() / "Tomiza" / "updates");
    EXPECT_TRUE(std::filesystem::is_directory(*first_dir));
    // After LOCALAPPDATA changes, the path follows the new value, so nothing from the first call
    // was kept.
    EXPECT_EQ(pending_update_path(), second.path() / "Tomiza" / "updates" / "pending_update.json");
}

// meta is written, and json is the exact text write_staged_update_meta must produce for it.
struct WriteCase {
    StagedUpdateMeta meta;
    std::string json;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << testing::printable(c.meta.version); }

class WriteStagedUpdateMetaTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteStagedUpdateMetaTest, IsCompactInFieldOrderAndReadsBack) {
    const auto& [meta, json] = GetParam();
    // An exact comparison: keys in field order, no spaces, and install_failed written only when
    // true.
    EXPECT_EQ(write_staged_update_meta(meta), json);

    StagedFolder folder;
    auto on_disk = meta;
    // The record must name the real staged installer, or the read would drop it as a record whose
    // installer is gone.
    on_disk.installer_path = folder.installer().string();
    // A record written as started reads back, by a program still older than it, as failed.
    const PendingUpdateRecord written{on_disk, digest, meta.install_failed};
    write_file(folder.record(), write_pending_update_record(written));
    // The whole record, meta, digest and flag, must come back equal.
    EXPECT_EQ(read_pending_update_record(), written);
}

INSTANTIATE_TEST_SUITE_P(
    Escaping, WriteStagedUpdateMetaTest,
    ::testing::Values(
        WriteCase{{"0.4.0", "/x/Tomiza-0.4.0-setup.exe", ""},
                  R"({"version":"0.4.0","installer_path":"/x/Tomiza-0.4.0-setup.exe","announcement":""})"},
        WriteCase{{"0.4.0/..\\x", "C:\\Users\\Ayşe\\Tomiza-0.4.0..x-setup.exe", "\"Büyük\" güncelleme\n\t\x01"},
                  "{\"version\":\"0.4.0/..\\\\x\",\"installer_path\":\"C:\\\\Users\\\\Ayşe\\\\Tomiza-0.4.0..x-"
                  "setup.exe\",\"announcement\":\"\\\"Büyük\\\" güncelleme\\n\\t\\u0001\"}"},
        WriteCase{{"0.4.0", "/x/Tomiza-0.4.0-setup.exe", "", true},
                  R"({"version":"0.4.0","installer_path":"/x/Tomiza-0.4.0-setup.exe","announcement":"","install_failed":true})"}));

}  // namespace
}  // namespace tomiza::updater
