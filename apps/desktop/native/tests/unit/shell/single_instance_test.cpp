/*
 * Tests the single-instance hand-off: the length-prefixed message that carries an optional link,
 * and claim_instance. claim_instance makes a start either the first one, with a listening channel,
 * or hands its request to that channel, or gives up with NoAnswer after the bound. Each test uses
 * its own temporary folder for the lock file and the channel name. A second start runs on its own
 * thread while this thread's event loop lets the first one answer.
 */
#include "shell/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tomiza::host::HandOffRead;
using tomiza::host::InstanceAddress;
using tomiza::host::InstanceClaim;
using tomiza::host::claim_instance;
using tomiza::host::decode_hand_off;
using tomiza::host::encode_hand_off;
using tomiza::host::max_hand_off_bytes;

// Builds a message by hand: the declared length as four big-endian bytes (5 gives 00 00 00 05),
// then the body, which need not match that length.
QByteArray framed(std::size_t declared, const QByteArray& body) {
    QByteArray message;
    for (int shift = 24; shift >= 0; shift -= 8) message.append(static_cast<char>((declared >> shift) & 0xff));
    return message + body;
}

struct DecodeCase {
    const char* label;
    QByteArray received;
    HandOffRead::State state;
    std::optional<std::string> link;
};

TEST(HandOffMessage, DecodesOnlyWholeBoundedSingleRequests) {
    const std::string link = "tomiza://invite/MASA42";
    // Exactly max_hand_off_bytes is accepted and one byte more is Invalid. Fewer bytes than a
    // frame needs is Incomplete, and bytes past one frame make the whole read Invalid rather than
    // a second request.
    const std::vector<DecodeCase> cases{
        {"a link", encode_hand_off(link), HandOffRead::State::Complete, link},
        {"a plain show", encode_hand_off(std::nullopt), HandOffRead::State::Complete, std::nullopt},
        {"half a length", QByteArray("\0\0", 2), HandOffRead::State::Incomplete, std::nullopt},
        {"half a link", encode_hand_off(link).left(10), HandOffRead::State::Incomplete, std::nullopt},
        {"more than one request", encode_hand_off(link) + encode_hand_off(std::nullopt), HandOffRead::State::Invalid, std::nullopt},
        {"a length past the bound", framed(max_hand_off_bytes + 1, "x"), HandOffRead::State::Invalid, std::nullopt},
        {"a huge length", framed(0xffffffffu, ""), HandOffRead::State::Invalid, std::nullopt},
        {"a link at the bound", framed(max_hand_off_bytes, QByteArray(max_hand_off_bytes, 'a')), HandOffRead::State::Complete,
         std::string(max_hand_off_bytes, 'a')},
    };
    for (const auto& c : cases) {
        const HandOffRead read = decode_hand_off(c.received);
        EXPECT_EQ(read.state, c.state) << c.label;
        EXPECT_EQ(read.link, c.link) << c.label;
    }
}

// Runs a second start's claim on its own thread (it blocks while it waits for an answer) while the
// first start's event loop answers it.
InstanceClaim::Role second_start(const InstanceAddress& address, const std::optional<std::string>& link) {
    // done is atomic because the worker writes it while the poll timer reads it. role is read only
    // after join.
    std::atomic<bool> done = false;
    InstanceClaim::Role role = InstanceClaim::Role::First;
    std::thread second([&] {
        role = claim_instance(address, link, std::chrono::milliseconds(3000)).role;
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    // Polls every 10 ms instead of blocking, so the first start's channel can accept and answer on
    // this thread in the meantime.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] { if (done) loop.quit(); });
    poll.start(10);
    loop.exec();
    second.join();
    return role;
}

class SingleInstance : public testing::Test {
protected:
    InstanceAddress address() const {
        const std::filesystem::path folder = dir.path().toStdString();
        return {folder / "tomiza-test.lock", QString::fromStdString((folder / "tomiza-test").string())};
    }
    QTemporaryDir dir;
};

TEST_F(SingleInstance, LaterStartsHandTheirRequestToTheFirstAndEnd) {
    auto first = claim_instance(address(), std::nullopt, std::chrono::milliseconds(0));
    ASSERT_EQ(first.role, InstanceClaim::Role::First);
    ASSERT_NE(first.channel, nullptr);
    std::vector<std::optional<std::string>> received;
    first.channel->set_handler([&](const std::optional<std::string>& link) { received.push_back(link); });

    // Only this user may open the channel.
    struct stat info {};
    ASSERT_EQ(::stat(address().server_name.toStdString().c_str(), &info), 0);
    // No permission bits for group or others may be set on the channel's path.
    EXPECT_EQ(info.st_mode & 077, 0u);

    EXPECT_EQ(second_start(address(), "tomiza://invite/MASA42"), InstanceClaim::Role::HandedOff);
    EXPECT_EQ(second_start(address(), std::nullopt), InstanceClaim::Role::HandedOff);
    // A link longer than the channel takes still brings the window forward.
    EXPECT_EQ(second_start(address(), "tomiza://invite/" + std::string(max_hand_off_bytes, 'x')), InstanceClaim::Role::HandedOff);
    // The over-long link arrives as a plain show (nullopt), not as a truncated link.
    EXPECT_EQ(received, (std::vector<std::optional<std::string>>{"tomiza://invite/MASA42", std::nullopt, std::nullopt}));
}

TEST_F(SingleInstance, AStartAfterTheFirstEndedRunsByItself) {
    {
        auto first = claim_instance(address(), std::nullopt, std::chrono::milliseconds(0));
        ASSERT_EQ(first.role, InstanceClaim::Role::First);
    }
    // first was destroyed at the end of the block above, so this start takes the First role and a
    // new channel.
    auto next = claim_instance(address(), std::nullopt, std::chrono::milliseconds(0));
    EXPECT_EQ(next.role, InstanceClaim::Role::First);
    EXPECT_NE(next.channel, nullptr);
}

TEST_F(SingleInstance, AHolderThatDoesNotAnswerIsNotWaitedForPastTheBound) {
    // The lock is held, but nothing listens (a first start that hangs before its channel opens).
    const auto held = tomiza::platform::InstanceLock::take(address().lock_file);
    ASSERT_EQ(held.state(), tomiza::platform::InstanceLock::State::Held);
    // The 300 ms bound limits the wait for an answer that never comes.
    EXPECT_EQ(claim_instance(address(), std::nullopt, std::chrono::milliseconds(300)).role, InstanceClaim::Role::NoAnswer);
}

}  // namespace

int main(int argc, char** argv) {
    // An application object is needed for the event loops the channel tests run.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
