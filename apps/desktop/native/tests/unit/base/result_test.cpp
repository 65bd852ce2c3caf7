#include "base/result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tomiza::Failure;
using tomiza::Result;
using tomiza::Status;

TEST(Result, HoldsEitherTheValueOrTheFailure) {
    Result<std::vector<int>> made(std::vector<int>{1, 2, 3});
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(static_cast<bool>(made));
    EXPECT_EQ(made.value(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(made->size(), 3u);
    made.value().push_back(4);
    EXPECT_EQ(std::as_const(made).value().size(), 4u);

    const Result<int> failed(Failure{"Disk dolu."});
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(static_cast<bool>(failed));
    EXPECT_EQ(failed.error(), "Disk dolu.");
}

TEST(Status, IsSuccessOrTheFailure) {
    const Status done;
    EXPECT_TRUE(done.ok());
    const Status failed(Failure{"Kayıt oluşturulamadı."});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Kayıt oluşturulamadı.");
}

// Asking a success for its failure, or a failure for its value, is a fault of the caller: the
// process stops at once and says what was asked, instead of reading what is not there.
TEST(ResultDeathTest, WrongAccessStopsTheProcessWithWhatWasAsked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)Status().error(), "unchecked access: error\\(\\) of a successful Status");
    EXPECT_DEATH((void)Result<int>(7).error(), "unchecked access: error\\(\\) of a successful Result");
    EXPECT_DEATH((void)Result<int>(Failure{"Ağ yok."}).value(), "unchecked access: value\\(\\) of a failed Result: Ağ yok\\.");
    EXPECT_DEATH((void)Result<std::string>(Failure{"x"})->size(), "value\\(\\) of a failed Result");
    const Result<int> failed(Failure{"y"});
    EXPECT_DEATH((void)failed.value(), "value\\(\\) of a failed Result: y");
}

}  // namespace
