#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "local_http_server.h"
#include "minisign_signer.h"
#include "test_support.h"
#include "updater/staging.h"

namespace tomiza::updater {
namespace {

using namespace std::chrono_literals;
using testing::file_names_in;
using testing::LocalHttpServer;
using testing::MinisignSigner;
using testing::padded_file;
using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;

// Events as the host would receive them, from whichever thread sent them. The emitter shares
// ownership of the log, since a download thread may still be returning from it as a test ends.
class EventLog {
public:
    // The lambda captures its own copy of the shared state pointer, so a download thread can still
    // append after the EventLog is gone; each append wakes all waiters.
    UpdateEventEmitter emitter() {
        return [state = m_state](std::string_view event, const std::string& payload) {
            std::lock_guard lock(state->mutex);
            state->events.emplace_back(std::string(event), payload);
            state->changed.notify_all();
        };
    }
    // Blocks until at least `count` events have arrived and returns false if the timeout passes
    // first; the predicate form rechecks the count after spurious wakeups and returns at once if
    // enough events are already logged.
    bool wait_for(std::size_t count, std::chrono::milliseconds timeout = 15s) {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, timeout, [&] { return m_state->events.size() >= count; });
    }
    // Returns a copy taken under the lock, so callers can index it while the emitter keeps
    // appending.
    std::vector<std::pair<std::string, std::string>> events() {
        std::lock_guard lock(m_state->mutex);
        return m_state->events;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::pair<std::string, std::string>> events;
    };
    // Shared with every emitter handed out; the mutex guards `events`, and `changed` is signalled
    // after each append.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The default installer body, built by padded_file with a shell-script header and size 300000; the
// ShellScript case shows that a properly signed copy of it is staged.
const std::string good_installer = padded_file("#!/bin/sh\nexit 0\n", 300000);

// Members are initialised in declaration order, and that order matters twice: m_data exists before
// m_local reads its path, and server exists before m_trust asks it for its certificate file.
class StagingTest : public ::testing::Test {
protected:
    StagingTest()
        : m_local("LOCALAPPDATA", m_data.path().string()),
          m_no_proxy("no_proxy", "127.0.0.1"),
          m_no_proxy_upper("NO_PROXY", "127.0.0.1") {}

    // The folder the tests expect the stager to use under LOCALAPPDATA; it holds the installer,
    // its .sig and pending_update.json.
    std::filesystem::path updates() const { return m_data.path() / "Tomiza" / "updates"; }

    // Serves `content` at `path`, and its signature for release `version` at `path` + ".sig".
    void serve(const std::string& path, const std::string& content, const std::string& version = "0.3.1") {
        server.set_route(path, 200, content);
        server.set_route(path + ".sig", 200, signer.sign_release(content, version));
    }

    // The emitter feeds this fixture's EventLog, and the release key is the signer's public key,
    // so signatures from `signer` verify and those of any other MinisignSigner do not.
    UpdateDownloadJob job(const std::string& version, const std::string& url,
                          const std::string& announcement = "Yeni sürüm hazır") {
        return UpdateDownloadJob{events.emitter(), version, url, announcement, signer.public_key_line()};
    }

    // The metadata the stager is expected to announce keeps the raw `version`, but the installer
    // path is built from `file_version`; the two differ when the version holds characters that
    // sanitize_version drops.
    StagedUpdateMeta staged(const std::string& version, const std::string& file_version,
                            const std::string& announcement = "Yeni sürüm hazır") const {
        return {version, (updates() / ("Tomiza-" + file_version + "-setup.exe")).string(), announcement};
    }

    // The pending-update file for that staged update, with the digest of the installer's content.
    std::string recorded(const std::string& version, const std::string& file_version,
                         const std::string& content = good_installer) const {
        // Pairs the metadata with the SHA-256 hex of `content`, so a byte comparison of the record
        // also checks the digest the stager computed.
        return write_pending_update_record({staged(version, file_version), testing::sha256_hex(content)});
    }

    // The temporary root that LOCALAPPDATA is pointed at.
    TempDir m_data;
    ScopedEnv m_local;
    ScopedEnv m_no_proxy;
    ScopedEnv m_no_proxy_upper;
    // Serves HTTPS by default (compare the plain server in the transport test) and lists the
    // target of each request in arrival order.
    LocalHttpServer server;
    // curl trusts the test server's own certificate, as it trusts the system's authorities.
    ScopedEnv m_trust{"CURL_CA_BUNDLE", server.certificate_file()};
    // The trusted release key: job() hands out its public key line, and serve() signs with it.
    MinisignSigner signer;
    EventLog events;
};

// The full happy path: a started download, one event, the record, the installer and its signature
// with nothing else in the folder, and an installer its owner can execute.
TEST_F(StagingTest, GoodSignedInstallerIsStagedRecordedAndAnnouncedOnce) {
    serve("/dl/Tomiza-setup.exe", good_installer);

    EXPECT_EQ(run_update_staging(job("0.3.1", server.url("/dl/Tomiza-setup.exe"))), StagingOutcome::download_started);
    // The download finishes after run_update_staging has returned, so the event is awaited rather
    // than read at once.
    ASSERT_TRUE(events.wait_for(1));

    const auto expected = write_staged_update_meta(staged("0.3.1", "0.3.1"));
    // The payload is write_staged_update_meta of the staged update, byte for byte.
    EXPECT_EQ(events.events().at(0), std::make_pair(std::string("tomiza://update-ready"), expected));
    EXPECT_EQ(read_file(updates() / "pending_update.json"), recorded("0.3.1", "0.3.1"));
    EXPECT_EQ(read_file(updates() / "Tomiza-0.3.1-setup.exe"), good_installer);
    EXPECT_EQ(file_names_in(updates()), (std::vector<std::string>{"Tomiza-0.3.1-setup.exe", "Tomiza-0.3.1-setup.exe.sig",
                                                                  "pending_update.json"}));
    const auto permissions = std::filesystem::status(updates() / "Tomiza-0.3.1-setup.exe").permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);

