/*
 * Tests the language-text lookup against language files in temporary folders and against the files
 * shipped with the program. A fixture saves the global current language and restores it after each
 * test, together with an empty app folder, so no test leaves state behind for the next one. The
 * tests show that a lookup reads the file for whichever language is current when it is called.
 * They also show how locale names map to Windows language ids, with 1033 as the fallback, and that
 * both shipped files parse with the same ids and no empty text.
 */
#include "platform/os/Language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/os/Folders.h"
#include "platform/os/ProfileString.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

class LanguageTest : public ::testing::Test {
 protected:
  // CurrentLanguage is a global shared by every test in the process, so it is saved here for
  // TearDown to put back.
  void SetUp() override { m_saved = plat::CurrentLanguage; }
  void TearDown() override {
    plat::CurrentLanguage = m_saved;
    // Clears the app folder so a later test does not look up texts in a temporary folder that
    // belonged to this test.
    plat::SetAppFolder(L"");
  }
  int m_saved = 0;
};

TEST_F(LanguageTest, LookupFollowsTheCurrentLanguageOnEveryCall) {
  TempDir dir;
  dir.Write("language/2052.lan", "[LAN]\n71=首页\n");
  // The English file starts with a UTF-8 byte order mark and the Chinese one does not, so the
  // lookup is checked both with and without it.
  dir.Write("language/1033.lan", "\xEF\xBB\xBF[LAN]\n71=Home\n");
  plat::SetAppFolder(dir.Folder());
  plat::CurrentLanguage = 2052;
  EXPECT_EQ(plat::LanguageFilePath(), dir.Folder() + L"language/2052.lan");
  EXPECT_EQ(plat::GetLanText(L"LAN", 71), L"首页");
  // Only the global is switched and nothing is reloaded, so the next lookup has to pick the 1033
  // file on its own.
  plat::CurrentLanguage = 1033;
  EXPECT_EQ(plat::LanText(71), L"Home");
  EXPECT_EQ(plat::LanText(72), L"");
  EXPECT_EQ(plat::GetLanText(L"OTHER", 71), L"");
  plat::CurrentLanguage = 1041;  // no file for it: every text is empty
  EXPECT_EQ(plat::LanText(71), L"");
}

TEST_F(LanguageTest, LocaleNamesMapToWindowsLanguageIds) {
  struct Case {
    const char* locale;
    int id;
  } cases[] = {
      {"zh_CN.UTF-8", 2052}, {"zh_SG", 4100}, {"zh_TW.UTF-8", 1028}, {"zh", 2052}, {"en_US.UTF-8", 1033},
      {"en_GB", 2057},       {"ja_JP.UTF-8", 1041}, {"de_DE@euro", 1031}, {"C", 1033}, {"POSIX", 1033},
      {"", 1033},            {"idiot", 1033},
  };
  // zh_SG and zh_TW give ids different from plain zh, and the encoding and @modifier suffixes are
  // ignored. C, POSIX, an empty name and an unknown name all fall back to 1033.
  for (const Case& c : cases) EXPECT_EQ(plat::LanguageIdFromLocale(c.locale), c.id) << c.locale;
}

// The shipped language files: both parse, carry the same identifiers, and no text is empty.
std::map<int, std::wstring> ReadShipped(const std::string& name) {
  std::ifstream in(std::string(ORVEK_SOURCE_DIR) + "data/language/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The raw bytes go through the same DecodeTextFile the program uses, so any encoding it accepts
  // is accepted here.
  std::wstringstream text(plat::DecodeTextFile(bytes.str()));
  std::map<int, std::wstring> entries;
  std::wstring line;
  std::getline(text, line);
  EXPECT_EQ(line, L"[LAN]") << name;
  while (std::getline(text, line)) {
    if (line.empty()) continue;
    auto eq = line.find(L'=');
    EXPECT_NE(eq, std::wstring::npos) << name << ": " << plat::ToUtf8(line);
    if (eq == std::wstring::npos) continue;
    int id = plat::ParseDecimal(line.substr(0, eq));
    // Printing the id back and comparing it with the key text rejects keys such as 061 or " 61",
    // whose printed form differs from them.
    EXPECT_EQ(std::to_wstring(id), line.substr(0, eq)) << name << ": " << plat::ToUtf8(line);
    // emplace returns false when the id is already present, which reports a duplicate; the first
    // text is kept.
    EXPECT_TRUE(entries.emplace(id, line.substr(eq + 1)).second) << name << ": duplicate " << id;
  }
  return entries;
}

TEST_F(LanguageTest, ShippedFilesCarryTheSameNonEmptyTexts) {
  auto chinese = ReadShipped("2052.lan");
  auto english = ReadShipped("1033.lan");
  // More than 200 entries rules out two empty or misread files that would pass the id comparison
  // below.
  ASSERT_GT(chinese.size(), 200u);
  std::set<int> chineseIds, englishIds;
  for (const auto& [id, text] : chinese) chineseIds.insert(id);
  for (const auto& [id, text] : english) englishIds.insert(id);
  EXPECT_EQ(chineseIds, englishIds);

  // Through the program's own lookup, from the program folder of the build.
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  for (int language : {2052, 1033}) {
    plat::CurrentLanguage = language;
    // Looping over the Chinese ids covers both files, since the two id sets were just shown to be
    // equal.
    for (int id : chineseIds) EXPECT_FALSE(plat::LanText(id).empty()) << language << " text " << id;
  }
  plat::CurrentLanguage = 2052;
  // Compares one text read through the lookup with the direct parse, so the two decoding paths
  // agree.
  EXPECT_EQ(plat::LanText(61), chinese[61]);
}

}  // namespace
