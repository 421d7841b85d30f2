#include "exchange/ProfileFile.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/XmlBuilder.h"
#include "exchange/XmlDocument.h"
#include "platform/os/TextConvert.h"
#include "store/ConfigDefaults.h"
#include "store/DpiStages.h"
#include "store/PerformanceValues.h"
#include "store/ProfileLinks.h"
#include "store/SettingsStore.h"

namespace {

constexpr int kCarriedDpiStages = 5;  // DPI1 ... DPI5 hold stages 0 ... 4

// The performance settings under "Mouse", in file order: element name and configuration key.
struct MouseSetting {
  const wchar_t* element;
  const wchar_t* key;
};
constexpr MouseSetting kMouseSettings[] = {
    {L"button_respondtime", L"button_respondtime"},
    {L"report_rate", L"report_rate"},
    {L"sensor_flag", L"sensor_flag"},
    {L"liftoff_height", L"liftoff_height"},
    {L"scroll_flag", L"scroll_flag"},
    // The file's name for the high-speed mode; the configuration key "e-sports_flag" is not carried.
    {L"e-sports_flag", L"highspeed_mode"},
    {L"leftbtn_lock", L"leftbtn_lock"},
};

constexpr const wchar_t* kDpiAttributes[] = {L"dpi_flag", L"dpi_index", L"dpi_count"};

std::wstring DpiElement(int stage) {
  return L"DPI" + std::to_wstring(stage + 1);
}

int Number(const XmlDocument& doc, std::wstring_view attribute) {
  return plat::ParseDecimal(doc.GetAttrib(attribute));
}

// Makes the element path current, counted from the document's top: profile, profileinfo, then
// the given names below it.  Every lookup starts from the top, so the order of the sections in
// a file does not matter; the first element of a name is taken.
bool Enter(XmlDocument& doc, std::initializer_list<std::wstring_view> below) {
  doc.ResetPos();
  if (!doc.FindElem(L"profile") || !doc.IntoElem() || !doc.FindElem(L"profileinfo")) return false;
  for (std::wstring_view name : below) {
    if (!doc.IntoElem() || !doc.FindElem(name)) return false;
  }
  return true;
}

}  // namespace

ProfileFile::ProfileFile(SettingsStore& store, Model model) : m_store(store), m_model(std::move(model)) {}

bool ProfileFile::IsLargeModel() const {
  return m_model.dev_type > kLargeTypeLimit;
}

bool ProfileFile::Export(int profile, const std::wstring& name, const std::wstring& path) const {
  std::wstring stored;
  if (!m_store.GetProfileName(profile, stored)) return false;

  XmlBuilder w;
  w.Add(L"profile");
  w.Into();
  w.Add(L"profileinfo");
  w.Set(L"name", name);
  // The applications the profile follows; a profile without links writes no attribute, so its
  // file stays as files were before links existed.
  std::wstring app;
  m_store.GetProfileApp(profile, app);
  if (const std::wstring links = ProfileLinks::Parse(app).Format(); !links.empty()) w.Set(L"app", links);
  w.Into();

  w.Add(L"keyitems");
  w.Into();
  std::vector<KeyMacroData> keys;
  m_store.ListKeyMacros(profile, keys);
  for (const KeyMacroData& key : keys) {
    w.Add(L"item");
    w.Set(L"key_code", key.key_code);
    w.Set(L"macro_type", key.macro_type);
    w.Set(L"macro_value", key.macro_value);
    w.Set(L"macro_value2", key.macro_value2);
    w.Set(L"macro_value3", key.macro_value3);
    w.Set(L"macro_desc", key.macro_desc);
  }
  w.Out();

  if (m_model.has_lighting) {
    w.Add(L"Lightitems");
    w.Set(L"lightmode", m_store.GetActiveLightMode(profile));
    w.Into();
    std::vector<LightData> lights;
    m_store.ListLights(profile, lights);
    for (const LightData& light : lights) {
      w.Add(L"item");
      w.Set(L"light_mode", light.mode);
      w.Set(L"brightness", light.brightness);
      w.Set(L"speed", light.speed);
      w.Set(L"direction", light.direction);
      w.Set(L"colorful", light.colorful);
      w.Set(L"colorindex", light.colorindex);
      w.Set(L"color_value", light.color_value);
    }
    w.Out();
  }

  w.Add(L"Mouse_DPI");
  for (const wchar_t* key : kDpiAttributes) w.Set(key, m_store.GetConfigInt(profile, key));
  w.Into();
  for (int stage = 0; stage < kCarriedDpiStages; ++stage) {
    w.Add(DpiElement(stage));
    w.Set(L"value", m_store.GetConfigInt(profile, DpiValueKey(stage)));
    w.Set(L"color", m_store.GetConfigInt(profile, DpiColorKey(stage)));
  }
  w.Out();

  w.Add(L"Mouse");
  w.Into();
  for (const MouseSetting& setting : kMouseSettings) {
    w.Add(setting.element);
    w.Set(L"value", m_store.GetConfigInt(profile, setting.key));
  }
  w.Out();

  return w.Save(path);
}

bool ProfileFile::Import(int profile, const std::wstring& path, ImportedSettingsSink& tasks) const {
  // Never write rows for a profile the store does not have.
  std::wstring stored;
  if (!m_store.GetProfileName(profile, stored)) return false;
  XmlDocument doc;
  if (!doc.Load(path) || !Enter(doc, {})) return false;

  // Everything the file changes reaches the database as one unit: a crash or a failed commit
  // never leaves half a profile imported.
  const bool applied = m_store.RunAsOneUnit([&] {
    ApplyKeys(profile, doc);
    ApplyLights(profile, doc);
    ApplySettings(profile, doc);
    ApplyLinks(profile, doc);
    return true;
  });
  if (!applied) return false;
  tasks.QueueProfileWrite(IsLargeModel());
  return true;
}

