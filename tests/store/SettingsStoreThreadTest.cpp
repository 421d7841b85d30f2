// The store used from the user-interface thread and the device worker at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using store_test::QueryOne;
using testing_support::TempDir;

TEST(SettingsStoreThreadTest, ReadersNeverSeeAProfileWithoutItsConfiguration) {
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.OpenDatabase(dir.Folder(), L"kestrel"));
  std::atomic<bool> done{false};
  std::atomic<int> incomplete{0};
  std::atomic<int> rounds{0};

  std::thread reader([&] {
    std::vector<ProfileInfo> profiles;
    while (!done.load()) {
      store.ListProfiles(profiles);
      for (const ProfileInfo& p : profiles) {
        std::wstring value;
        // The last key seeded: present as soon as its profile can be listed.
        if (!store.GetConfigValue(p.profile, L"notify_fardistance", value)) ++incomplete;
      }
      ++rounds;
    }
  });
  for (int i = 0; i < 150; ++i) {
    ProfileInfo info;
    info.name = L"P" + std::to_wstring(i);
    ASSERT_GT(store.AddProfile(info), 0);
  }
  // Let the reader finish at least one pass over the full list.
  const int seen = rounds.load();
  while (rounds.load() < seen + 2) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(incomplete.load(), 0);
  EXPECT_EQ(QueryOne(dir.Path() / "db" / "kestrel_datav3.db", "SELECT count(*) FROM t_configdata"), "5400");
}

TEST(SettingsStoreThreadTest, WorkerWritesWhileTheModelIsSwitched) {
  const int language = plat::CurrentLanguage;
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  TempDir dir;
  SettingsStore store;
  for (const wchar_t* model : {L"beta", L"alpha"}) {
    ASSERT_TRUE(store.SwitchModel(dir.Folder(), model));
    ASSERT_EQ(store.SetUpProfiles(), 1);
  }
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // The device worker storing read-back values and macro events while the user switches.
    int n = 0;
    while (!done.load()) {
      store.SetConfigInt(1, L"dpi_index", n % 6);
      store.GetConfigInt(1, L"dpi_index");
      store.AddMacroItems({MacroItem{0, 1, 2, n, 4, 10, L"A"}, MacroItem{0, 1, 3, n + 1, 4, 10, L"A"}});
      ++n;
    }
  });
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(store.SwitchModel(dir.Folder(), i % 2 == 0 ? L"beta" : L"alpha"));
    EXPECT_EQ(store.SetUpProfiles(), 1);
  }
  done = true;
  worker.join();
  store.CloseDatabase();
  for (const char* model : {"alpha", "beta"}) {
    const auto file = dir.Path() / "db" / (std::string(model) + "_datav3.db");
    EXPECT_EQ(QueryOne(file, "PRAGMA integrity_check"), "ok") << model;
    EXPECT_EQ(QueryOne(file, "SELECT count(*) FROM t_profile_data"), "4") << model;
    // Events are stored in pairs, one transaction each.
    EXPECT_EQ(std::stoi(QueryOne(file, "SELECT count(*) FROM t_macrorecord")) % 2, 0) << model;
  }
  plat::CurrentLanguage = language;
  plat::SetAppFolder(L"");
}

}  // namespace