    // The signature comes first, from the same address with ".sig" on the path and the same query.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    std::smatch query;
    // The installer request carries `v=<version>&t=<digits>`; the captured digits then require the
    // signature request to have used the very same query.
    ASSERT_TRUE(std::regex_match(requests[1], query, std::regex(R"(/dl/Tomiza-setup\.exe\?v=0\.3\.1&t=(\d+))")));
    EXPECT_EQ(requests[0], "/dl/Tomiza-setup.exe.sig?v=0.3.1&t=" + query[1].str());

    // Announced once: a second request for the version is the marker that nothing else was sent.
    EXPECT_EQ(run_update_staging(job("0.3.1", server.url("/dl/Tomiza-setup.exe"))), StagingOutcome::announced_staged);
    ASSERT_TRUE(events.wait_for(2));
    // Exactly two events, so the second run sent only a repeat of the first announcement.
    EXPECT_EQ(events.events().size(), 2u);
    EXPECT_EQ(events.events()[1], events.events()[0]);
}

TEST_F(StagingTest, AnAlreadyStagedVersionIsAnnouncedAgainWithoutDownloading) {
    serve("/dl/Tomiza-setup.exe", good_installer);
    // Stages 0.3.1 once, so the later calls find it already on record.
    ASSERT_EQ(run_update_staging(job("0.3.1", server.url("/dl/Tomiza-setup.exe"))), StagingOutcome::download_started);
    ASSERT_TRUE(events.wait_for(1));

    // Another announcement text changes nothing: the stored record is what is announced.
    EXPECT_EQ(run_update_staging(job("0.3.1", server.url("/dl/other.exe"), "başka")), StagingOutcome::announced_staged);
    // No wait here: the count is checked straight away, so an already staged version is announced
    // before run_update_staging returns.
    ASSERT_EQ(events.events().size(), 2u);
    EXPECT_EQ(events.events()[1], events.events()[0]);
    // Still the two requests of the first download; the other.exe address was never contacted.
    EXPECT_EQ(server.requests().size(), 2u);

    // Versions are matched byte for byte: "v0.3.1" is another request and downloads afresh.
    serve("/dl/other.exe", good_installer);
    EXPECT_EQ(run_update_staging(job("v0.3.1", server.url("/dl/other.exe"))), StagingOutcome::download_started);
    ASSERT_TRUE(events.wait_for(3));
    // Two more requests, a signature and an installer, for the new download.
    EXPECT_EQ(server.requests().size(), 4u);
}

// download_update_installer finishes before it returns, so files and events can be read without
// waiting.
TEST_F(StagingTest, ALaterVersionReplacesTheRecordAndLeavesTheOlderInstaller) {
    serve("/a.exe", good_installer);
    serve("/b.exe", good_installer, "0.4.0");
    download_update_installer(job("0.3.1", server.url("/a.exe")));
    download_update_installer(job("0.4.0", server.url("/b.exe")));

    // The later version takes over pending_update.json, but the older installer file is not
    // deleted.
    EXPECT_EQ(read_file(updates() / "pending_update.json"), recorded("0.4.0", "0.4.0"));
    EXPECT_TRUE(std::filesystem::exists(updates() / "Tomiza-0.3.1-setup.exe"));
    EXPECT_EQ(events.events().size(), 2u);
}

// One request and the outcome run_update_staging must give for it; `url` may hold the placeholder
// SERVER for the test server's base address.
struct RequestCase {
    std::string name;
    std::string version;
    std::string url;
    StagingOutcome outcome;
};

// Lets gtest name each case by `name` in its output.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class StagingRequestTest : public StagingTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(StagingRequestTest, OnlyHttpsAddressesAndNewerVersionsAreFetched) {
    const auto& param = GetParam();
    serve("/Tomiza-setup.exe", good_installer, param.version);
    const auto url = std::regex_replace(param.url, std::regex("SERVER"), server.url(""));

    EXPECT_EQ(run_update_staging(job(param.version, url)), param.outcome);
    // A started download makes two requests, signature then installer; a refusal must leave no
    // request, no event and no file.
    if (param.outcome == StagingOutcome::download_started) {
        ASSERT_TRUE(events.wait_for(1));
        EXPECT_EQ(server.requests().size(), 2u);
    } else {
        EXPECT_TRUE(server.requests().empty());
        EXPECT_TRUE(events.events().empty());
        EXPECT_TRUE(file_names_in(updates()).empty());
    }
}

