#include "exchange/MacroFile.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/XmlBuilder.h"
#include "exchange/XmlDocument.h"
#include "platform/os/TextConvert.h"
#include "store/SettingsStore.h"

namespace {

int Number(const XmlDocument& doc, std::wstring_view attribute) {
  return plat::ParseDecimal(doc.GetAttrib(attribute));
}

// Makes the child of the root "macro" current; every lookup starts from the top, so the order
// of the two sections does not matter.
bool EnterSection(XmlDocument& doc, std::wstring_view name) {
  doc.ResetPos();
  return doc.FindElem(L"macro") && doc.IntoElem() && doc.FindElem(name);
}

}  // namespace

MacroFile::MacroFile(SettingsStore& store) : m_store(store) {}

bool MacroFile::Export(int macro_id, const std::wstring& path) const {
  MacroData macro;
  if (!m_store.GetMacro(macro_id, macro)) return false;
  std::vector<MacroItem> events;
  m_store.ListMacroItems(macro_id, events);

  XmlBuilder w;
  w.Add(L"macro");
  w.Into();
  w.Add(L"macroinfo");
  w.Set(L"macro_name", macro.name);
  w.Set(L"macro_type", macro.play_type);
  w.Set(L"play_times", macro.play_times);
  w.Set(L"delay_type", macro.delay_type);
  w.Set(L"delay_time", macro.delay_time);
  w.Add(L"macroitems");
  w.Into();
  for (const MacroItem& event : events) {
    w.Add(L"item");
    w.Set(L"desc", event.desc);
    w.Set(L"index", event.record_index);
    w.Set(L"type", event.type);
    w.Set(L"value", event.value);
    w.Set(L"timestamp", event.delay_time);
  }
  w.Out();
  return w.Save(path);
}

MacroFile::ImportResult MacroFile::Import(const std::wstring& path, ImportedSettingsSink& tasks,
                                          const std::wstring& suffix) const {
  ImportResult result;
  XmlDocument doc;
  if (!doc.Load(path) || !doc.FindElem(L"macro")) return result;
  result.read = true;

  MacroData macro;  // without macroinfo: empty name, every setting 0
  if (EnterSection(doc, L"macroinfo")) {
    macro.name = doc.GetAttrib(L"macro_name");
    macro.play_type = Number(doc, L"macro_type");
    macro.play_times = Number(doc, L"play_times");
    macro.delay_type = Number(doc, L"delay_type");
    macro.delay_time = Number(doc, L"delay_time");
  }
  macro.name += suffix;

  std::vector<MacroItem> events;
  if (EnterSection(doc, L"macroitems") && doc.IntoElem()) {
    while (doc.FindElem(L"item")) {
      MacroItem event;
      event.type = Number(doc, L"type");
      event.record_index = Number(doc, L"index");
      event.desc = doc.GetAttrib(L"desc");
      event.value = Number(doc, L"value");
      event.delay_time = Number(doc, L"timestamp");
      events.push_back(std::move(event));
    }
  }

  // The events in the order of their indexes, stored as positions 0, 1, ... so that equal or
  // scattered indexes read back in a fixed order.
  std::stable_sort(events.begin(), events.end(),
                   [](const MacroItem& a, const MacroItem& b) { return a.record_index < b.record_index; });

  // The macro and its events reach the database together, or not at all.
  int id = 0;
  const bool stored = m_store.RunAsOneUnit([&] {
    id = m_store.AddMacro(macro);
    if (id == 0) return false;
    for (std::size_t i = 0; i < events.size(); ++i) {
      events[i].macro_id = id;
      events[i].record_index = static_cast<int>(i);
    }
    m_store.AddMacroItems(events);
    return true;
  });
  if (!stored) return result;
  result.macro_id = id;
  result.name = macro.name;

  tasks.QueueMacroWrite();
  return result;
}
