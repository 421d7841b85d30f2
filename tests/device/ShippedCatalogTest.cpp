// The catalog, model layouts and firmware packages shipped in the program folder fit together
// and fit the program: every model has a layout, every button callout fits the key page's
// picture, every label exists in both languages, the defaults are the mouse's own, and the
// update check finds a package for every identity.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device/DeviceCatalog.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/os/ProfileString.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// The key page's mouse picture control is 500 x 360 pixels; a label box is 66 x 26 beside its point.
constexpr int kPictureWidth = 500;
constexpr int kPictureHeight = 360;
constexpr int kRecoveryVendor = 0x7768;
// The key page pictures (data/device/README.md): width, height 300, spanning x = 360 - width ...
// 360 and y = -15 ... 285 of the picture control.
const std::map<std::wstring, int> kPictureWidths = {{L"device/kestrel_top.png", 200},
                                                    {L"device/merlin_top.png", 180},
                                                    {L"device/merlin2_top.png", 190},
                                                    {L"device/hobby_top.png", 210}};

struct Callout {
  std::wstring label;
  int key, direction;
  CalloutPoint anchor, labelPoint;
};

class LayoutRecorder : public CatalogView {
 public:
  std::vector<Callout> callouts;
  std::wstring picture;
  int lighting = -1;

  void ClearDeviceList() override {}
  void AddDevice(const std::wstring&, int, const std::wstring&) override {}
  void SetVersionLabel(const std::wstring&) override {}
  void DisableInputMethod() override {}
  void CatalogLoaded() override {}
  void SetFirmwareBasePath(const std::wstring&) override {}
  void SetMousePicture(const std::wstring& image) override { picture = image; }
  void ShowLightingPage(bool show) override { lighting = show ? 1 : 0; }
  void ClearCallouts() override { callouts.clear(); }
  void AddCallout(const std::wstring& label, int key, int direction, CalloutPoint a, CalloutPoint b) override {
    callouts.push_back({label, key, direction, a, b});
  }
  void SelectCallout(int) override {}
  void RefreshKeyPage() override {}
};

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The button record the mouse gets for a MouseButton function value, and the record each slot
// of the key frame holds by default.
using Code = std::array<int, 4>;
const std::map<int, Code> kMouseButtonCodes = {
    {1, {0x10, 0x01, 0, 0}}, {2, {0x10, 0x04, 0, 0}},  {3, {0x10, 0x02, 0, 0}},  {4, {0x10, 0x01, 0x02, 0}},
    {5, {0x10, 0x10, 0, 0}}, {6, {0x10, 0x08, 0, 0}},  {7, {0x10, 0x20, 0, 0}},  {8, {0x10, 0x40, 0, 0}},
    {9, {0x10, 0, 0, 0xFE}}, {10, {0x10, 0, 0, 0x02}}, {11, {0x1F, 0x01, 0, 0}}, {12, {0x1F, 0x00, 0, 0}},
};
const Code kSlotDefaults[9] = {{0x10, 0x01, 0, 0}, {0x10, 0x02, 0, 0}, {0x10, 0x04, 0, 0},
                               {0x10, 0x10, 0, 0}, {0x10, 0x08, 0, 0}, {0x10, 0x20, 0, 0},
                               {0x10, 0x40, 0, 0}, {0x1F, 0x01, 0, 0}, {0x1F, 0x00, 0, 0}};

bool Inside(int left, int top, int right, int bottom) {
  return left >= 0 && top >= 0 && right <= kPictureWidth && bottom <= kPictureHeight;
}

// "1.0.12": the mouse reports its version as two hexadecimal digits and a decimal number.
bool IsDeviceVersion(const std::wstring& version) {
  std::vector<std::wstring> parts;
  std::wstringstream in(version);
  for (std::wstring part; std::getline(in, part, L'.');) parts.push_back(part);
  if (parts.size() != 3) return false;
  for (const std::wstring& part : parts) {
    if (part.empty() || part.size() > 3 || part.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
  }
  return parts[0].size() == 1 && parts[1].size() == 1 && std::stoi(parts[2]) <= 255;
}

std::map<std::string, std::string> PackageFields(const std::string& bytes, std::string& signedPart) {
  std::map<std::string, std::string> fields;
  std::size_t crcLine = bytes.rfind("crc32=");
  signedPart = bytes.substr(0, crcLine == std::string::npos ? 0 : crcLine);
  std::istringstream in(bytes);
  std::string line;
  std::getline(in, line);
  fields["magic"] = line;
  while (std::getline(in, line)) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return fields;
}

class ShippedCatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    m_savedLanguage = plat::CurrentLanguage;
    plat::CurrentLanguage = plat::kLangEnglish;
    plat::SetAppFolder(m_program);
  }
  void TearDown() override {
    plat::CurrentLanguage = m_savedLanguage;
    plat::SetAppFolder(L"");
  }

  const std::wstring m_program = plat::FromUtf8(ORVEK_PROGRAM_DIR);
  TempDir m_config;
  ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().string()};
  int m_savedLanguage = 0;
};