// The cases accept only a lowercase "https" scheme at the very start of the address, and only
// versions newer than the running one, which the RunningVersion case puts at 0.3.0. A leading "v"
// passes ("v0.4"), a pre-release of the running version is refused, and per its case name
// "0.3.1rc" reads its last part as zero, giving 0.3.0.
INSTANTIATE_TEST_SUITE_P(
    Requests, StagingRequestTest,
    ::testing::Values(
        RequestCase{"Accepted", "0.3.1", "SERVER/Tomiza-setup.exe", StagingOutcome::download_started},
        RequestCase{"AcceptedWithLeadingV", "v0.4", "SERVER/Tomiza-setup.exe", StagingOutcome::download_started},
        RequestCase{"PlainHttp", "0.3.1", "http://127.0.0.1:1/Tomiza-setup.exe", StagingOutcome::refused_address},
        RequestCase{"CapitalScheme", "0.3.1", "HTTPS://127.0.0.1:1/Tomiza-setup.exe", StagingOutcome::refused_address},
        RequestCase{"MixedCaseScheme", "0.3.1", "Https://127.0.0.1:1/x.exe", StagingOutcome::refused_address},
        RequestCase{"Ftp", "0.3.1", "ftp://127.0.0.1/Tomiza-setup.exe", StagingOutcome::refused_address},
        RequestCase{"File", "0.3.1", "file:///etc/passwd", StagingOutcome::refused_address},
        RequestCase{"LeadingBlank", "0.3.1", " SERVER/Tomiza-setup.exe", StagingOutcome::refused_address},
        RequestCase{"RunningVersion", "0.3.0", "SERVER/Tomiza-setup.exe", StagingOutcome::refused_version},
        RequestCase{"OlderVersion", "0.2.9", "SERVER/Tomiza-setup.exe", StagingOutcome::refused_version},
        RequestCase{"PreReleaseOfRunning", "0.3.0-beta", "SERVER/Tomiza-setup.exe", StagingOutcome::refused_version},
        RequestCase{"SuffixReadsAsZero", "0.3.1rc", "SERVER/Tomiza-setup.exe", StagingOutcome::refused_version}));

// Which signature the server offers at the .sig path in a download case.
enum class SignatureServed { good, none, of_other_content, by_other_key, for_older_release, naming_no_release, server_error };

// An installer body (empty means no installer route is set), the signature to serve, and whether
// the download must end staged.
struct DownloadCase {
    std::string name;
    std::string body;
    SignatureServed signature;
    bool staged;
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class DownloadTest : public StagingTest, public ::testing::WithParamInterface<DownloadCase> {};

// Only a correctly signed, runnable installer of at least the minimum size may be kept, and any
// failure must leave the folder empty.
TEST_P(DownloadTest, OnlyASignedRunnableInstallerOfFullSizeIsStaged) {
    const auto& param = GetParam();
    if (!param.body.empty()) server.set_route("/Tomiza-setup.exe", 200, param.body);
    switch (param.signature) {
        // Signed with the fixture's key for release 0.3.1, the version the job asks for.
        case SignatureServed::good: server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(param.body, "0.3.1")); break;
        case SignatureServed::none: break;
        case SignatureServed::of_other_content:
            // A valid signature by the right key, but over other bytes than those served.
            server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(good_installer + "x", "0.3.1"));
            break;
        case SignatureServed::by_other_key:
            // A fresh signer, whose key differs from the one the job trusts.
            server.set_route("/Tomiza-setup.exe.sig", 200, MinisignSigner().sign_release(param.body, "0.3.1"));
            break;
        case SignatureServed::for_older_release:
            // Right key and right bytes, but naming release 0.2.0 while the job asks for 0.3.1.
            server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(param.body, "0.2.0"));
            break;
        // sign() instead of sign_release(), so the signature names no release at all.
        case SignatureServed::naming_no_release: server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign(param.body)); break;
        case SignatureServed::server_error: server.set_route("/Tomiza-setup.exe.sig", 500, "oops"); break;
    }

    // Finishes before returning, so the outcome is visible right after the call.
    download_update_installer(job("0.3.1", server.url("/Tomiza-setup.exe")));

    if (param.staged) {
        ASSERT_EQ(events.events().size(), 1u);
        EXPECT_EQ(read_file(updates() / "pending_update.json"), recorded("0.3.1", "0.3.1", param.body));
        EXPECT_EQ(read_file(updates() / "Tomiza-0.3.1-setup.exe"), param.body);
    } else {
        // Nothing half-done stays behind: no part file, no signature, no record, no event.
        EXPECT_TRUE(file_names_in(updates()).empty()) << ::testing::PrintToString(file_names_in(updates()));
        EXPECT_TRUE(events.events().empty());
    }
    // Without a signature to check it against, the installer is not fetched at all.
    const bool signature_fetched = param.signature != SignatureServed::none && param.signature != SignatureServed::server_error;
    EXPECT_EQ(server.requests().size(), signature_fetched ? 2u : 1u) << ::testing::PrintToString(server.requests());
    // Whatever the case, the signature is requested first.
    EXPECT_TRUE(server.requests().at(0).starts_with("/Tomiza-setup.exe.sig?"));
}

