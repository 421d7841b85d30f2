/*
 * Checks FormatW, which takes Windows-style wide formats, and ToLibcWideFormat, which rewrites
 * them for the C library: in the Windows meaning %s in a wide format takes wide text and %S narrow
 * text, while the C library reads %s as narrow.
 */
#include "platform/os/Format.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, WideConversionsKeepTheirWindowsMeaning) {
  EXPECT_EQ(plat::FormatW(L"%slanguage/%d.lan", L"/opt/orvek/", 2052), L"/opt/orvek/language/2052.lan");
  EXPECT_EQ(plat::FormatW(L"%s\n%s", L"配置", L"宏"), L"配置\n宏");
  EXPECT_EQ(plat::FormatW(L"%c|%C|%S", L'宏', 'x', "narrow"), L"宏|x|narrow");
  // %.1f of 2.25 gives 2.2, because 2.25 lies halfway and is rounded to even.
  EXPECT_EQ(plat::FormatW(L"100%% %-4s|%04X|%.1f", L"ab", 0x1F, 2.25), L"100% ab  |001F|2.2");
  EXPECT_EQ(plat::FormatW(L"%ls %I64d", L"wide", static_cast<long long>(1) << 40), L"wide 1099511627776");
}

TEST(Format, LongResultsAreNotCut) {
  std::wstring long_text(5000, L'x');
  EXPECT_EQ(plat::FormatW(L"[%s]", long_text.c_str()), L"[" + long_text + L"]");
}

TEST(Format, RewritesOnlyConversionsWithoutLength) {
  EXPECT_EQ(plat::ToLibcWideFormat(L"%s %5s %ls %hs %d %%s %S"), L"%ls %5ls %ls %hs %d %%s %s");
  EXPECT_EQ(plat::ToLibcWideFormat(L"trailing %"), L"trailing %");
}

}  // namespace