TEST_F(ShippedCatalogTest, ModelsIdentitiesAndFirmwarePackages) {
  DeviceCatalog catalog({}, m_program);
  catalog.LoadCatalog();

  const std::vector<ModelEntry> models = catalog.Models();
  ASSERT_EQ(models.size(), 8u);
  std::set<std::wstring> attrs;
  for (std::size_t i = 0; i < models.size(); ++i) {
    EXPECT_EQ(models[i].dev_type, 101 + static_cast<int>(i));
    EXPECT_TRUE(models[i].name.starts_with(L"ORVEK ")) << plat::ToUtf8(models[i].name);
    EXPECT_TRUE(attrs.insert(models[i].device_attr).second);
    EXPECT_TRUE(models[i].image.ends_with(L".png"));
  }

  const std::vector<ConnectionModeEntry> modes = catalog.ConnectionModes();
  ASSERT_EQ(modes.size(), 16u);
  std::set<std::pair<int, int>> identities;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const ConnectionModeEntry& m = modes[i];
    SCOPED_TRACE(plat::ToUtf8(m.name + L" mode " + std::to_wstring(m.dev_mode)));
    EXPECT_EQ(m.dev_type, models[i / 2].dev_type);
    EXPECT_EQ(m.dev_mode, static_cast<int>(i % 2));  // a wired and a receiver identity per model
    EXPECT_TRUE(identities.insert({m.vid, m.pid}).second);
    EXPECT_NE(m.vid, kRecoveryVendor);  // that vendor id belongs to devices in firmware recovery
    EXPECT_GT(m.vid, 0);
    EXPECT_GT(m.pid, 0);
    EXPECT_LE(m.vid, 0xFFFF);
    EXPECT_LE(m.pid, 0xFFFF);
    EXPECT_EQ(m.hid_interface, plat::FormatW(L"VID_%04X&PID_%04X&MI_01", m.vid, m.pid));
    EXPECT_TRUE(IsDeviceVersion(m.fw_version)) << plat::ToUtf8(m.fw_version);
    EXPECT_EQ(catalog.FirmwareVersionOf(m.vid, m.pid), m.fw_version);

    // The package the update check and the flashing look for.
    const std::wstring file =
        plat::FormatW(L"%sfirmware/%04x_%04x_%s.fwpkg", m_program.c_str(), m.vid, m.pid, m.fw_version.c_str());
    ASSERT_TRUE(std::filesystem::is_regular_file(plat::ToUtf8(file))) << plat::ToUtf8(file);
    std::string signedPart;
    auto fields = PackageFields(ReadFileBytes(plat::ToUtf8(file)), signedPart);
    EXPECT_EQ(fields["magic"], "ORVEK-FWPKG 1 PLACEHOLDER");
    EXPECT_EQ(fields["vid"], plat::ToUtf8(plat::FormatW(L"%04x", m.vid)));
    EXPECT_EQ(fields["pid"], plat::ToUtf8(plat::FormatW(L"%04x", m.pid)));
    EXPECT_EQ(fields["version"], plat::ToUtf8(m.fw_version));
    EXPECT_EQ(fields["target"], m.dev_mode == 0 ? "mouse" : "receiver");
    EXPECT_FALSE(fields["payload"].empty());
    EXPECT_EQ(fields["crc32"], plat::ToUtf8(plat::FormatW(L"%08x", Crc32(signedPart))));
  }

  EXPECT_FALSE(catalog.SoftwareVersion().empty());
  for (const std::wstring& url : {catalog.WebsiteUrl(), catalog.StoreUrl(), catalog.UpgradeUrl()}) {
    EXPECT_TRUE(url.starts_with(L"https://")) << plat::ToUtf8(url);
  }
  EXPECT_NE(catalog.CopyrightText().find(L"ORVEK"), std::wstring::npos);
}