// The size cases set the lower edge: 262144 bytes is staged and 262143 is not. Among the header
// cases only ShellScript and ElfProgram pass; the ArchiveHeader and WindowsProgramHeader bodies
// are refused even though properly signed.
INSTANTIATE_TEST_SUITE_P(
    Downloads, DownloadTest,
    ::testing::Values(
        DownloadCase{"ShellScript", good_installer, SignatureServed::good, true},
        DownloadCase{"ElfProgram", padded_file("\x7f" "ELF\x02\x01\x01", 300000), SignatureServed::good, true},
        DownloadCase{"SmallestSize", padded_file("#!/bin/sh\n", 262144), SignatureServed::good, true},
        DownloadCase{"OneByteTooSmall", padded_file("#!/bin/sh\n", 262143), SignatureServed::good, false},
        DownloadCase{"Small200000", padded_file("#!/bin/sh\n", 200000), SignatureServed::good, false},
        DownloadCase{"NotFound", "", SignatureServed::none, false},
        DownloadCase{"ArchiveHeader", padded_file("PK\x03\x04", 300000), SignatureServed::good, false},
        DownloadCase{"WindowsProgramHeader", padded_file("MZ\x90", 300000), SignatureServed::good, false},
        DownloadCase{"Unsigned", good_installer, SignatureServed::none, false},
        DownloadCase{"Tampered", good_installer, SignatureServed::of_other_content, false},
        DownloadCase{"SignedByAnotherKey", good_installer, SignatureServed::by_other_key, false},
        // A soundly signed installer of another release is not this one (a downgrade, say).
        DownloadCase{"SignedForAnOlderRelease", good_installer, SignatureServed::for_older_release, false},
        DownloadCase{"SignatureNamesNoRelease", good_installer, SignatureServed::naming_no_release, false},
        DownloadCase{"SignatureServerError", good_installer, SignatureServed::server_error, false}));

// How the bound test serves a body: with its length announced, without it, or without end.
enum class Served { announced, unannounced, endless };

// `diagnostic` is the reason the stager must print last on stderr when the case is not staged.
struct BoundCase {
    std::string name;
    Served installer;
    std::size_t installer_size;
    Served signature;
    bool staged;
    std::string diagnostic;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class DownloadBoundTest : public StagingTest, public ::testing::WithParamInterface<BoundCase> {};

// 1048576 bytes, the max_bytes given to bounded jobs; the expected diagnostics quote this number.
constexpr std::uintmax_t test_bound = 1 << 20;

// A body over max_bytes must be refused whether its length is announced, withheld or unending,
// must leave nothing in the folder, and must be named in the last stderr line.
TEST_P(DownloadBoundTest, StopsAtTheBoundDeletesThePartAndSaysWhy) {
    const auto& param = GetParam();
    const auto body = padded_file("#!/bin/sh\n", param.installer_size);
    const auto set = [&](const std::string& path, Served served, const std::string& content) {
        switch (served) {
            case Served::announced: server.set_route(path, 200, content); break;
            case Served::unannounced: server.set_unannounced_route(path, content); break;
            case Served::endless: server.set_endless_route(path); break;
        }
    };
    set("/Tomiza-setup.exe", param.installer, body);
    set("/Tomiza-setup.exe.sig", param.signature, signer.sign_release(body, "0.3.1"));
    // max_bytes overrides the job's default bound, so small test bodies can cross it.
    auto bounded = job("0.3.1", server.url("/Tomiza-setup.exe"));
    bounded.max_bytes = test_bound;

    ::testing::internal::CaptureStderr();
    // stderr is captured around this call, which finishes before returning, so the stager's
    // diagnostic can be checked below.
    download_update_installer(std::move(bounded));
    const auto diagnostics = ::testing::internal::GetCapturedStderr();

    // A staged case must print no "not staged" line at all.
    if (param.staged) {
        EXPECT_EQ(read_file(updates() / "Tomiza-0.3.1-setup.exe"), body);
        EXPECT_EQ(events.events().size(), 1u);
        EXPECT_EQ(diagnostics.find("not staged"), std::string::npos) << diagnostics;
    } else {
        EXPECT_TRUE(file_names_in(updates()).empty()) << ::testing::PrintToString(file_names_in(updates()));
        EXPECT_TRUE(events.events().empty());
        // curl may have said its own word before.
        EXPECT_TRUE(diagnostics.ends_with("update 0.3.1 not staged: " + param.diagnostic + "\n")) << diagnostics;
    }
}

// Exactly 1048576 bytes is staged and 1048577 is refused, in both the announced and the
// unannounced form. The bound also covers the signature: an endless .sig fails as a download
// instead of being read forever.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DownloadBoundTest,
    ::testing::Values(
        BoundCase{"AnnouncedAtTheBound", Served::announced, test_bound, Served::announced, true, ""},
        BoundCase{"UnannouncedAtTheBound", Served::unannounced, test_bound, Served::announced, true, ""},
        // Refused by its announced length before anything is written.
        BoundCase{"AnnouncedOneByteOver", Served::announced, test_bound + 1, Served::announced, false,
                  "the installer passed 1048576 bytes"},
        // Refused by its announced length while the server is still sending: more than the
        // connection holds, so the client always hangs up mid-answer.
        BoundCase{"AnnouncedFarOver", Served::announced, 64 * test_bound, Served::announced, false,
                  "the installer passed 1048576 bytes"},
        BoundCase{"UnannouncedOneByteOver", Served::unannounced, test_bound + 1, Served::announced, false,
                  "the installer passed 1048576 bytes"},
        BoundCase{"UnannouncedFourTimesOver", Served::unannounced, 4 * test_bound, Served::announced, false,
                  "the installer passed 1048576 bytes"},
        BoundCase{"EndlessInstaller", Served::endless, 0, Served::announced, false, "the installer passed 1048576 bytes"},
        BoundCase{"EndlessSignature", Served::announced, 300000, Served::endless, false,
                  "the signature's download failed"}));

