/*
 * Tests GetPrivateProfileString, the INI lookup that language files go through. The same content
 * saved as UTF-8 with and without a byte order mark, and as UTF-16 in both byte orders, must give
 * the same values. Section and key names match without regard to case, values are cut to the
 * buffer size, and a file that changes or disappears after a first read is noticed. The two
 * helpers turn text into UTF-16 bytes behind the matching byte order mark.
 */
#include "platform/os/ProfileString.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

std::string Utf16Le(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  // Each UTF-16 code unit is written low byte first after the FF FE mark.
  for (char16_t u : plat::ToUtf16(text)) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// Same as Utf16Le, but each code unit is written high byte first after an FE FF mark.
std::string Utf16Be(const std::wstring& text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t u : plat::ToUtf16(text)) {
    bytes += static_cast<char>(u >> 8);
    bytes += static_cast<char>(u & 0xFF);
  }
  return bytes;
}

// Holds a comment line, CRLF line ends, spaces around a key and a value, and a quoted value, so
// every encoding is held to the same trimming rules.
const std::wstring kIni = L"; language file\r\n[LAN]\r\n1=配置文件\r\n  61 =  Profile  \r\n7=\"  quoted  \"\r\n";

TEST(ProfileString, EveryEncodingReadsTheSameValues) {
  const std::string encodings[] = {plat::ToUtf8(kIni), "\xEF\xBB\xBF" + plat::ToUtf8(kIni), Utf16Le(kIni), Utf16Be(kIni)};
  for (const std::string& bytes : encodings) {
    TempDir dir;
    std::wstring path = plat::FromUtf8(dir.Write("lang.lan", bytes).string());
    EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"1", L"", 260, path), L"配置文件");
    // The spaces around the key 61 and around the value Profile are dropped.
    EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"61", L"", 260, path), L"Profile");
    // The quotes are removed, but the spaces inside them are kept.
    EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"7", L"", 260, path), L"  quoted  ");
  }
}

TEST(ProfileString, LookupRules) {
  TempDir dir;
  std::wstring path = plat::FromUtf8(
      dir.Write("a.ini", "[Lan]\nKey=first\nkey=second\nbare\n[other]\nonly=here\n[LAN]\nlate=value\n").string());
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } cases[] = {
      {L"LAN", L"KEY", L"first"},     // names compare without case; the first key wins
      {L"lan", L"late", L"value"},    // a repeated section continues the first
      {L"LAN", L"bare", L""},         // a line without '=' is a key without value
      {L"LAN", L"only", L"dflt"},     // keys of another section are not seen
      {L"missing", L"Key", L"dflt"},
      {L"LAN", L"missing", L"dflt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::GetPrivateProfileString(c.section, c.key, L"dflt", 260, path), c.expected) << c.key;
  }
  // A file that does not exist yields the default.
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"1", L"dflt", 260, dir.Folder() + L"none.ini"), L"dflt");
}

TEST(ProfileString, ValuesAreCutToTheBuffer) {
  TempDir dir;
  std::wstring long_value(300, L'长');
  std::wstring path = plat::FromUtf8(dir.Write("a.lan", plat::ToUtf8(L"[LAN]\n5=" + long_value + L"\n")).string());
  // A buffer of 260 holds 259 characters plus the terminator, so the 300-character value comes
  // back as its first 259 characters.
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"5", L"", 260, path), long_value.substr(0, 259));
  // A buffer of 1 has room only for the terminator, so the value comes back empty.
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"5", L"", 1, path), L"");
  // The default is cut the same way: a buffer of 4 turns ten d's into "ddd".
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"none", std::wstring(10, L'd'), 4, path), L"ddd");
}

TEST(ProfileString, AChangedFileIsReadAgain) {
  TempDir dir;
  auto file = dir.Write("a.lan", "[LAN]\n1=old\n");
  std::wstring path = plat::FromUtf8(file.string());
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"1", L"", 260, path), L"old");
  dir.Write("a.lan", "[LAN]\n1=new\n");  // same size; give it another time stamp to be sure
  timespec times[2] = {{1, 0}, {1, 0}};
  // Sets the access and modification times to 1 s after the epoch. The rewritten file then differs
  // from the first read in its time stamp even though its size is the same.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"1", L"", 260, path), L"new");
  std::filesystem::remove(file);
  // Once the file is removed the default comes back, so no value from the earlier read is served.
  EXPECT_EQ(plat::GetPrivateProfileString(L"LAN", L"1", L"gone", 260, path), L"gone");
}

}  // namespace
