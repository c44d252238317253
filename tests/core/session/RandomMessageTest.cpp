#include "session/RandomMessage.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvo::test {
namespace {

bool FiveDifferentLetters(const std::string& group) {
    const std::set<char> letters(group.begin(), group.end());
    return group.size() == 5 && letters.size() == 5 && *letters.begin() >= 'A' &&
           *letters.rbegin() <= 'Z';
}

// With 26 letters, one draw in three would repeat a letter if repeats were kept.
TEST(SetRandomMessage, GivesFiveDifferentLettersForAnySeed) {
    for (unsigned seed = 0; seed < 2000; ++seed) {
        std::mt19937 gen(seed);
        const std::string group = DrawLetterGroup(gen);
        ASSERT_TRUE(FiveDifferentLetters(group)) << seed << " " << group;
    }
}

TEST(SetRandomMessage, IsSeededFromTheClock) {
    FakeClock clock;
    std::set<std::string> groups;
    for (int s = 0; s < 20; ++s) {
        clock.now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000 + s));
        const std::string group = SetRandomMessage(clock);
        EXPECT_TRUE(FiveDifferentLetters(group)) << group;
        EXPECT_EQ(SetRandomMessage(clock), group); // same instant, same group
        groups.insert(group);
    }
    EXPECT_GT(groups.size(), 15u);
}

} // namespace
} // namespace tarvo::test
