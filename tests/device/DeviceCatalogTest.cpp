/*
 * Checks how DeviceCatalog turns the program folder's config.xml and each model's
 * device/<attr>.xml layout into calls on the main window, the supported-device list and the
 * settings store, and what its lookups return afterwards. One Recorder stands in for all three
 * outputs, so every test sees a single call sequence in the order the catalog made it. LoadCatalog
 * lists models and connection modes, shows the software version, then loads the selected model's
 * layout. LoadModelLayout alone sets the firmware base path and switches the model database before
 * it reads the layout. The selected model comes from the DeviceType registry value, and callout
 * labels come from the language files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "device/DeviceCatalog.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

// Records what the catalog tells the main window, the device manager and the settings store,
// as one line per call in call order.
class Recorder : public CatalogView, public SupportedDeviceRegistry, public ModelDatabase {
 public:
  // One formatted line per callback, so a test can compare a whole sequence at once.
  std::vector<std::wstring> calls;

  void ClearDeviceList() override { calls.push_back(L"ClearDeviceList"); }
  void AddDevice(const std::wstring& name, int devType, const std::wstring& imagePath) override {
    calls.push_back(L"AddDevice " + name + L" " + std::to_wstring(devType) + L" " + imagePath);
  }
  void SetVersionLabel(const std::wstring& text) override { calls.push_back(L"SetVersionLabel " + text); }
  void DisableInputMethod() override { calls.push_back(L"DisableInputMethod"); }
  void CatalogLoaded() override { calls.push_back(L"CatalogLoaded"); }
  void SetFirmwareBasePath(const std::wstring& path) override { calls.push_back(L"SetFirmwareBasePath " + path); }
  void SetMousePicture(const std::wstring& image) override { calls.push_back(L"SetMousePicture " + image); }
  void ShowLightingPage(bool show) override { calls.push_back(show ? L"ShowLightingPage 1" : L"ShowLightingPage 0"); }
  void ClearCallouts() override { calls.push_back(L"ClearCallouts"); }
  void AddCallout(const std::wstring& label, int keyValue, int direction, CalloutPoint a, CalloutPoint b) override {
    calls.push_back(
        plat::FormatW(L"AddCallout %s %d %d (%d,%d) (%d,%d)", label.c_str(), keyValue, direction, a.x, a.y, b.x, b.y));
  }
  void SelectCallout(int index) override { calls.push_back(L"SelectCallout " + std::to_wstring(index)); }
  void RefreshKeyPage() override { calls.push_back(L"RefreshKeyPage"); }
  void ClearSupportedDevices() override { calls.push_back(L"ClearSupportedDevices"); }
  // The identity is printed as at least four lowercase hex digits, so a negative pid shows as its
  // 32-bit pattern.
  void AddSupportedDevice(int vid, int pid, const std::wstring& text, int devType, int devMode) override {
    calls.push_back(
        plat::FormatW(L"AddSupportedDevice %04x %04x '%s' %d %d", vid, pid, text.c_str(), devType, devMode));
  }
  void SwitchModelDatabase(const std::wstring& deviceAttr) override {
    calls.push_back(L"SwitchModelDatabase " + deviceAttr);
  }

  // The same object serves as all three outputs, which keeps calls to different outputs in one
  // ordered list.
  CatalogOutputs Outputs() { return {this, this, this}; }
};

// Exercises hex ids with and without 0x and in either case, an unknown element between modes, a
// repeated vid/pid pair with another firmware version, a model without modes, a model with
// non-numeric attributes, escaped ampersands and the software block.
const char kConfig[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<config>\r\n"
    "<device>\r\n"
    "<mouse name=\"Alpha &amp; Co\" device_type=\"101\" device_attr=\"alpha\" image=\"alpha.png\">\r\n"
    "<mode value=\"0\" desc=\"wired\" vid=\"7768\" pid=\"00aB\" hid_interface=\"VID_7768&amp;PID_00AB&amp;MI_01\" "
    "fw_version=\"1.0.12\"/>\r\n"
    "<ignored/>\r\n"
    "<mode value=\"1\" vid=\"0x7768\" pid=\"1c\" fw_version=\"1.0.8\"/>\r\n"
    "<mode vid=\"7768\" pid=\"00ab\" fw_version=\"9.9.9\"/>\r\n"
    "</mouse>\r\n"
    "<mouse name=\"Beta\" device_type=\"103\" device_attr=\"beta\" image=\"beta.png\"/>\r\n"
    "<mouse name=\"Gamma\" device_type=\"x\"><mode vid=\"zz\" pid=\"-1f\" value=\"1x\"/></mouse>\r\n"
    "</device>\r\n"
    "<software caption=\"ignored\" version=\"2.1.0\">\r\n"
    "<website url=\"https://w.example/\"/>\r\n"
    "<upgrade url=\"https://u.example/\"/>\r\n"
    "<store url=\"https://s.example/\"/>\r\n"
    "<copyright info=\"(c) ORVEK\"/>\r\n"
    "</software>\r\n"
    "</config>\r\n";

// The three keys give rects of three, one and two '#'-separated numbers; the last key has no
// direction or func_value and a func_desc with a leading zero.
const char kAlphaLayout[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<mouse>\r\n"
    "<image_file mouse_img=\"alpha_top.png\"/>\r\n"
    "<menu light=\"0\"/>\r\n"
    "<mouse_key>\r\n"
    "<key name=\"Left\" key_value=\"0\" direction=\"0\" rect=\"10#200#55\" func_desc=\"150\" func_type=\"1\" "
    "func_value=\"1\"/>\r\n"
    "<key name=\"Right\" key_value=\"1\" direction=\"1\" rect=\"40\" func_desc=\"151\" func_type=\"1\" "
    "func_value=\"3\"/>\r\n"
    "<key name=\"Odd\" key_value=\"8\" rect=\"10#200\" func_desc=\"0210\" func_type=\"8\"/>\r\n"
    "</mouse_key>\r\n"
    "</mouse>\r\n";

class DeviceCatalogTest : public testing::Test {
 protected:
  // English is forced because callout labels are looked up by key_value in the language files,
  // which is why "Left" is shown as "Left button".
  void SetUp() override {
    m_savedLanguage = plat::CurrentLanguage;
    plat::CurrentLanguage = plat::kLangEnglish;
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));  // the language files
    m_program.Write("config.xml", kConfig);
    // The layout file is found by the model's device_attr under device/.
    m_program.Write("device/alpha.xml", kAlphaLayout);
  }
  void TearDown() override {
    // Both globals are restored so later tests see the language and folder they had before.
    plat::CurrentLanguage = m_savedLanguage;
    plat::SetAppFolder(L"");
  }

  std::wstring Program() const { return m_program.Folder(); }
  std::wstring Skin() const { return Program() + L"skins/theme1/"; }
  // Calls recorded from the first one that starts with prefix, up to the next "marker".
  static std::vector<std::wstring> From(const std::vector<std::wstring>& calls, const std::wstring& prefix) {
    std::vector<std::wstring> out;
    for (const std::wstring& c : calls) {
      if (!out.empty() || c.starts_with(prefix)) out.push_back(c);
    }
    return out;
  }

  TempDir m_program;
  TempDir m_config;
  // Declared after m_config, so the folder exists before XDG_CONFIG_HOME points there; whatever
  // the program keeps under the user's configuration folder stays inside it for the test.
  ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().string()};
  Recorder m_rec;
  int m_savedLanguage = 0;
};

TEST_F(DeviceCatalogTest, LoadCatalogReadsModelsModesAndSoftware) {
  DeviceCatalog catalog(m_rec.Outputs(), Program());
  catalog.LoadCatalog();

  const std::wstring image = Skin() + L"device/";
  // Traces: "00aB", "00ab" and "1c" parse as hex, "0x7768" keeps its prefix meaning, a mode
  // without value is mode 0; for Gamma, "x" gives type 0 and no image leaves only the folder, "zz"
  // gives 0, "-1f" is −31 printed as ffffffe1, and "1x" gives mode 1. The first model is selected,
  // so its base path and database follow.
  const std::vector<std::wstring> expected = {
      L"ClearDeviceList",
      L"ClearSupportedDevices",
      L"AddDevice Alpha & Co 101 " + image + L"alpha.png",
      L"AddSupportedDevice 7768 00ab '' 101 0",  // "7768" is hexadecimal
      L"AddSupportedDevice 7768 001c '' 101 1",
      L"AddSupportedDevice 7768 00ab '' 101 0",      // the same pair twice: registered twice
      L"AddDevice Beta 103 " + image + L"beta.png",  // listed, but no identity
      L"AddDevice Gamma 0 " + image,
      L"AddSupportedDevice 0000 ffffffe1 '' 0 1",  // "zz" and "-1f"
      L"SetVersionLabel Version: v2.1.0",
      L"DisableInputMethod",
      L"SetFirmwareBasePath https://update.orvek.example/firmware-upgrade/orvek/kestrel/release/",
      L"SwitchModelDatabase alpha",
  };
  // Only the leading calls are compared, because layout calls follow before the final
  // CatalogLoaded.
  ASSERT_GE(m_rec.calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::wstring>(m_rec.calls.begin(), m_rec.calls.begin() + expected.size()), expected);
  EXPECT_EQ(m_rec.calls.back(), L"CatalogLoaded");

  ASSERT_EQ(catalog.Models().size(), 3u);
  const std::vector<ConnectionModeEntry> modes = catalog.ConnectionModes();
  // Beta adds no mode, so four modes come from Alpha's three and Gamma's one.
  ASSERT_EQ(modes.size(), 4u);
  EXPECT_EQ(modes[0].name, L"Alpha & Co");
  EXPECT_EQ(modes[0].device_attr, L"alpha");
  EXPECT_EQ(modes[0].hid_interface, L"VID_7768&PID_00AB&MI_01");
  EXPECT_EQ(modes[0].desc, L"wired");
  EXPECT_EQ(modes[1].desc, L"");  // absent attributes do not keep the previous mode's values
  EXPECT_EQ(modes[1].hid_interface, L"");
  EXPECT_EQ(modes[1].spare_a, 0);
  // A mode without these attributes gets 0 and -1.
  EXPECT_EQ(modes[1].spare_b, -1);
  EXPECT_EQ(catalog.Models()[0].dev_mode, 0);  // the model entry itself has no mode fields

  // Lookups return the first matching mode in file order; no match gives an empty string.
  EXPECT_EQ(catalog.FirmwareVersionOf(0x7768, 0xAB), L"1.0.12");  // the first of the two
  EXPECT_EQ(catalog.FirmwareVersionOf(0x7768, 0x1C), L"1.0.8");
  EXPECT_EQ(catalog.FirmwareVersionOf(0x7768, 0x1D), L"");
  ASSERT_TRUE(catalog.FindModel(103));
  EXPECT_EQ(catalog.FindModel(103)->name, L"Beta");
  EXPECT_FALSE(catalog.FindModel(104));

  EXPECT_EQ(catalog.SoftwareVersion(), L"2.1.0");
  EXPECT_EQ(catalog.WebsiteUrl(), L"https://w.example/");
  // Each search goes on after the previous match: "store" is found behind "upgrade", which is
  // then not found any more.
  EXPECT_EQ(catalog.StoreUrl(), L"https://s.example/");
  EXPECT_EQ(catalog.UpgradeUrl(), L"");
  EXPECT_EQ(catalog.CopyrightText(), L"(c) ORVEK");
}

TEST_F(DeviceCatalogTest, MissingOrIllFormedCatalogLeavesItEmpty) {
  // No file, an unclosed element, and two root elements each count as a failed load.
  for (const char* content : {"", "<config><device></config>", "<config/><config/>"}) {
    SCOPED_TRACE(content);
    TempDir program;
    if (*content != 0) program.Write("config.xml", content);
    Recorder rec;
    DeviceCatalog catalog(rec.Outputs(), program.Folder());
    catalog.LoadCatalog();
    // A failed load still clears both lists and signals completion, but shows no version and loads
    // no layout.
    EXPECT_EQ(rec.calls, (std::vector<std::wstring>{L"ClearDeviceList", L"ClearSupportedDevices", L"CatalogLoaded"}));
    EXPECT_TRUE(catalog.Models().empty());
    EXPECT_TRUE(catalog.ConnectionModes().empty());
  }
}

TEST_F(DeviceCatalogTest, LoadModelLayoutBuildsCalloutsAndDefaults) {
  DeviceCatalog catalog(m_rec.Outputs(), Program());
  catalog.LoadCatalog();
  // LoadCatalog alone reads the selected model's layout. Rect "10#200#55" gives anchor x 10, label
  // x 200 and a shared y of 55; a missing direction is 0.
  EXPECT_EQ(From(m_rec.calls, L"SetMousePicture"), (std::vector<std::wstring>{
                                                       L"SetMousePicture device/alpha_top.png",
                                                       L"ShowLightingPage 0",
                                                       L"ClearCallouts",
                                                       L"AddCallout Left button 0 0 (10,55) (200,55)",
                                                       L"AddCallout Right button 1 1 (0,40) (0,40)",
                                                       L"AddCallout DPI cycle 8 0 (10,200) (0,200)",
                                                       L"SelectCallout 1",
                                                       L"RefreshKeyPage",
                                                       L"CatalogLoaded",
                                                   }));
  EXPECT_FALSE(catalog.HasLighting());
  EXPECT_EQ(catalog.SelectedType(), 101);
  EXPECT_EQ(catalog.SelectedName(), L"Alpha & Co");
  EXPECT_EQ(catalog.SelectedDeviceAttr(), L"alpha");
  EXPECT_EQ(catalog.DatabaseType(), 101);

  const std::vector<DefaultKeyAssignment> keys = catalog.DefaultKeys();
  ASSERT_EQ(keys.size(), 3u);
  DefaultKeyAssignment left;
  // key_value supplies both key_code and layout_value; name, func_type, func_value and func_desc
  // fill the rest.
  left.key_code = left.layout_value = 0;
  left.layout_desc = L"Left";
  left.macro_type = 1;
  left.macro_value = 1;
  left.macro_desc = L"150";
  EXPECT_EQ(keys[0], left);
  EXPECT_EQ(keys[2].key_code, 8);
  EXPECT_EQ(keys[2].macro_type, 8);
  // A key without func_value gets 0.
  EXPECT_EQ(keys[2].macro_value, 0);
  EXPECT_EQ(keys[2].macro_desc, L"0210");  // kept as written
}

TEST_F(DeviceCatalogTest, CalloutRectsAndLightingSwitch) {
  const struct {
    const char* rect;
    CalloutPoint anchor, label;
  } rects[] = {
      {"10#200#55", {10, 55}, {200, 55}},
      {"40", {0, 40}, {0, 40}},
      {"10#200", {10, 200}, {0, 200}},
      {"", {0, 0}, {0, 0}},
      {"#5#", {0, 0}, {5, 0}},
      {"a#b#c", {0, 0}, {0, 0}},
      {"1#2#3#4", {1, 3}, {2, 3}},
      {" 7 # 8 # 9", {7, 9}, {8, 9}},
  };
  for (const auto& r : rects) {
    SCOPED_TRACE(r.rect);
    // The key has no name, so its label "Middle button" comes from key_value 2 alone.
    m_program.Write("device/alpha.xml", std::string("<mouse><mouse_key><key key_value='2' func_desc='152' rect='") +
                                            r.rect + "'/></mouse_key></mouse>");
    Recorder rec;
    DeviceCatalog catalog(rec.Outputs(), Program());
    catalog.LoadCatalog();
    const std::wstring expected =
        plat::FormatW(L"AddCallout Middle button 2 0 (%d,%d) (%d,%d)", r.anchor.x, r.anchor.y, r.label.x, r.label.y);
    EXPECT_EQ(From(rec.calls, L"AddCallout").at(0), expected);
  }

  // light: "1" shows the lighting tab, anything else hides it; without "menu" it stays as it was.
  DeviceCatalog catalog(m_rec.Outputs(), Program());
  const struct {
    const char* menu;
    bool shown;
    const wchar_t* call;
  } menus[] = {
      {"<menu light='1'/>", true, L"ShowLightingPage 1"},
      {"<menu light='0'/>", false, L"ShowLightingPage 0"},
      {"", false, nullptr},
      {"<menu light='1'/>", true, L"ShowLightingPage 1"},
      {"<menu light='2'/>", false, L"ShowLightingPage 0"},
      {"<menu/>", false, L"ShowLightingPage 0"},
      {"<menu light=' 01'/>", true, L"ShowLightingPage 1"},
  };
  for (const auto& m : menus) {
    SCOPED_TRACE(m.menu);
    m_program.Write("device/alpha.xml", std::string("<mouse><image_file mouse_img='a.png'/>") + m.menu + "</mouse>");
    // Cleared before each load, so From sees only this load's calls.
    m_rec.calls.clear();
    catalog.LoadCatalog();
    EXPECT_EQ(catalog.HasLighting(), m.shown);
    std::vector<std::wstring> shown = From(m_rec.calls, L"ShowLightingPage");
    if (m.call == nullptr) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown[0], m.call);
    }
  }
}

TEST_F(DeviceCatalogTest, SelectedModelComesFromTheRegistry) {
  DeviceCatalog catalog(m_rec.Outputs(), Program());
  catalog.LoadCatalog();
  // Absent, zero or negative DeviceType falls back to the first model; an unknown type such as 999
  // is still taken as the selected and database type, with no attribute and no base path.
  const struct {
    const wchar_t* deviceType;  // null: no value
    int type;
    const wchar_t* attr;
    const wchar_t* basePath;
  } cases[] = {
      {nullptr, 101, L"alpha", L"https://update.orvek.example/firmware-upgrade/orvek/kestrel/release/"},
      {L"0", 101, L"alpha", L"https://update.orvek.example/firmware-upgrade/orvek/kestrel/release/"},
      {L"-5", 101, L"alpha", L"https://update.orvek.example/firmware-upgrade/orvek/kestrel/release/"},
      {L"103", 103, L"beta", L"https://update.orvek.example/firmware-upgrade/orvek/merlin/release/"},
      {L"999", 999, L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceType ? plat::ToUtf8(c.deviceType) : "absent");
    plat::RegistryKey key = plat::AppRegistryKey();
    // The key must exist before a value can be set or deleted in it.
    ASSERT_TRUE(key.Create());
    if (c.deviceType) {
      key.SetString(L"DeviceType", c.deviceType);
    } else {
      key.DeleteValue(L"DeviceType");
    }
    m_rec.calls.clear();
    // Each call reads DeviceType again, so the catalog need not be reloaded between cases.
    catalog.LoadModelLayout();
    EXPECT_EQ(catalog.SelectedType(), c.type);
    EXPECT_EQ(catalog.SelectedDeviceAttr(), c.attr);
    EXPECT_EQ(catalog.DatabaseType(), c.type);
    EXPECT_EQ(catalog.FirmwareBasePath(), c.basePath);
    ASSERT_GE(m_rec.calls.size(), 2u);
    EXPECT_EQ(m_rec.calls[0], std::wstring(L"SetFirmwareBasePath ") + c.basePath);
    EXPECT_EQ(m_rec.calls[1], std::wstring(L"SwitchModelDatabase ") + c.attr);
  }
}

TEST_F(DeviceCatalogTest, MissingLayoutKeepsPictureAndCalloutsButSwitchesDatabase) {
  DeviceCatalog catalog(m_rec.Outputs(), Program());
  catalog.LoadCatalog();
  ASSERT_EQ(catalog.DefaultKeys().size(), 3u);
  // Beta has no layout file, so only the base path and database switch happen; picture, callouts
  // and default keys stay from Alpha.
  plat::WriteAppRegInt(L"DeviceType", 103);  // "beta" has no layout file
  m_rec.calls.clear();
  catalog.LoadModelLayout();
  EXPECT_EQ(m_rec.calls, (std::vector<std::wstring>{
                             L"SetFirmwareBasePath https://update.orvek.example/firmware-upgrade/orvek/merlin/release/",
                             L"SwitchModelDatabase beta"}));
  EXPECT_EQ(catalog.DefaultKeys().size(), 3u);

  // A layout that lists no buttons leaves none (not the previous model's).
  m_program.Write("device/beta.xml", "<mouse><menu light='1'/></mouse>");
  m_rec.calls.clear();
  catalog.LoadModelLayout();
  EXPECT_TRUE(catalog.DefaultKeys().empty());
  // With no image_file and no keys, there is no picture call and no selection, and the callouts
  // are cleared anyway.
  EXPECT_EQ(From(m_rec.calls, L"ShowLightingPage"),
            (std::vector<std::wstring>{L"ShowLightingPage 1", L"ClearCallouts", L"RefreshKeyPage"}));
}

TEST(DeviceCatalogFirmware, FolderTable) {
  // Types 101 to 108 have folders; types outside that range, such as 100 and 109, give an empty
  // folder.
  const std::pair<int, const wchar_t*> folders[] = {
      {100, L""},        {101, L"kestrel"},      {102, L"kestrel-3311"}, {103, L"merlin"},     {104, L"merlin-3311"},
      {105, L"merlin2"}, {106, L"merlin2-3311"}, {107, L"hobby"},        {108, L"hobby-3311"}, {109, L""},
  };
  for (const auto& [type, folder] : folders) EXPECT_EQ(DeviceCatalog::FirmwareFolder(type), folder) << type;
  // The flag puts "debug" where LoadCatalog's path has "release"; a type with no folder gives an
  // empty path.
  EXPECT_EQ(DeviceCatalog::FirmwareBasePathOf(106, true),
            L"https://update.orvek.example/firmware-upgrade/orvek/merlin2-3311/debug/");
  EXPECT_EQ(DeviceCatalog::FirmwareBasePathOf(0, true), L"");
}

// The device worker reads the lookups while the UI thread switches models.
TEST_F(DeviceCatalogTest, LookupsAreSafeWhileTheModelChanges) {
  m_program.Write("device/beta.xml", "<mouse><menu light='1'/><mouse_key><key key_value='3'/></mouse_key></mouse>");
  // No outputs are given, so loading calls nothing outside the catalog; the reader must see either
  // beta's one key or alpha's three, never a list in between.
  DeviceCatalog catalog({}, Program());
  catalog.LoadCatalog();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      std::size_t keys = catalog.DefaultKeys().size();
      EXPECT_TRUE(keys == 1 || keys == 3);
      EXPECT_EQ(catalog.FirmwareVersionOf(0x7768, 0xAB), L"1.0.12");
      catalog.SelectedName();
      catalog.HasLighting();
    }
  });
  // Alternating 103 and 101 swaps the layout fifty times while the reader runs; join waits for it
  // before the catalog is destroyed.
  for (int i = 0; i < 50; ++i) {
    plat::WriteAppRegInt(L"DeviceType", i % 2 == 0 ? 103 : 101);
    catalog.LoadModelLayout();
  }
  done = true;
  reader.join();
}

}  // namespace
