/*
 * Tests the charset handling in xml: CodePageOfCharset maps a charset name to a code-page number,
 * or to 0 when the name is not in its table, and IconvNameOfCharset gives a non-empty converter
 * name only for names that convert.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/XmlEncoding.h"

namespace {

// A code page can be known with no converter, as for x-cp20001, and EUC-TW converts with no code
// page, so the two lookups are checked separately.
TEST(XmlEncoding, AliasTableNamesCodePagesThatConvert) {
  const struct {
    const wchar_t* name;
    int codePage;
    bool converts;
  } cases[] = {
      {L"UTF-8", 65001, true},
      {L"ksc_5601", 949, true},
      {L"KS_C_5601-1987", 949, true},
      {L"iso-2022-jp", 50220, true},
      {L"GB2312", 936, true},
      {L"x-x-big5", 950, true},
      {L"csShiftJIS", 932, true},
      {L"latin1", 28591, true},
      {L"windows-1251", 1251, true},
      {L"x-cp20001", 20001, false},
      {L"hz-gb-2312", 52936, false},
      {L"EUC-TW", 0, true},  // not in the table: iconv's own name
      {L"no-such-charset", 0, false},
      {L"UTF-8//TRANSLIT", 0, false},
      {L"", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<wchar_t>::length(c.name)));
    EXPECT_EQ(xml::CodePageOfCharset(c.name), c.codePage);
    EXPECT_EQ(!xml::IconvNameOfCharset(c.name).empty(), c.converts);
  }
}

TEST(XmlEncoding, StatefulCodePagesRoundTrip) {
  // ISO-2022-JP switches into a two-byte set and must switch back before the file ends.
  const std::wstring text = L"<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><a v=\"キー\"/>";
  std::wstring report;
  const std::string bytes = xml::EncodeDocumentText(text, report);
  EXPECT_NE(bytes.find("\x1B$B%-!<\x1B(B\"/>"), std::string::npos);
  report.clear();
  // Decoding reads the declaration back and records the encoding it used in report as
  // encoding=NAME.
  EXPECT_EQ(xml::DecodeDocumentBytes(bytes, report), text);
  EXPECT_EQ(report, L"encoding=ISO-2022-JP");
}

}  // namespace