// Clears the release key; the stager must then not even ask for a signature it could not verify.
TEST_F(StagingTest, WithoutAReleaseKeyNothingIsDownloaded) {
    serve("/Tomiza-setup.exe", good_installer);
    auto unkeyed = job("0.3.1", server.url("/Tomiza-setup.exe"));
    unkeyed.release_key.clear();

    download_update_installer(std::move(unkeyed));

    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(file_names_in(updates()).empty());
    EXPECT_TRUE(events.events().empty());
}

// The raw version goes into the record, while file names and the query use the sanitised form:
// "0.4.0/../..\\evil" loses its slashes and backslashes and becomes "0.4.0....evil".
TEST_F(StagingTest, PathSeparatorsStayOutOfFileNamesButNotOutOfTheRecord) {
    const std::string version = "0.4.0/../..\\evil";
    serve("/Tomiza-setup.exe", good_installer, version);

    download_update_installer(job(version, server.url("/Tomiza-setup.exe")));

    EXPECT_EQ(read_file(updates() / "pending_update.json"), recorded(version, "0.4.0....evil"));
    EXPECT_EQ(file_names_in(updates()), (std::vector<std::string>{"Tomiza-0.4.0....evil-setup.exe",
                                                                  "Tomiza-0.4.0....evil-setup.exe.sig",
                                                                  "pending_update.json"}));
    // The second request is the installer's, and its v= parameter carries the sanitised version as
    // well.
    EXPECT_TRUE(server.requests().at(1).starts_with("/Tomiza-setup.exe?v=0.4.0....evil&t="));
}

TEST_F(StagingTest, AVersionWithNothingLeftAfterSanitisingFetchesNothing) {
    serve("/Tomiza-setup.exe", good_installer);
    download_update_installer(job("9/\\9", server.url("/Tomiza-setup.exe")));
    EXPECT_EQ(server.requests().size(), 2u);

    download_update_installer(job("/\\ ", server.url("/Tomiza-setup.exe")));
    EXPECT_EQ(server.requests().size(), 2u);
}

// Holds the slow installer, so its download stays in flight while further requests arrive.
TEST_F(StagingTest, AVersionStillDownloadingIsNotFetchedTwice) {
    serve("/slow.exe", good_installer, "0.5.0");
    serve("/other.exe", good_installer, "0.6.0");
    server.hold("/slow.exe");

    EXPECT_EQ(run_update_staging(job("0.5.0", server.url("/slow.exe"))), StagingOutcome::download_started);
    // Waits until the first request, the signature's, has reached the server, so the download is
    // known to be running.
    ASSERT_TRUE(server.wait_for_requests(1, 10s));
    // A second request for the version while its download runs is answered without starting
    // another.
    EXPECT_EQ(run_update_staging(job("0.5.0", server.url("/slow.exe"))), StagingOutcome::already_downloading);
    // The same file names, reached through a version written differently.
    EXPECT_EQ(run_update_staging(job("0.5.0/", server.url("/slow.exe"))), StagingOutcome::already_downloading);
    // Another version may be asked for meanwhile; it is staged once the folder is free.
    EXPECT_EQ(run_update_staging(job("0.6.0", server.url("/other.exe"))), StagingOutcome::download_started);

    // Releasing the hold lets both downloads finish; two events follow, one per version.
    server.release("/slow.exe");
    ASSERT_TRUE(events.wait_for(2));
    // Counts installer requests for /slow.exe (the query follows the path); there must be one
    // despite three asks.
    std::size_t slow_downloads = 0;
    for (const auto& target : server.requests()) slow_downloads += target.starts_with("/slow.exe?") ? 1 : 0;
    EXPECT_EQ(slow_downloads, 1u);
    // The folder is staged one job at a time: 0.6.0 came second and is the one on record.
    EXPECT_EQ(run_update_staging(job("0.6.0", server.url("/other.exe"))), StagingOutcome::announced_staged);
}

