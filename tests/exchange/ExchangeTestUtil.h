// The fixture of the profile and macro file tests: a real settings database in a temporary
// folder with the four profiles of a new database (Chinese names) and their lighting rows, and
// a task queue that records what an import asked for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/ImportedSettingsSink.h"
#include "store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace exchange_test {

// Records the writes an import asks for: "profile", "large profile", "macros".
class RecordingTasks : public ImportedSettingsSink {
 public:
  void QueueProfileWrite(bool largeModel) override { codes.push_back(largeModel ? "large profile" : "profile"); }
  void QueueMacroWrite() override { codes.push_back("macros"); }
  std::vector<std::string> codes;
};

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path DatabaseFile() const { return m_dir.Path() / "db" / "kestrel_datav3.db"; }
  // A path in the temporary folder (the file need not exist).
  std::wstring PathOf(const std::string& name) const;
  // Writes bytes to a file in the temporary folder; its path.
  std::wstring WriteFile(const std::string& name, const std::string& bytes) const;

  // Every row of the database's tables, for checking that something changed nothing.  With a
  // profile, the rows of that profile are left out.
  std::vector<std::string> Snapshot(int exceptProfile = 0) const;
  // The rows of one profile: configuration (key=value), button assignments and lighting rows.
  std::vector<std::string> ProfileRows(int profile) const;

  std::wstring Config(int profile, const std::wstring& key);

  testing_support::TempDir m_dir;
  SettingsStore m_store;
  RecordingTasks m_tasks;

 private:
  int m_language = 0;
};

}  // namespace exchange_test
