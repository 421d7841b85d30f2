// Fuzz target: any bytes as a profile file and as a macro file, imported into a real settings
// database.  Nothing may crash or hang, and whatever the file says, the imports stay inside
// their bounds: the profile import writes only the target profile's button assignments (layer
// 0, buttons of the model), its existing lighting rows and configuration rows, and queues one
// task; the macro import adds at most one macro.  The other profiles, the texts and the other
// macros never change.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/MacroFile.h"
#include "exchange/ProfileFile.h"
#include "platform/os/TextConvert.h"
#include "store/ConfigDefaults.h"
#include "store/SettingsStore.h"

namespace {

constexpr int kTarget = 2;
constexpr int kProfiles = 4;
const std::vector<int> kButtons = {0, 1, 2, 3, 4, 5, 6, 7, 8};

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Tasks : ImportedSettingsSink {
  void QueueProfileWrite(bool) override { codes.push_back(1); }
  void QueueMacroWrite() override { codes.push_back(2); }
  std::vector<int> codes;
};

// Everything the imports must leave alone, as text.
std::string Untouchable(SettingsStore& store) {
  std::string state;
  for (int profile = 1; profile <= kProfiles; ++profile) {
    if (profile == kTarget) continue;
    for (const ConfigDefault& entry : ConfigDefaults()) {
      std::wstring value;
      store.GetConfigValue(profile, entry.key, value);
      state += plat::ToUtf8(value) + ",";
    }
    std::vector<KeyMacroData> keys;
    state += std::to_string(store.ListKeyMacros(profile, keys)) + ";";
    std::vector<LightData> lights;
    store.ListLights(profile, lights);
    for (const LightData& l : lights) state += std::to_string(l.brightness) + "." + std::to_string(l.status) + ",";
  }
  std::vector<ProfileInfo> profiles;
  store.ListProfiles(profiles);
  for (const ProfileInfo& p : profiles) state += plat::ToUtf8(p.name) + "|";
  std::vector<TextInfo> texts;
  state += std::to_string(store.ListTexts(texts)) + ";";
  std::vector<MacroData> macros;
  store.ListMacros(macros);
  for (const MacroData& m : macros) {
    std::vector<MacroItem> items;
    state += plat::ToUtf8(m.name) + ":" + std::to_string(store.ListMacroItems(m.macro_id, items)) + ",";
  }
  return state;
}

struct World {
  World() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvek-fuzz-exchange-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr);
    folder = pattern;
    file = folder + "/input.xml";
    Check(store.OpenDatabase(plat::FromUtf8(folder + "/"), L"fuzz"));
    for (int i = 1; i <= kProfiles; ++i) {
      ProfileInfo info;
      info.name = L"Profile " + std::to_wstring(i);
      Check(store.AddProfile(info) == i);
      Check(store.EnsureDefaultLights(i));
    }
    Check(store.SetActiveProfile(1));
    TextInfo text;
    text.name = L"t";
    text.content = L"hello";
    Check(store.AddText(text) > 0);
    MacroData macro;
    macro.name = L"kept";
    const int id = store.AddMacro(macro);
    Check(id > 0);
    MacroItem item;
    item.macro_id = id;
    item.type = 2;
    Check(store.AddMacroItem(item) > 0);
    baseline = Untouchable(store);
  }
  ~World() {
    store.CloseDatabase();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static World& Get() {
    static World world;
    return world;
  }
  std::string folder, file, baseline;
  SettingsStore store;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = World::Get();
  std::FILE* out = std::fopen(w.file.c_str(), "wb");
  Check(out != nullptr);
  Check(std::fwrite(data, 1, size, out) == size);
  Check(std::fclose(out) == 0);
  const std::wstring path = plat::FromUtf8(w.file);

  Tasks tasks;
  const bool applied = ProfileFile(w.store, {101, true, kButtons}).Import(kTarget, path, tasks);
  Check(tasks.codes.size() == (applied ? 1u : 0u));
  std::vector<KeyMacroData> keys;
  w.store.ListKeyMacros(kTarget, keys);
  for (const KeyMacroData& key : keys) {
    Check(key.fn_layer == 0 && key.key_code >= 0 && key.key_code <= 8);
    Check(key.macro_value != 0 || key.macro_value2 != 0);
  }
  Check(w.store.CountLights(kTarget) == 7);
  for (const ConfigDefault& entry : ConfigDefaults()) {
    std::wstring value;
    Check(w.store.GetConfigValue(kTarget, entry.key, value));
  }

  tasks.codes.clear();
  const MacroFile::ImportResult result = MacroFile(w.store).Import(path, tasks);
  Check(result.read || result.macro_id == 0);
  Check(tasks.codes.size() == (result.macro_id != 0 ? 1u : 0u));
  if (result.macro_id != 0) {
    MacroData macro;
    Check(w.store.GetMacro(result.macro_id, macro) && macro.name == result.name);
    Check(w.store.DeleteMacro(result.macro_id));
  }

  Check(Untouchable(w.store) == w.baseline);
  return 0;
}