// The download takes exactly the address it was given, over HTTPS and nothing else.
struct TransportCase {
    std::string name;
    // Served at the path; "@PLAIN@" stands for a plain HTTP server's address, "@HTTPS@" for this one's.
    std::string path;
    // When set, the path and its .sig answer with redirects to this target and to the target plus
    // ".sig"; when empty, the content is served at the path itself.
    std::string redirect_to;
    bool staged;
    // How many requests the plain HTTP server must have seen; zero in every case.
    std::size_t plain_requests;
};

void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class DownloadTransportTest : public StagingTest, public ::testing::WithParamInterface<TransportCase> {};

// Redirects may be followed only to HTTPS, and the path in the job's address must be requested
// exactly as written.
TEST_P(DownloadTransportTest, FollowsOnlyHttpsAndTakesTheAddressLiterally) {
    const auto& param = GetParam();
    // A plain HTTP server holding a correctly signed installer, so a refused redirect cannot be
    // put down to bad content.
    LocalHttpServer plain(LocalHttpServer::Scheme::http);
    plain.set_route("/Tomiza-setup.exe", 200, good_installer);
    plain.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(good_installer, "0.3.1"));
    serve("/Tomiza-setup.exe", good_installer);
    if (!param.redirect_to.empty()) {
        // The inner replace fills in the plain server's base address and the outer one this
        // server's, turning the placeholder into a full target.
        const auto target = std::regex_replace(std::regex_replace(param.redirect_to, std::regex("@PLAIN@"), plain.url("")),
                                               std::regex("@HTTPS@"), server.url(""));
        server.set_redirect(param.path, target);
        // The signature's address is the installer's with ".sig" added, so its redirect target
        // follows the same pattern.
        server.set_redirect(param.path + ".sig", target + ".sig");
    } else {
        serve(param.path, good_installer);
    }

    download_update_installer(job("0.3.1", server.url(param.path)));

    EXPECT_EQ(events.events().size(), param.staged ? 1u : 0u);
    // A redirect to plain HTTP is not followed at all, not even for the signature.
    EXPECT_EQ(plain.requests().size(), param.plain_requests);
    // Only for direct cases: the braces and brackets must arrive as they stand in the path, not
    // expanded into several addresses.
    if (param.redirect_to.empty()) {
        // One request for the signature and one for the installer, each at the literal path.
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u) << ::testing::PrintToString(requests);
        EXPECT_TRUE(requests[0].starts_with(param.path + ".sig?")) << requests[0];
        EXPECT_TRUE(requests[1].starts_with(param.path + "?")) << requests[1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transport, DownloadTransportTest,
    ::testing::Values(TransportCase{"RedirectWithinHttps", "/old.exe", "@HTTPS@/Tomiza-setup.exe", true, 0},
                      TransportCase{"RedirectToPlainHttp", "/old.exe", "@PLAIN@/Tomiza-setup.exe", false, 0},
                      TransportCase{"BracesAreNoList", "/Tomiza-{a,b,c}.exe", "", true, 0},
                      TransportCase{"BracketsAreNoRange", "/Tomiza-[1-4].exe", "", true, 0}));

// Two programs on one data folder (each with its memory of its own) asking for one version: the
// second waits for the first's download and then only announces what it staged.
TEST_F(StagingTest, TwoProgramsOnOneFolderDownloadAVersionOnce) {
    // Both programs' jobs ask for 0.5.0 from the held path.
    serve("/slow.exe", good_installer, "0.5.0");
    server.hold("/slow.exe");
    // Separate memories stand for two processes: neither sees the other's download in flight, so
    // only the folder lock keeps them apart.
    const auto first = std::make_shared<StagingMemory>();
    const auto second = std::make_shared<StagingMemory>();

    EXPECT_EQ(run_update_staging(job("0.5.0", server.url("/slow.exe")), first), StagingOutcome::download_started);
    // Waits for both the signature and the held installer request, so the first program holds the
    // folder before the second starts.
    ASSERT_TRUE(server.wait_for_requests(2, 10s));
    // The second memory has nothing in flight, so this starts a download too, which then waits on
    // the folder.
    EXPECT_EQ(run_update_staging(job("0.5.0", server.url("/slow.exe")), second), StagingOutcome::download_started);
    server.release("/slow.exe");

    ASSERT_TRUE(events.wait_for(2));
    EXPECT_EQ(events.events()[1], events.events()[0]);
    // Still two requests: after the first download finished, the second found the version staged
    // and only announced it, as the equal events show.
    EXPECT_EQ(server.requests().size(), 2u) << ::testing::PrintToString(server.requests());
    EXPECT_EQ(read_file(updates() / "Tomiza-0.5.0-setup.exe"), good_installer);
    EXPECT_EQ(read_file(updates() / "pending_update.json"), recorded("0.5.0", "0.5.0"));
}

