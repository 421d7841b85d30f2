#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/os/TextConvert.h"
#include "store/ProfileNames.h"

namespace {

struct Case {
  const wchar_t* stored;
  int lcid;
  const wchar_t* shown;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << plat::ToUtf8(c.stored) << " @" << c.lcid;
}

class ProfileNamesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProfileNamesTest, Localises) {
  const Case& c = GetParam();
  EXPECT_EQ(LocalizeProfileName(c.stored, c.lcid), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileNamesTest,
                         ::testing::Values(
                             // An English name under each language; the stored blank stays after the new word's blank.
                             Case{L"Profile 2", 2052, L"配置  2"}, Case{L"Profile 2", 1028, L"配寘  2"},
                             Case{L"Profile 2", 1041, L"ボタン  2"}, Case{L"Profile 2", 1049, L"Профиль  2"},
                             Case{L"Profile 2", 1033, L"Profile 2"},
                             // Chinese and Japanese names.
                             Case{L"配置 1", 1033, L"Profile  1"}, Case{L"配置 1", 2052, L"配置 1"},
                             Case{L"配寘 3", 2052, L"配置  3"}, Case{L"ボタン 4", 1033, L"Profile  4"},
                             Case{L"ボタン 4", 1028, L"配寘  4"}, Case{L"配置 1", 1049, L"Профиль  1"},
                             // A language never replaces its own word.
                             Case{L"配寘 3", 1028, L"配寘 3"}, Case{L"ボタン 4", 1041, L"ボタン 4"},
                             // The prefix is matched exactly and case-sensitively, and without a blank after it too.
                             Case{L"profile 2", 2052, L"profile 2"}, Case{L"Profiles", 2052, L"配置 s"},
                             Case{L"Profile", 2052, L"配置 "}, Case{L"Prof", 2052, L"Prof"},
                             // Names without a known word, Russian names, and languages without a rule stay as stored.
                             Case{L"My FPS", 2052, L"My FPS"}, Case{L"Профиль 1", 1033, L"Профиль 1"},
                             Case{L"Profile 2", 1031, L"Profile 2"}, Case{L"", 2052, L""}));

}  // namespace
