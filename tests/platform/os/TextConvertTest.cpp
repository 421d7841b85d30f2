/*
 * Checks conversion of wide strings to and from UTF-8, UTF-16 and raw UTF-16 bytes, the
 * replacement of malformed input, and ParseDecimal's clamped parsing.
 */
#include "platform/os/TextConvert.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TextConvert, RoundTripsThroughUtf8AndUtf16) {
  // The set covers the empty string, CJK text and a character beyond the basic plane, which needs
  // four UTF-8 bytes and a UTF-16 surrogate pair.
  for (const std::wstring& text : {std::wstring(L""), std::wstring(L"DPI 1600"), std::wstring(L"配置 1 \"宏\""),
                                  std::wstring(L"emoji \U0001F5B1 mouse"), std::wstring(L"\uFF08Q3\uFF09")}) {
    EXPECT_EQ(plat::FromUtf8(plat::ToUtf8(text)), text);
    EXPECT_EQ(plat::FromUtf16(plat::ToUtf16(text)), text);
  }
  EXPECT_EQ(plat::ToUtf8(L"\U0001F5B1"), "\xF0\x9F\x96\xB1");
  EXPECT_EQ(plat::ToUtf16(L"\U0001F5B1"), std::u16string(u"\xD83D\xDDB1"));
}

TEST(TextConvert, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"a\xFFz", L"a\uFFFDz"},            // byte that never starts a sequence
      {"a\xE4\xB8", L"a\uFFFD"},          // cut at the end
      {"\xC0\x80", L"\uFFFD"},            // overlong NUL
      {"\xED\xA0\x80", L"\uFFFD"},        // encoded surrogate
      {"\xE4\xB8x", L"\uFFFDx"},          // continuation missing in the middle
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FromUtf8(c.bytes), c.text) << c.bytes;
  EXPECT_EQ(plat::FromUtf16(std::u16string(u"\xD800x")), L"\uFFFDx");  // lone surrogate
  // The flag picks the byte order: false reads the low byte first and true the high byte first. A
  // trailing odd byte is ignored.
  EXPECT_EQ(plat::FromUtf16Bytes(std::string("A\0B\0C", 5), false), L"AB");  // odd byte dropped
  EXPECT_EQ(plat::FromUtf16Bytes(std::string("\0A\0B", 4), true), L"AB");
}

TEST(TextConvert, ParseDecimalFollowsWtoi) {
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {
      {L"2052", 2052}, {L"  -15", -15}, {L"+7", 7}, {L"12abc", 12}, {L"abc", 0}, {L"", 0},
      {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN}, {L"-2147483648", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ParseDecimal(c.text), c.value) << c.text;
}

}  // namespace