// Puts an old 0.3.0 record in place, a version no newer than the running one, and reads it once
// while the folder is locked and once after.
TEST_F(StagingTest, AStaleRecordIsLeftAloneWhileAnotherProgramStages) {
    std::filesystem::create_directories(updates());
    testing::write_file(updates() / "Tomiza-0.3.0-setup.exe", good_installer);
    testing::write_file(updates() / "pending_update.json", recorded("0.3.0", "0.3.0"));
    {
        // Takes the folder lock in this process, standing in for another program that is staging.
        const auto held = lock_updates_folder();
        ASSERT_TRUE(held.has_value());
        // The stale record is not offered, and while the lock is held elsewhere its files stay in
        // place.
        EXPECT_EQ(read_pending_update(), std::nullopt);
        EXPECT_EQ(file_names_in(updates()), (std::vector<std::string>{"Tomiza-0.3.0-setup.exe", "pending_update.json"}));
    }
    // Once the lock is free, reading the stale record returns nothing and also clears the folder.
    EXPECT_EQ(read_pending_update(), std::nullopt);
    EXPECT_TRUE(file_names_in(updates()).empty());
}

// A release whose download was refused or aborted rests before it is fetched again; a transfer
// that merely failed is tried again at the next request.
struct BackoffCase {
    std::string name;
    // "missing" sets no .sig route at all.
    std::string signature_status;  // "good", "other key", "missing"
    std::size_t installer_size;
    StagingOutcome next;
    // The installer cannot be written where it goes, as on a full disk.
    bool unwritable = false;
};

void PrintTo(const BackoffCase& c, std::ostream* os) { *os << c.name; }

class StagingBackoffTest : public StagingTest, public ::testing::WithParamInterface<BackoffCase> {};

// A refused download makes StagingMemory rest that version, a failed transfer lets the next
// request try again, and neither holds back another version.
TEST_P(StagingBackoffTest, ARefusedReleaseRestsAndAFailedTransferDoesNot) {
    const auto& param = GetParam();
    const auto body = padded_file("#!/bin/sh\n", param.installer_size);
    server.set_route("/Tomiza-setup.exe", 200, body);
    if (param.signature_status == "good") server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(body, "0.3.1"));
    if (param.signature_status == "other key") {
        server.set_route("/Tomiza-setup.exe.sig", 200, MinisignSigner().sign_release(body, "0.3.1"));
    }
    // A non-empty directory at the .part path blocks writing the installer there, so the download
    // fails at the write step.
    if (param.unwritable) std::filesystem::create_directories(updates() / "Tomiza-0.3.1.part" / "in-the-way");
    // One memory shared by every call, so the later calls see what the first one noted.
    const auto memory = std::make_shared<StagingMemory>();
    auto bounded = job("0.3.1", server.url("/Tomiza-setup.exe"));
    bounded.max_bytes = test_bound;

    ASSERT_EQ(run_update_staging(bounded, memory), StagingOutcome::download_started);
    // The download runs on its own thread; the loop polls every 10 ms for up to 15 seconds until
    // the version is no longer in flight, so its result has been noted.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (memory->in_flight("0.3.1") && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(memory->in_flight("0.3.1"));
    // Kept to show that a resting version makes no new request.
    const auto requests = server.requests().size();

    EXPECT_EQ(run_update_staging(bounded, memory), param.next);
    if (param.next == StagingOutcome::backing_off) {
        EXPECT_EQ(server.requests().size(), requests);
    }
    // Another release is not held back by this one's refusal.
    serve("/next.exe", good_installer, "0.3.2");
    // Another version on the same memory starts at once, however 0.3.1 ended.
    EXPECT_EQ(run_update_staging(job("0.3.2", server.url("/next.exe")), memory), StagingOutcome::download_started);
    ASSERT_TRUE(events.wait_for(1));
}

// A bad signature, an oversized body and an unwritable target count as refusals and rest; a
// missing signature counts as a failed transfer and is tried again at once.
INSTANTIATE_TEST_SUITE_P(
    Backoff, StagingBackoffTest,
    ::testing::Values(BackoffCase{"BadSignature", "other key", 300000, StagingOutcome::backing_off},
                      BackoffCase{"TooLarge", "good", 2 * test_bound, StagingOutcome::backing_off},
                      BackoffCase{"CannotBeWritten", "good", 300000, StagingOutcome::backing_off, true},
                      BackoffCase{"MissingSignature", "missing", 300000, StagingOutcome::download_started}));

