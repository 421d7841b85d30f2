// Cost of the store operations the pages run on every control change, of the set-up of a new
// model database, and of the macro event lists; and what the disk synchronisation setting of
// the connection costs per write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "store/SQLiteDB.h"
#include "store/SQLiteStatement.h"
#include "store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

struct OpenStore {
  OpenStore() {
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    store.OpenDatabase(dir.Folder(), L"bench");
    profile = store.SetUpProfiles();
  }
  TempDir dir;
  SettingsStore store;
  int profile = 0;
};

// One setting stored, as a page does on a control change, through the store's own connection
// (write-ahead log, NORMAL synchronisation: survives a crash).  Stays well under a millisecond.
void BM_SetConfigValue(benchmark::State& state) {
  OpenStore s;
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(s.store.SetConfigInt(s.profile, L"dpi_group3_value", 400 + (++n % 50) * 50));
}
BENCHMARK(BM_SetConfigValue);

// One setting read, as a sender does before building its report.
void BM_GetConfigValue(benchmark::State& state) {
  OpenStore s;
  for (auto _ : state) benchmark::DoNotOptimize(s.store.GetConfigInt(s.profile, L"dpi_group3_value"));
}
BENCHMARK(BM_GetConfigValue);

void BM_SetActiveProfile(benchmark::State& state) {
  OpenStore s;
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.store.SetActiveProfile(1 + (++n % 4)));
}
BENCHMARK(BM_SetActiveProfile);

// A new profile row with its 36 configuration rows.
void BM_AddProfile(benchmark::State& state) {
  OpenStore s;
  ProfileInfo info;
  info.name = L"Profile";
  for (auto _ : state) benchmark::DoNotOptimize(s.store.AddProfile(info));
}
BENCHMARK(BM_AddProfile);

// First start with a model: the file, its schema and four seeded profiles.
void BM_CreateAndSetUpDatabase(benchmark::State& state) {
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  TempDir dir;
  SettingsStore store;
  int n = 0;
  for (auto _ : state) {
    const std::wstring model = L"m" + std::to_wstring(n++);
    store.SwitchModel(dir.Folder(), model);
    benchmark::DoNotOptimize(store.SetUpProfiles());
  }
}
BENCHMARK(BM_CreateAndSetUpDatabase)->Unit(benchmark::kMillisecond);

// Saving an edited macro of state.range(0) events (the editor's limit is 200).
void BM_ReplaceMacroItems(benchmark::State& state) {
  OpenStore s;
  const int macro = s.store.AddMacro(L"bench");
  std::vector<MacroItem> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(MacroItem{0, macro, 2 + i % 2, i, 4 + i % 26, 10, L"A"});
  for (auto _ : state) {
    s.store.DeleteMacroItems(macro);
    benchmark::DoNotOptimize(s.store.AddMacroItems(items));
  }
}
BENCHMARK(BM_ReplaceMacroItems)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The macro page's save: the events replaced as one unit that keeps the old ones on failure.
void BM_ReplaceMacroItemsAsOneUnit(benchmark::State& state) {
  OpenStore s;
  const int macro = s.store.AddMacro(L"bench");
  std::vector<MacroItem> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(MacroItem{0, macro, 2 + i % 2, i, 4 + i % 26, 10, L"A"});
  for (auto _ : state) benchmark::DoNotOptimize(s.store.ReplaceMacroItems(macro, items));
}
BENCHMARK(BM_ReplaceMacroItemsAsOneUnit)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// Reading a macro's events for the macro image.
void BM_ListMacroItems(benchmark::State& state) {
  OpenStore s;
  const int macro = s.store.AddMacro(L"bench");
  std::vector<MacroItem> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(MacroItem{0, macro, 2 + i % 2, i, 4 + i % 26, 10, L"A"});
  s.store.AddMacroItems(items);
  std::vector<MacroItem> read;
  for (auto _ : state) benchmark::DoNotOptimize(s.store.ListMacroItems(macro, read));
}
BENCHMARK(BM_ListMacroItems)->Arg(200)->Unit(benchmark::kMicrosecond);

// One stored setting under each disk synchronisation level with the store's write-ahead log
// (0 off; 1 normal, as the store runs; 2 full): what each level costs the user-interface thread.
void BM_UpdateBySynchronousLevel(benchmark::State& state) {
  TempDir dir;
  SQLiteDB db;
  const std::string file = (dir.Path() / "sync.db").string();
  db.OpenConnection(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
  db.Execute(
      "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, key TEXT, "
      "value TEXT); INSERT INTO t_configdata(profile, key, value) VALUES (1, 'report_rate', '2');",
      nullptr, nullptr);
  // OpenConnection has set the write-ahead log; only the level changes.
  const std::string pragma = "PRAGMA synchronous = " + std::to_string(state.range(0));
  db.Execute(pragma.c_str(), nullptr, nullptr);
  int n = 0;
  for (auto _ : state) {
    SQLiteStatement st;
    db.Prepare(st, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?", -1);
    const std::string value = std::to_string(++n % 4);
    st.BindText(1, value.data(), static_cast<int>(value.size()));
    st.BindInt(2, 1);
    st.BindText(3, "report_rate", 11);
    benchmark::DoNotOptimize(st.Step());
  }
}
BENCHMARK(BM_UpdateBySynchronousLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