TEST_F(ShippedCatalogTest, EveryModelLayoutFitsTheKeyPage) {
  LayoutRecorder view;
  DeviceCatalog catalog({&view, nullptr, nullptr}, m_program);
  catalog.LoadCatalog();
  const std::wstring chinese = m_program + L"language/2052.lan", english = m_program + L"language/1033.lan";
  std::set<int> lighting;
  for (const ModelEntry& model : catalog.Models()) {
    SCOPED_TRACE(plat::ToUtf8(model.device_attr));
    ASSERT_TRUE(std::filesystem::is_regular_file(plat::ToUtf8(m_program + L"device/" + model.device_attr + L".xml")));
    plat::WriteAppRegInt(L"DeviceType", model.dev_type);
    view = LayoutRecorder();
    catalog.LoadModelLayout();
    ASSERT_EQ(catalog.SelectedDeviceAttr(), model.device_attr);
    ASSERT_TRUE(kPictureWidths.contains(view.picture)) << plat::ToUtf8(view.picture);
    const int pictureLeft = 360 - kPictureWidths.at(view.picture);
    ASSERT_NE(view.lighting, -1);  // every layout says whether the model has a lighting page
    lighting.insert(view.lighting);

    const std::vector<DefaultKeyAssignment> defaults = catalog.DefaultKeys();
    ASSERT_EQ(view.callouts.size(), 9u);
    ASSERT_EQ(defaults.size(), 9u);
    std::set<int> keys;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
      const Callout& c = view.callouts[i];
      const DefaultKeyAssignment& d = defaults[i];
      SCOPED_TRACE("key " + std::to_string(c.key));
      EXPECT_TRUE(c.key >= 0 && c.key <= 8);
      EXPECT_TRUE(keys.insert(c.key).second);

      // The label text exists in both languages.
      const int textId = plat::ParseDecimal(d.macro_desc);
      EXPECT_EQ(d.macro_desc, std::to_wstring(textId));
      for (const std::wstring& file : {chinese, english}) {
        EXPECT_NE(plat::GetPrivateProfileString(L"LAN", d.macro_desc, L"", 260, file), L"") << plat::ToUtf8(file);
      }
      EXPECT_EQ(c.label, plat::LanText(textId));
      EXPECT_FALSE(d.layout_desc.empty());

      // The line and its label box lie inside the picture control.
      EXPECT_TRUE(c.direction == 0 || c.direction == 1);
      EXPECT_EQ(c.anchor.y, c.labelPoint.y);
      EXPECT_TRUE(c.anchor.x >= pictureLeft && c.anchor.x <= 360 && c.anchor.y >= 0 && c.anchor.y <= 285);
      const CalloutPoint& l = c.labelPoint;
      if (c.direction == 1) {
        EXPECT_GT(l.x, c.anchor.x);
        EXPECT_TRUE(Inside(l.x + 1, l.y - 13, l.x + 67, l.y + 13));
      } else {
        EXPECT_LT(l.x, c.anchor.x);
        EXPECT_TRUE(Inside(l.x - 67, l.y - 13, l.x - 3, l.y + 13));
      }

      // The default function is the one the mouse's key frame holds for that slot.
      EXPECT_EQ(d.key_code, c.key);
      EXPECT_EQ(d.macro_type, 1);  // a mouse function
      auto code = kMouseButtonCodes.find(d.macro_value);
      ASSERT_NE(code, kMouseButtonCodes.end()) << d.macro_value;
      EXPECT_EQ(code->second, kSlotDefaults[c.key]);
    }
    // Label boxes on the same side do not overlap.
    for (std::size_t i = 0; i < view.callouts.size(); ++i) {
      for (std::size_t j = i + 1; j < view.callouts.size(); ++j) {
        const Callout &a = view.callouts[i], &b = view.callouts[j];
        if (a.direction == b.direction && a.labelPoint.x == b.labelPoint.x) {
          EXPECT_GE(std::abs(a.labelPoint.y - b.labelPoint.y), 26) << a.key << " and " << b.key;
        }
      }
    }
  }
  EXPECT_EQ(lighting, (std::set<int>{0, 1}));  // models with and without a lighting page
}

}  // namespace
