/*
 * Tests registry keys kept as folders on disk, with their values in one "values" file next to a
 * ".lock" file. Values must come back unchanged after reopening, whatever characters they hold. A
 * write needs a key that was created first and leaves only those two files behind. Damaged content
 * is read line by line, keeping every good value, and a FIFO in place of the values file does not
 * block. The AppRegistry test covers the application's key under XDG_CONFIG_HOME: reading creates
 * the key, and integers are parsed from decimal text.
 */
#include "platform/os/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/ProductName.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(Registry, ValuesRoundTripWithAwkwardCharacters) {
  TempDir dir;
  plat::RegistryKey key(dir.Folder() + L"key");
  ASSERT_TRUE(key.Create());
  // Names and values with '=', quotes, line breaks, a carriage return, a backslash, non-ASCII
  // text, a character outside the BMP and an empty value, all of which a line-based file has to
  // escape to read them back.
  const std::pair<std::wstring, std::wstring> values[] = {
      {L"LCID", L"2052"}, {L"a=b", L"x=y"}, {L"Run", L"\"/opt/orvek driver\" -autorun"},
      {L"multi", L"line 1\nline 2\r\\end"}, {L"名称", L"配置 \U0001F5B1"}, {L"empty", L""},
  };
  for (const auto& [name, value] : values) ASSERT_TRUE(key.SetString(name, value));
  // A second object on the same folder reads what the first one wrote.
  plat::RegistryKey reopened(dir.Folder() + L"key");
  for (const auto& [name, value] : values) EXPECT_EQ(reopened.QueryString(name), value) << plat::ToUtf8(name);
  EXPECT_TRUE(reopened.DeleteValue(L"LCID"));
  EXPECT_FALSE(reopened.QueryString(L"LCID").has_value());
  // Five of the six values remain after the delete.
  EXPECT_EQ(reopened.ReadAll().size(), std::size(values) - 1);
}

TEST(Registry, WritesNeedAnExistingKeyAndLeaveNoTemporaryFiles) {
  TempDir dir;
  plat::RegistryKey missing(dir.Folder() + L"missing");
  // Without Create the write fails and, as the next check shows, makes no folder.
  EXPECT_FALSE(missing.SetString(L"LCID", L"1033"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));

  plat::RegistryKey key(dir.Folder() + L"key");
  ASSERT_TRUE(key.Create());
  // Twenty rewrites of the same value; any file a write left behind would show up in the listing
  // below.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(key.SetString(L"n", std::to_wstring(i)));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "key")) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".lock", "values"}));
  EXPECT_EQ(key.QueryString(L"n"), L"19");
}

TEST(Registry, DamagedLinesAreSkippedAndEveryGoodValueKept) {
  // Serialize produces the file text for two values, which the damaged cases below are built from.
  const std::string good = plat::RegistryKey::Serialize({{L"LCID", L"2052"}, {L"exit_mode", L"1"}});
  const plat::RegistryKey::Values both{{L"LCID", L"2052"}, {L"exit_mode", L"1"}};
  const plat::RegistryKey::Values lcidOnly{{L"LCID", L"2052"}};
  const struct {
    std::string bytes;
    plat::RegistryKey::Values expected;
  } cases[] = {
      {"", {}},
      {"\x7F" "ELF\x02\x01garbage", {}},                            // foreign content
      {good.substr(0, good.size() - 3), lcidOnly},                    // cut inside the last line
      {good.substr(0, good.size() - 1), both},                        // no final line break
      {good + "no separator here\n", both},                           // a line without a value
      {"orvek-registry 1\nbad=\\q\nLCID=2052\nexit_mode=1\n", both},  // unknown escape first
      {good + "x=\xFF\xFE\n", both},                                  // invalid UTF-8
      {"LCID=2052\nexit_mode=1", both},                               // no header line
      {good + std::string(1u << 20, 'z') + "\nlate=1\n", both},        // over a mebibyte
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("key/values", c.bytes);
    plat::RegistryKey key(dir.Folder() + L"key");
    // Each case gets a fresh folder; the first 40 bytes identify the failing case.
    EXPECT_EQ(key.ReadAll(), c.expected) << c.bytes.substr(0, 40);
    // The next write keeps what was read.
    ASSERT_TRUE(key.SetString(L"DeviceType", L"101"));
    plat::RegistryKey::Values after = c.expected;
    after[L"DeviceType"] = L"101";
    // Reading again shows that the rewritten file holds exactly the values read before plus
    // DeviceType.
    EXPECT_EQ(key.ReadAll(), after);
  }
}

TEST(Registry, AFifoInPlaceOfTheValuesFileReadsAsNoValuesWithoutBlocking) {
  TempDir dir;
  plat::RegistryKey key(dir.Folder() + L"key");
  ASSERT_TRUE(key.Create());
  // A FIFO opened for reading blocks until a writer appears unless it is opened non-blocking, so
  // this test hangs if ReadAll opens it plainly.
  ASSERT_EQ(::mkfifo((dir.Path() / "key" / "values").c_str(), 0600), 0);
  EXPECT_TRUE(key.ReadAll().empty());
}

TEST(AppRegistry, ReadCreatesTheKeyAndParsesDecimalText) {
  TempDir dir;
  // Points XDG_CONFIG_HOME at the temporary folder, so the app key is created there in a folder
  // named after the default product name.
  ScopedEnv config("XDG_CONFIG_HOME", dir.Path().string());
  const std::wstring folder = dir.Folder() + plat::kDefaultProductName + L"/";
  EXPECT_FALSE(plat::PathIsDirectory(folder));
  plat::WriteAppRegInt(L"exit_mode", 1);  // the key does not exist: nothing is written
  // A value that is missing reads as 0.
  EXPECT_EQ(plat::ReadAppRegInt(L"exit_mode"), 0);
  EXPECT_TRUE(plat::PathIsDirectory(folder));  // reading created the key

  struct Case {
    std::wstring stored;
    int value;
  } cases[] = {{L"1", 1}, {L"101", 101}, {L"-3", -3}, {L" 42x", 42}, {L"abc", 0}, {L"", 0}};
  // " 42x" gives 42, because leading spaces are skipped and parsing stops at the first non-digit;
  // "abc" and the empty string give 0.
  for (const Case& c : cases) {
    plat::WriteAppRegString(L"DeviceType", c.stored);
    EXPECT_EQ(plat::ReadAppRegInt(L"DeviceType"), c.value) << plat::ToUtf8(c.stored);
  }
  plat::WriteAppRegInt(L"autorun_minimize", -7);
  // The integer is stored as decimal text, sign included.
  EXPECT_EQ(plat::AppRegistryKey().QueryString(L"autorun_minimize"), L"-7");
}

}  // namespace