void ProfileFile::ApplyKeys(int profile, XmlDocument& doc) const {
  // Button assignments: the file's replace the profile's, always on layer 0.  A button named
  // more than once gets its last item, in that item's place, as if each had been stored in
  // turn; collecting them first keeps a file of many items from costing one write each.
  m_store.DeleteProfileKeyMacros(profile);
  std::vector<KeyMacroData> keys;
  if (Enter(doc, {L"keyitems"}) && doc.IntoElem()) {
    while (doc.FindElem(L"item")) {
      KeyMacroData key;
      key.profile = profile;
      key.fn_layer = 0;
      key.key_code = Number(doc, L"key_code");
      if (std::find(m_model.key_codes.begin(), m_model.key_codes.end(), key.key_code) == m_model.key_codes.end()) {
        continue;  // a button this model does not have
      }
      key.macro_type = Number(doc, L"macro_type");
      key.macro_value = Number(doc, L"macro_value");
      key.macro_value2 = Number(doc, L"macro_value2");
      key.macro_value3 = Number(doc, L"macro_value3");
      key.macro_desc = doc.GetAttrib(L"macro_desc");
      std::erase_if(keys, [&](const KeyMacroData& k) { return k.key_code == key.key_code; });
      keys.push_back(std::move(key));
    }
  }
  for (const KeyMacroData& key : keys) {
    // An item whose two values are 0 leaves the button at its default: nothing to store.
    if (key.macro_value != 0 || key.macro_value2 != 0) m_store.SaveKeyMacro(key);
  }
}

void ProfileFile::ApplyLights(int profile, XmlDocument& doc) const {
  // Lighting: only the rows the profile has; a mode without a row is neither updated nor made
  // active (that would leave the profile without an active mode).  Each mode's row is written
  // once, with the values of its last item.
  if (m_model.has_lighting && Enter(doc, {L"Lightitems"})) {
    std::vector<LightData> rows;
    m_store.ListLights(profile, rows);
    auto rowOf = [&rows](int mode) {
      return std::find_if(rows.begin(), rows.end(), [mode](const LightData& row) { return row.mode == mode; });
    };
    const int active = Number(doc, L"lightmode");
    if (rowOf(active) != rows.end()) m_store.SetActiveLight(profile, active);
    std::vector<bool> changed(rows.size(), false);
    if (doc.IntoElem()) {
      while (doc.FindElem(L"item")) {
        const auto row = rowOf(Number(doc, L"light_mode"));
        if (row == rows.end()) continue;
        row->brightness = Number(doc, L"brightness");
        row->speed = Number(doc, L"speed");
        row->direction = Number(doc, L"direction");
        row->colorful = Number(doc, L"colorful");
        row->colorindex = Number(doc, L"colorindex");
        row->color_value = Number(doc, L"color_value");
        changed[static_cast<std::size_t>(row - rows.begin())] = true;
      }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // config_func and reserved keep their stored values.
      if (changed[i]) m_store.UpdateLight(profile, rows[i].mode, rows[i]);
    }
  }
}

// A value from a file is what somebody wrote: it is brought into what the mouse accepts before
// it is stored, like every value a page stores.
int ProfileFile::Clamped(const std::wstring& key, int value, int dpiCount) const {
  auto within = [value](int low, int high) { return std::clamp(value, low, high); };
  if (key == L"button_respondtime") return perf_value::ClampDebounce(value);
  if (key == L"report_rate") return perf_value::ReportRateHz(value) != 0 ? value : 0;
  if (key == L"sensor_flag") return value & perf_value::kSensorMask;
  if (key == L"liftoff_height" || key == L"scroll_flag" || key == L"highspeed_mode") return within(0, 1);
  if (key == L"dpi_count") return dpi::ClampCount(value);
  if (key == L"dpi_index") return dpi::ClampIndex(value, dpiCount);
  return value;
}

void ProfileFile::ApplyLinks(int profile, XmlDocument& doc) const {
  // Only a file that carries links replaces the profile's; older files leave them alone.
  if (!Enter(doc, {})) return;
  const ProfileLinks links = ProfileLinks::Parse(doc.GetAttrib(L"app"));
  if (links.Empty()) return;
  m_store.SetProfileApp(profile, L"");
  // Each application leads to one profile: a link the file brings moves here.
  for (const std::wstring& name : links.Names()) m_store.LinkProfileApp(profile, name);
}

void ProfileFile::ApplySettings(int profile, XmlDocument& doc) const {
  // Configuration values are stored as decimal text; keys the profile has no row for stay
  // without one (SetConfigValue inserts nothing).
  if (Enter(doc, {L"Mouse_DPI"})) {
    const int count = dpi::ClampCount(Number(doc, L"dpi_count"));
    for (const wchar_t* key : kDpiAttributes) m_store.SetConfigInt(profile, key, Clamped(key, Number(doc, key), count));
    const int limit = dpi::MaxValue(m_model.dev_type);
    for (int stage = 0; stage < kCarriedDpiStages; ++stage) {
      if (!Enter(doc, {L"Mouse_DPI", DpiElement(stage)})) continue;
      m_store.SetConfigInt(profile, DpiValueKey(stage), dpi::ClampValue(Number(doc, L"value"), limit));
      m_store.SetConfigInt(profile, DpiColorKey(stage), Number(doc, L"color") & 0xFFFFFF);
    }
  }
  for (const MouseSetting& setting : kMouseSettings) {
    if (Enter(doc, {L"Mouse", setting.element})) {
      m_store.SetConfigInt(profile, setting.key, Clamped(setting.key, Number(doc, L"value"), 1));
    }
  }
}