TEST(StagingMemory, RestsLongerAfterEachRefusalAndForgetsOnSuccess) {
    using namespace std::chrono;
    // The rest doubles per refusal from 15 minutes, 15 × 2^(n−1) minutes, so 4 refusals give 120
    // minutes and 7 give 960 minutes, 16 hours. The eighth would be 32 hours and is capped at 24,
    // as is any later count.
    EXPECT_EQ(StagingMemory::rest_after(1), minutes(15));
    EXPECT_EQ(StagingMemory::rest_after(2), minutes(30));
    EXPECT_EQ(StagingMemory::rest_after(4), hours(2));
    EXPECT_EQ(StagingMemory::rest_after(7), hours(16));
    EXPECT_EQ(StagingMemory::rest_after(8), hours(24));
    EXPECT_EQ(StagingMemory::rest_after(1000), hours(24));

    StagingMemory memory;
    // An arbitrary start one hour past the clock's epoch.
    const auto t0 = StagingMemory::Clock::time_point{} + hours(1);
    memory.note("0.3.1", DownloadResult::refused, t0);
    // The first refusal rests exactly 15 minutes: still resting one second before the mark, free
    // at it, and only for 0.3.1.
    EXPECT_TRUE(memory.backing_off("0.3.1", t0 + minutes(15) - seconds(1)));
    EXPECT_FALSE(memory.backing_off("0.3.1", t0 + minutes(15)));
    EXPECT_FALSE(memory.backing_off("0.3.2", t0));
    // A failed transfer adds no rest but keeps the refusal count: the refusal at t0+20 counts as
    // the second and rests 30 minutes, until t0+50.
    memory.note("0.3.1", DownloadResult::transfer_failed, t0 + minutes(15));
    EXPECT_FALSE(memory.backing_off("0.3.1", t0 + minutes(15)));
    memory.note("0.3.1", DownloadResult::refused, t0 + minutes(20));
    EXPECT_TRUE(memory.backing_off("0.3.1", t0 + minutes(49)));
    EXPECT_FALSE(memory.backing_off("0.3.1", t0 + minutes(50)));
    // Staging clears past refusals, so the refusal noted right after is a first one again and
    // rests only 15 minutes, ending at t0+75.
    memory.note("0.3.1", DownloadResult::staged, t0 + minutes(60));
    memory.note("0.3.1", DownloadResult::refused, t0 + minutes(60));
    EXPECT_FALSE(memory.backing_off("0.3.1", t0 + minutes(75)));
}

// A job address, the request address expected for version 0.4.0 at time 1700000000, and the
// signature address derived from that request.
struct AddressCase {
    std::string url;
    std::string request;
    std::string signature;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << testing::printable(c.url); }

class RequestAddressTest : public ::testing::TestWithParam<AddressCase> {};

// The query is joined with "?" or "&", and ".sig" goes at the end of the path, before any query.
TEST_P(RequestAddressTest, AppendsVersionAndTimeToTheQuery) {
    const auto& [url, request, signature] = GetParam();
    EXPECT_EQ(build_request_address(url, "0.4.0", 1700000000), request);
    EXPECT_EQ(build_signature_address(request), signature);
}

// "a?" keeps its empty query and gets "&v=..." appended. The http case shows that the builders
// neither check the scheme nor encode the space.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RequestAddressTest,
    ::testing::Values(
        AddressCase{"https://dl.example/Tomiza-setup.exe", "https://dl.example/Tomiza-setup.exe?v=0.4.0&t=1700000000",
                    "https://dl.example/Tomiza-setup.exe.sig?v=0.4.0&t=1700000000"},
        AddressCase{"https://dl.example/get?file=setup.exe", "https://dl.example/get?file=setup.exe&v=0.4.0&t=1700000000",
                    "https://dl.example/get.sig?file=setup.exe&v=0.4.0&t=1700000000"},
        AddressCase{"https://dl.example/a?", "https://dl.example/a?&v=0.4.0&t=1700000000",
                    "https://dl.example/a.sig?&v=0.4.0&t=1700000000"},
        // Without a path the signature sits at the root, never on a host named after this one.
        AddressCase{"https://dl.example?file=setup.exe", "https://dl.example?file=setup.exe&v=0.4.0&t=1700000000",
                    "https://dl.example/.sig?file=setup.exe&v=0.4.0&t=1700000000"},
        AddressCase{"https://dl.example:8443", "https://dl.example:8443?v=0.4.0&t=1700000000",
                    "https://dl.example:8443/.sig?v=0.4.0&t=1700000000"},
        // Nothing is encoded: the address is the interface's own, used as given.
        AddressCase{"http://dl.example/a b.exe", "http://dl.example/a b.exe?v=0.4.0&t=1700000000",
                    "http://dl.example/a b.exe.sig?v=0.4.0&t=1700000000"}));

struct SanitizeCase {
    std::string version;
    std::string kept;
};

void PrintTo(const SanitizeCase& c, std::ostream* os) { *os << testing::printable(c.version); }

class SanitizeVersionTest : public ::testing::TestWithParam<SanitizeCase> {};

// Other characters are dropped, not replaced, so every dropped character shortens the result.
TEST_P(SanitizeVersionTest, KeepsOnlyLettersDigitsDashesAndDots) {
    EXPECT_EQ(sanitize_version(GetParam().version), GetParam().kept);
}

// "1\0" "2" is built with length 3 so that the embedded NUL reaches sanitize_version, which
// removes it along with non-ASCII bytes, spaces, plus signs, underscores, colons and both kinds of
// slash; an empty version stays empty.
INSTANTIATE_TEST_SUITE_P(
    Versions, SanitizeVersionTest,
    ::testing::Values(SanitizeCase{"0.4.0-beta.1", "0.4.0-beta.1"}, SanitizeCase{"v1.2.3", "v1.2.3"},
                      SanitizeCase{"../../etc/passwd", "....etcpasswd"}, SanitizeCase{"C:\\x", "Cx"},
                      SanitizeCase{"1.0 +build_7", "1.0build7"}, SanitizeCase{"1.0\xC3\xA7", "1.0"},
                      SanitizeCase{std::string("1\0" "2", 3), "12"}, SanitizeCase{"", ""}));

}  // namespace
}  // namespace tomiza::updater
