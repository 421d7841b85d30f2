/*
 * Reads the model catalog from config.xml and the selected model's layout file, keeps the lists
 * and the selection under one mutex, and passes each result to whichever outputs are set.
 * LoadCatalog clears the lists and builds new ones in locals while it walks the XML. It then moves
 * them in under the lock and calls LoadModelLayout. LoadModelLayout resolves the stored or given
 * type to a model, its attribute and its firmware path, then reads device/<attr>.xml for the
 * picture, the lighting flag and the button callouts. The lookups copy under the same lock, so
 * between the clear and the swap other threads see empty lists.
 */
#include "device/DeviceCatalog.h"

#include <climits>
#include <utility>

#include "device/DeviceTexts.h"
#include "device/UpdateServer.h"
#include "exchange/XmlDocument.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/os/Trace.h"

namespace {

// Used when the stored or given type is below 1; it is also the first entry of the firmware folder
// table, which covers 101 to 108.
constexpr int kDefaultType = 101;

// wcstol with base 16: blanks, a sign, an optional "0x", hexadecimal digits up to the first other
// character.  No digits gives 0; values beyond the int range are clamped.
int ParseHex(std::wstring_view text) {
  // Example: "  -0x1A" skips two blanks, takes the minus, skips "0x" because '1' follows, reads 1
  // and A as 26 and returns -26. A "0x" not followed by a hex digit is not skipped: "0xg" reads
  // the single 0 and stops at 'x'.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  auto digit = [](wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  };
  if (i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') && digit(text[i + 2]) >= 0)
    i += 2;
  long long value = 0;
  for (; i < text.size() && digit(text[i]) >= 0; ++i) {
    value = value * 16 + digit(text[i]);
    // Stopping once past INT_MAX + 1 keeps the product within long long. The limit is INT_MAX + 1
    // rather than INT_MAX so that "-80000000" still yields exactly INT_MIN, while "80000000" is
    // clamped to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Reads the named attribute as a decimal number with plat::ParseDecimal.
int Decimal(const XmlDocument& xml, const wchar_t* name) {
  return plat::ParseDecimal(xml.GetAttrib(name));
}

// "a#b#c": split at the first "#" (a), the rest at its first "#" (b), the remainder is c.  Where
// no "#" is found the part is empty (0) and the whole text remains.
void ParseCalloutRect(const std::wstring& rect, CalloutPoint& anchor, CalloutPoint& label) {
  // Example: "10#20#30" gives anchor {10, 30} and label {20, 30}. "5#7" gives a = 5; then no
  // second '#' is found, so b = 0 and c = 7, giving anchor {5, 7} and label {0, 7}. Both points
  // share the third number.
  std::wstring rest = rect;
  auto take = [&rest]() {
    std::size_t hash = rest.find(L'#');
    if (hash == std::wstring::npos) return 0;
    int value = plat::ParseDecimal(std::wstring_view(rest).substr(0, hash));
    rest.erase(0, hash + 1);
    return value;
  };
  int a = take();
  int b = take();
  int c = plat::ParseDecimal(rest);
  anchor = {a, c};
  label = {b, c};
}

}  // namespace

DeviceCatalog::DeviceCatalog(CatalogOutputs outputs, std::wstring programFolder, std::wstring skinFolder)
    : m_out(outputs), m_programFolder(std::move(programFolder)), m_skinFolder(std::move(skinFolder)) {
  // The program folder is resolved first because the default skin folder is built from it. Both
  // are then made to end in a separator, so later concatenations such as "config.xml" need none.
  if (m_programFolder.empty()) m_programFolder = plat::GetAppFolder();
  m_programFolder = plat::WithTrailingSeparator(m_programFolder);
  if (m_skinFolder.empty()) m_skinFolder = m_programFolder + L"skins/theme1/";
  m_skinFolder = plat::WithTrailingSeparator(m_skinFolder);
}

void DeviceCatalog::LoadCatalog() {
  {
    // The lists are emptied before the file is read, so a failed load leaves them empty rather
    // than stale.
    std::lock_guard<std::mutex> hold(m_lock);
    m_models.clear();
    m_modes.clear();
  }
  // The device list and the supported identities are cleared up front whether or not config.xml
  // can be read, so both outputs are rebuilt only from this load.
  if (m_out.view) m_out.view->ClearDeviceList();
  const std::wstring imageFolder = m_skinFolder + L"device/";
  if (m_out.devices) m_out.devices->ClearSupportedDevices();

  XmlDocument xml;
  if (xml.Load(m_programFolder + L"config.xml")) {
    // Built in locals and moved in under the lock at the end, so the lock is not held across XML
    // parsing or output calls.
    std::vector<ModelEntry> models;
    std::vector<ConnectionModeEntry> modes;
    std::wstring version, website, store, upgrade, copyright;
    if (xml.FindElem(L"config") && xml.IntoElem()) {
      if (xml.FindElem(L"device") && xml.IntoElem()) {
        // Each <mouse> is one model. Its entry is pushed to the model list before its modes are
        // read, so the model list carries no mode fields from the file.
        while (xml.FindElem(L"mouse")) {
          ModelEntry entry;
          entry.name = xml.GetAttrib(L"name");
          entry.dev_type = Decimal(xml, L"device_type");
          entry.device_attr = xml.GetAttrib(L"device_attr");
          entry.image = imageFolder + xml.GetAttrib(L"image");
          models.push_back(entry);
          if (m_out.view) m_out.view->AddDevice(entry.name, entry.dev_type, entry.image);
          xml.IntoElem();
          // Each <mode> reuses the model's entry, so every connection mode also carries the
          // model's name, type, attribute and image. All six mode fields are rewritten for every
          // mode, so nothing carries over from one mode to the next.
          while (xml.FindElem(L"mode")) {
            entry.dev_mode = Decimal(xml, L"value");
            entry.desc = xml.GetAttrib(L"desc");
            entry.vid = ParseHex(xml.GetAttrib(L"vid"));
            entry.pid = ParseHex(xml.GetAttrib(L"pid"));
            entry.hid_interface = xml.GetAttrib(L"hid_interface");
            entry.fw_version = xml.GetAttrib(L"fw_version");
            modes.push_back(entry);
            // The device manager learns each identity with an empty text; a repeated vid/pid pair
            // is simply appended again.
            if (m_out.devices)
              m_out.devices->AddSupportedDevice(entry.vid, entry.pid, L"", entry.dev_type, entry.dev_mode);
          }
          xml.OutOfElem();
        }
        // Leaving <device> returns to the children of <config>, so <software> is searched after
        // it; a <software> placed before <device> is not found.
        xml.OutOfElem();
      }
      if (xml.FindElem(L"software")) {
        version = xml.GetAttrib(L"version");  // "caption" is not used
        if (m_out.view) {
          m_out.view->SetVersionLabel(
              plat::FormatW(L"%s: v%s", plat::LanText(device_text::kVersionLabel).c_str(), version.c_str()));
        }
        xml.IntoElem();
        // Each search goes on after the previous match: the four must come in this order.
        if (xml.FindElem(L"website")) website = xml.GetAttrib(L"url");
        if (xml.FindElem(L"store")) store = xml.GetAttrib(L"url");
        if (xml.FindElem(L"upgrade")) upgrade = xml.GetAttrib(L"url");
        if (xml.FindElem(L"copyright")) copyright = xml.GetAttrib(L"info");
      }
    }
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_models = std::move(models);
      m_modes = std::move(modes);
      // The software fields are assigned even when the block is absent, so a file without one
      // leaves them empty.
      m_softwareVersion = version;
      m_website = website;
      m_store = store;
      m_upgrade = upgrade;
      m_copyright = copyright;
    }
    if (m_out.view) m_out.view->DisableInputMethod();
    // The layout is loaded only after a successful read; this overload takes the type from the
    // registry value.
    LoadModelLayout();
  } else {
    ORVEK_TRACE("catalog: cannot read %sconfig.xml (%s)", plat::ToUtf8(m_programFolder).c_str(),
                plat::ToUtf8(xml.GetResult()).c_str());
  }
  // Called on both paths, so the view learns that loading ended even when the file could not be
  // read.
  if (m_out.view) m_out.view->CatalogLoaded();
}

void DeviceCatalog::LoadModelLayout() {
  LoadModelLayout(plat::ReadAppRegInt(L"DeviceType"));
}

void DeviceCatalog::LoadModelLayout(int type) {
  // A missing registry value (read as 0) or any negative type becomes 101.
  if (type < 1) type = kDefaultType;
  const std::wstring basePath = FirmwareBasePathOf(type);
  std::wstring attr;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_selectedType = type;
    m_selectedName.clear();
    m_selectedAttr.clear();
    // The first model with this type supplies the name and the attribute; with no match both stay
    // empty.
    for (const ModelEntry& m : m_models) {
      if (m.dev_type == type) {
        m_selectedName = m.name;
        m_selectedAttr = m.device_attr;
        break;
      }
    }
    attr = m_selectedAttr;
    m_firmwareBasePath = basePath;
    // The database type records the requested type whether or not the catalog knows it.
    m_databaseType = type;
  }
  // The firmware path and the database switch happen before the layout file is read, so they apply
  // even when the layout fails to load.
  if (m_out.view) m_out.view->SetFirmwareBasePath(basePath);
  if (m_out.database) m_out.database->SwitchModelDatabase(attr);

  XmlDocument xml;
  if (!xml.Load(plat::FormatW(L"%sdevice/%s.xml", m_programFolder.c_str(), attr.c_str())) || !xml.FindElem(L"mouse") ||
      !xml.IntoElem()) {
    ORVEK_TRACE("catalog: cannot read the layout device/%s.xml (%s)", plat::ToUtf8(attr).c_str(),
                plat::ToUtf8(xml.GetResult()).c_str());
    // On this path the picture, lighting flag, callouts and default keys keep the previous model's
    // values.
    return;
  }
  // Each child is searched after the previous one, so they come in this order.
  if (xml.FindElem(L"image_file") && m_out.view) m_out.view->SetMousePicture(L"device/" + xml.GetAttrib(L"mouse_img"));
  if (xml.FindElem(L"menu")) {
    // Only the value 1 turns the lighting page on; any other value turns it off. Without a <menu>
    // element the flag keeps its previous value.
    const bool lighting = Decimal(xml, L"light") == 1;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_hasLighting = lighting;
    }
    if (m_out.view) m_out.view->ShowLightingPage(lighting);
  }
  // A layout without buttons leaves none: the previous model's defaults must not stay.
  struct Callout {
    std::wstring label;
    int keyValue, direction;
    CalloutPoint anchor, labelPoint;
  };
  std::vector<Callout> callouts;
  std::vector<DefaultKeyAssignment> defaults;
  if (xml.FindElem(L"mouse_key") && xml.IntoElem()) {
    while (xml.FindElem(L"key")) {
      Callout c;
      c.keyValue = Decimal(xml, L"key_value");
      c.direction = Decimal(xml, L"direction");
      ParseCalloutRect(xml.GetAttrib(L"rect"), c.anchor, c.labelPoint);
      DefaultKeyAssignment d;
      // The key code and the layout value both come from key_value. func_desc holds a decimal text
      // id, so the callout label is the localized text of that id.
      d.key_code = d.layout_value = c.keyValue;
      d.layout_desc = xml.GetAttrib(L"name");
      d.macro_type = Decimal(xml, L"func_type");
      d.macro_value = Decimal(xml, L"func_value");
      d.macro_desc = xml.GetAttrib(L"func_desc");
      c.label = plat::LanText(plat::ParseDecimal(d.macro_desc));
      callouts.push_back(std::move(c));
      defaults.push_back(std::move(d));
    }
  }
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // Assigned even when <mouse_key> is missing, which leaves an empty list.
    m_defaultKeys = std::move(defaults);
  }
  if (m_out.view) {
    m_out.view->ClearCallouts();
    for (const Callout& c : callouts) m_out.view->AddCallout(c.label, c.keyValue, c.direction, c.anchor, c.labelPoint);
    // Callout 1 is selected only when at least one callout exists.
    if (!callouts.empty()) m_out.view->SelectCallout(1);
    m_out.view->RefreshKeyPage();
  }
}

void DeviceCatalog::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_models.clear();
  m_modes.clear();
}

std::vector<ModelEntry> DeviceCatalog::Models() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_models;
}

std::vector<ConnectionModeEntry> DeviceCatalog::ConnectionModes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_modes;
}

std::optional<ModelEntry> DeviceCatalog::FindModel(int devType) const {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const ModelEntry& m : m_models) {
    if (m.dev_type == devType) return m;
  }
  return std::nullopt;
}

std::wstring DeviceCatalog::FirmwareVersionOf(int vid, int pid) const {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const ConnectionModeEntry& m : m_modes) {
    if (m.vid == vid && m.pid == pid) return m.fw_version;
  }
  return {};
}

std::wstring DeviceCatalog::FirmwareFolder(int devType) {
  static const wchar_t* const kFolders[] = {L"kestrel", L"kestrel-3311", L"merlin", L"merlin-3311",
                                            L"merlin2", L"merlin2-3311", L"hobby",  L"hobby-3311"};
  // The table holds eight folders for types 101 to 108, indexed by devType - 101, so type 103 maps
  // to the third entry. Any other type gives an empty folder.
  if (devType < 101 || devType > 108) return {};
  return kFolders[devType - 101];
}

std::wstring DeviceCatalog::FirmwareBasePathOf(int devType, bool debugServer) {
  std::wstring folder = FirmwareFolder(devType);
  // No folder means no path: the result is an empty string, never a path with an empty folder
  // segment.
  if (folder.empty()) return {};
  return std::wstring(kUpdateServerAddress) + L"firmware-upgrade/orvek/" + folder +
         (debugServer ? L"/debug/" : L"/release/");
}
