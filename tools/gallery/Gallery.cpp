/*
 * Renders every registered control class, each in a few named states, into one PNG through the
 * headless window backend. AllSpecimens builds the list: classes with dressing of their own from
 * OwnSpecimens, and every other registered class in a generic normal and a disabled state. Layout
 * then gives each specimen a label box and one rectangle per state, in wrapping rows.
 * GalleryDialog::InitUI creates and dresses a control in each rectangle, reading the same vector,
 * so Layout must run before the dialog is created. RenderGallery snapshots the window, draws names
 * and state captions onto the snapshot and saves it.
 */
#include "tools/gallery/Gallery.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/TextConvert.h"
#include "platform/window/HeadlessBackend.h"
#include "tessel/controls/BatteryCtrl.h"
#include "tessel/controls/CColorCombo.h"
#include "tessel/controls/CColorPalette.h"
#include "tessel/controls/CColorSelect.h"
#include "tessel/controls/CDeviceCtrl.h"
#include "tessel/controls/CDeviceList.h"
#include "tessel/controls/CDeviceState.h"
#include "tessel/controls/CirclePalette.h"
#include "tessel/controls/ColorButtonEx.h"
#include "tessel/controls/DownloadButton.h"
#include "tessel/controls/MPalette.h"
#include "tessel/controls/PaletteBar.h"
#include "tessel/controls/UpgradeButton.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Manager.h"

namespace gallery {

namespace {

using namespace Tessel;

// Rows wrap when a specimen would pass kWindowWidth - kMargin on the right.
constexpr int kWindowWidth = 1500;
constexpr int kMargin = 20;
constexpr int kLabelHeight = 18;
constexpr int kStateGap = 16;
constexpr int kRowGap = 18;

// One control in one state: how to make it (null = through the factory) and how to dress it.
struct Sample {
  // Caption that RenderGallery draws just above this sample's rectangle.
  std::wstring state;
  // Runs on the new control after it is created; when empty, the control stays as it was created.
  std::function<void(MControl*)> dress;
};

using Maker = std::function<MControl*(MObject* parent, unsigned id, CRect rect)>;

// One control class, shown once per sample side by side; width and height give each sample's
// rectangle size.
struct Specimen {
  Specimen(std::wstring n, int w, int h, std::vector<Sample> s, Maker m = nullptr)
      : name(std::move(n)), width(w), height(h), samples(std::move(s)), make(std::move(m)) {}

  std::wstring name;
  int width = 160, height = 32;
  std::vector<Sample> samples;
  // Controls the factory does not make.
  Maker make;
  // Filled by the layout: where each sample goes.
  std::vector<CRect> rects;
  // Box for the class name, at least 200 pixels wide; rects holds one rectangle per sample, in
  // sample order.
  CRect label;
};

// Gives null when c is not a T or is null, which lets each dressing function ignore controls of
// another class.
template <class T>
T* As(MControl* c) {
  return dynamic_cast<T*>(c);
}

// Skin images for the controls of the other families, by class name (frame count, size).
struct Skin {
  const wchar_t* file;
  int frames;
  int width, height;
};
// Keyed by class name. File and frames feed SetImage in the generic dressing; width and height
// size a class that GenericSize's own table lacks.
const std::map<std::wstring, Skin>& SkinTable() {
  static const std::map<std::wstring, Skin> table = {
      {L"MButton", {L"img_button.png", 4, 160, 30}},
      {L"MButton2", {L"img_button.png", 4, 160, 30}},
      {L"MButton3", {L"img_button2.png", 8, 160, 28}},
      {L"CImageButton", {L"sysbtn_close.png", 4, 30, 30}},
      {L"CIconButton", {L"img_button.png", 4, 160, 30}},
      {L"CTextButton", {L"img_button.png", 4, 160, 30}},
      {L"CCheckButton", {L"btn_checkbox.png", 8, 160, 20}},
      {L"CRadioButton", {L"btn_radiobox.png", 8, 160, 20}},
      {L"CSelectButton", {L"img_button2.png", 8, 160, 28}},
      {L"TextCheckButton", {L"btn_checkbox.png", 8, 160, 20}},
      {L"MEdit", {L"img_edit.png", 4, 160, 30}},
      {L"MComboBox", {L"img_combobox.png", 4, 200, 30}},
      {L"MComboBox2", {L"img_combobox.png", 4, 200, 30}},
      {L"MSlider", {L"img_slider_bar.png", 2, 220, 30}},
      {L"LightSlider", {L"img_slider_bar.png", 2, 220, 30}},
      {L"MPicture", {L"logo/logo.png", 1, 196, 64}},
      {L"CPhotoFrame", {L"logo/logo.png", 1, 196, 64}},
      {L"CSliderPicture", {L"logo/logo.png", 1, 196, 64}},
      {L"CGifPicture", {L"loading/loading.gif", 1, 64, 64}},
      {L"MTabCtrl", {L"img_tabitem_bkg.png", 4, 300, 60}},
      {L"CHelpButton", {L"img_help.png", 4, 16, 16}},
      {L"CTimerButton", {L"img_button.png", 4, 160, 30}},
      {L"LongPressButton", {L"img_button.png", 4, 160, 30}},
  };
  return table;
}

// Sizes of the bigger controls of the other families.
CSize GenericSize(const std::wstring& name) {
  // Looks in this table first, then in the skin table, and falls back to 160x32; e.g. MComboBox
  // has no entry here and takes 200x30 from its skin.
  static const std::map<std::wstring, CSize> sizes = {
      {L"MListBox", CSize(300, 120)},    {L"DListBox", CSize(300, 120)},     {L"MacroList", CSize(300, 120)},
      {L"CRecordList", CSize(360, 120)}, {L"MouseCtrl", CSize(420, 300)},    {L"MouseKeyCtrl", CSize(360, 160)},
      {L"DPIControl", CSize(520, 120)},  {L"DPISlider", CSize(520, 60)},     {L"ReporteCtrl", CSize(420, 60)},
      {L"KeyFuncType", CSize(220, 200)}, {L"KeyFuncValue", CSize(260, 200)}, {L"CComboBoxList", CSize(200, 120)},
      {L"MTabLayout", CSize(160, 60)},   {L"CArea", CSize(120, 40)},         {L"CRoundArea", CSize(120, 40)},
      {L"MProgress", CSize(220, 12)},    {L"MLevelCtrl", CSize(220, 30)},    {L"CSwitchButton", CSize(50, 30)},
      {L"CColorButton", CSize(30, 30)},  {L"MText", CSize(160, 24)},         {L"CTabCtrl1", CSize(300, 40)},
      {L"MenuItem", CSize(160, 28)},     {L"NumberEdit", CSize(60, 30)},     {L"NumberEdit2", CSize(60, 30)},
  };
  const auto it = sizes.find(name);
  if (it != sizes.end()) return it->second;
  const auto skin = SkinTable().find(name);
  if (skin != SkinTable().end()) return CSize(skin->second.width, skin->second.height);
  return CSize(160, 32);
}

// The controls of this family, dressed in their states.
std::vector<Specimen> OwnSpecimens() {
  std::vector<Specimen> out;
  // Each helper returns a dressing function that captures its arguments by value, so one helper
  // yields the different states of one specimen.
  auto battery = [](int level, int charging) {
    return [level, charging](MControl* c) {
      auto* b = As<BatteryCtrl>(c);
      if (b == nullptr) return;
      b->SetImage(L"icon/icon_battery_bkg.png", 1);
      b->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
      b->SetBatteryInfo(level, charging);
    };
  };
  // The braced list fills the Specimen constructor in order: name, sample width and height, then
  // samples. make stays empty, so the factory creates these controls.
  out.push_back({L"BatteryCtrl",
                 95,
                 30,
                 {{L"100 %", battery(100, 0)},
                  {L"60 %", battery(60, 0)},
                  {L"24 %", battery(24, 0)},
                  {L"charging", battery(80, 1)}}});
  auto state = [](const wchar_t* text) {
    return [text](MControl* c) {
      if (auto* s = As<CDeviceState>(c)) {
        s->SetImage(L"img_area.png", 4);
        s->SetTitle(text);
      }
    };
  };
  out.push_back({L"CDeviceState", 240, 30, {{L"connected", state(L"Connected")}, {L"waiting", state(L"Waiting")}}});
  // A single sample. Three devices (ids 101 to 103) are added, state and battery are set for the
  // first two, and 101 is selected. Device images are paths built from the skin folder, while the
  // other images are given as relative names.
  out.push_back(
      {L"CDeviceList", 1100, 460, {{L"two online, the first selected", [](MControl* c) {
                                      auto* list = As<CDeviceList>(c);
                                      if (list == nullptr) return;
                                      list->SetImage(L"area_device.png", 1);
                                      list->SetBatteryBkg(L"icon/icon_battery_bkg.png");
                                      list->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
                                      list->SetDevModeImage(L"device_mode.png");
                                      list->SetDevModeDesc(L"Wired", L"Wireless");
                                      list->AddDevice(L"Kestrel", 101, GetSkinFolder() + L"device/kestrel.png");
                                      list->AddDevice(L"Merlin", 102, GetSkinFolder() + L"device/merlin.png");
                                      list->AddDevice(L"Hobby", 103, GetSkinFolder() + L"device/hobby.png");
                                      list->SetDeviceState(101, 0, 1);
                                      list->SetDeviceState(102, 1, 1);
                                      list->SetDeviceBattery(101, 1, 80);
                                      list->SetDeviceBattery(102, 0, 20);
                                      list->SetSelectDevice(101);
                                    }}}});
  auto tile = [](int status, int enabled) {
    return [status, enabled](MControl* c) {
      if (auto* t = As<CDeviceCtrl>(c)) {
        t->SetImage(L"device/kestrel.png", 1);
        t->SetShowMode(1);
        t->SetDeviceStatus(status);
        t->SetEnabled(enabled);
      }
    };
  };
  // CDeviceCtrl and, further down, CColorCombo are built by their own constructors through make,
  // not by the factory.
  Specimen tiles{
      L"CDeviceCtrl", 120, 150, {{L"online", tile(1, 1)}, {L"offline", tile(0, 1)}, {L"disabled", tile(1, 0)}}};
  tiles.make = [](MObject* parent, unsigned id, CRect rect) -> MControl* {
    return new CDeviceCtrl(parent, id, rect, L"Kestrel", 1, 1);
  };
  out.push_back(tiles);
  auto upgrade = [](int status, int enabled) {
    return [status, enabled](MControl* c) {
      if (auto* b = As<UpgradeButton>(c)) {
        b->SetImage(L"img_button.png", 4);
        b->SetTitle(L"Upgrade");
        b->SetUpgradeStatus(status);
        b->SetEnabled(enabled);
      }
    };
  };
  out.push_back({L"UpgradeButton",
                 150,
                 30,
                 {{L"up to date", upgrade(0, 1)},
                  {L"available", upgrade(1, 1)},
                  {L"running", upgrade(2, 1)},
                  {L"disabled", upgrade(1, 0)}}});
  auto download = [](int percent, int enabled) {
    return [percent, enabled](MControl* c) {
      if (auto* b = As<DownloadButton>(c)) {
        b->SetImage(L"img_button.png", 4);
        b->SetIconImage(L"icon/icon_arrow_up.png", 4);
        b->SetTitle(L"Download");
        b->SetDownloadProcess(percent);
        b->SetEnabled(enabled);
      }
    };
  };
  out.push_back({L"DownloadButton",
                 170,
                 30,
                 {{L"idle", download(0, 1)}, {L"40 %", download(40, 1)}, {L"disabled", download(0, 0)}}});
  auto hue = [](int position) {
    return [position](MControl* c) {
      if (auto* b = As<PaletteBar>(c)) b->SetCurrentHue(position);
    };
  };
  out.push_back({L"PaletteBar", 370, 30, {{L"hue 0", hue(0)}, {L"hue 120", hue(120)}}});
  // A null dress keeps the control as made, so a default sample sits beside the dressed one.
  out.push_back({L"MPalette", 400, 150, {{L"default", nullptr}, {L"green", [](MControl* c) {
                                                                   if (auto* p = As<MPalette>(c))
                                                                     p->SetSelectColor(0x00FF00);
                                                                 }}}});
  out.push_back({L"CirclePalette", 160, 160, {{L"default", nullptr}, {L"green", [](MControl* c) {
                                                                        if (auto* p = As<CirclePalette>(c))
                                                                          p->SetSelectColor(0x00FF00);
                                                                      }}}});
  out.push_back({L"CColorPalette", 246, 90, {{L"none picked", nullptr}, {L"blue picked", [](MControl* c) {
                                                                           if (auto* p = As<CColorPalette>(c))
                                                                             p->SetSelectColor(0xFF0000);
                                                                         }}}});
  out.push_back({L"CColorSelect", 230, 30, {{L"none", nullptr}, {L"third", [](MControl* c) {
                                                                   if (auto* p = As<CColorSelect>(c))
                                                                     p->SetColorIndex(2);
                                                                 }}}});
  auto swatch = [](std::uint32_t argb, int check, int enabled) {
    return [argb, check, enabled](MControl* c) {
      if (auto* b = As<ColorButtonEx>(c)) {
        b->SetColor(gfx::Color(argb));
        b->SetEditText(L"1600");
        b->SetCheck(check);
        b->SetEnabled(enabled);
      }
    };
  };
  out.push_back({L"ColorButtonEx",
                 60,
                 70,
                 {{L"normal", swatch(0xFFFF3030, 0, 1)},
                  {L"checked", swatch(0xFF30A0FF, 1, 1)},
                  {L"disabled", swatch(0xFF30FF60, 0, 0)}}});
  auto combo = [](std::uint32_t argb, int enabled) {
    return [argb, enabled](MControl* c) {
      if (auto* b = As<CColorCombo>(c)) {
        b->SetImage(L"img_combobox.png", 4);
        b->SetAreaColor(gfx::Color(argb));
        b->SetEnabled(enabled);
      }
    };
  };
  Specimen combos{L"CColorCombo", 160, 30, {{L"normal", combo(0xFF27D0FB, 1)}, {L"disabled", combo(0xFFFF3030, 0)}}};
  combos.make = [](MObject* parent, unsigned id, CRect rect) -> MControl* {
    return new CColorCombo(parent, id, rect, L"", 1, 1);
  };
  out.push_back(combos);
  return out;
}

// Every registered class: ours as dressed above, the others with a skin of their kind, normal
// and disabled.
std::vector<Specimen> AllSpecimens() {
  std::vector<Specimen> own = OwnSpecimens();
  std::vector<std::wstring> names;
  // Names come from both factory forms in order. Unregistered names and names already seen are
  // skipped, so a class offered by both forms appears once.
  for (auto form : {ControlFactory::kWindow, ControlFactory::kContainer}) {
    for (const std::wstring& name : ControlFactory::ClassNames(form)) {
      if (ControlFactory::IsRegistered(name.c_str()) && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    }
  }
  std::vector<Specimen> out;
  for (const std::wstring& name : names) {
    auto it = std::find_if(own.begin(), own.end(), [&](const Specimen& s) { return s.name == name; });
    // Classes with a specimen of their own are skipped here and appended after the generic ones
    // below.
    if (it != own.end()) continue;
    const CSize size = GenericSize(name);
    // Each time it runs, the dressing looks up the skin by the captured name. A control that is
    // not an MControlFont, or a class without a skin, keeps its default look. The disabled sample
    // differs only by SetEnabled(0).
    auto dress = [name](int enabled) {
      return [name, enabled](MControl* c) {
        const auto skin = SkinTable().find(name);
        if (auto* font = As<MControlFont>(c); font != nullptr && skin != SkinTable().end())
          font->SetImage(skin->second.file, skin->second.frames);
        if (!enabled) c->SetEnabled(0);
      };
    };
    out.push_back({name, size.cx, size.cy, {{L"normal", dress(1)}, {L"disabled", dress(0)}}});
  }
  // Ours after the others, the big device list last.
  for (Specimen& s : own) out.push_back(std::move(s));
  return out;
}

// Places the specimens in rows; returns the window height.
int Layout(std::vector<Specimen>& specimens) {
  // Places specimens left to right. A specimen moves to the next row only when it is not first in
  // its row and would pass the right margin, so one wider than the window still gets a row of its
  // own.
  int x = kMargin, y = kMargin, rowHeight = 0;
  for (Specimen& s : specimens) {
    const int count = static_cast<int>(s.samples.size());
    // E.g. UpgradeButton, with four samples of 150, takes 4*150 + 3*16 = 648 pixels; the next
    // specimen starts 648 + 32 further right.
    const int width = count * s.width + (count - 1) * kStateGap;
    if (x > kMargin && x + width > kWindowWidth - kMargin) {
      x = kMargin;
      y += rowHeight + kRowGap;
      rowHeight = 0;
    }
    s.label = CRect(x, y, x + std::max(width, 200), y + kLabelHeight);
    s.rects.clear();
    for (int i = 0; i < count; ++i) {
      const int left = x + i * (s.width + kStateGap);
      // Samples start 32 pixels below the label top: 18 for the label and 14 for the state
      // caption, which RenderGallery draws at top - 14.
      s.rects.emplace_back(left, y + kLabelHeight + 14, left + s.width, y + kLabelHeight + 14 + s.height);
    }
    // Row height is the tallest specimen's label offset plus sample height; the returned window
    // height adds the last row and the bottom margin.
    rowHeight = std::max(rowHeight, kLabelHeight + 14 + s.height);
    x += std::max(width, 200) + 2 * kStateGap;
  }
  return y + rowHeight + kMargin;
}

class GalleryDialog : public MDialog {
 public:
  // Holds a reference, so the specimens vector must outlive the dialog; RenderGallery keeps it in
  // the enclosing scope.
  explicit GalleryDialog(std::vector<Specimen>& specimens) : m_specimens(specimens) {}
  void InitUI(CRect client) override {
    // All samples become children of one panel with scrolling off, and that panel is registered
    // with the paint manager.
    auto* panel = new MPanel(this, 1000, client);
    panel->SetEnableScroll(0);
    GetPaintManager().AddControl(panel, 1);
    // Ids start at 2000 and advance for every sample, created or not, so each sample's id depends
    // only on its place in the list.
    unsigned id = 2000;
    for (Specimen& s : m_specimens) {
      for (std::size_t i = 0; i < s.samples.size(); ++i) {
        MControl* c = nullptr;
        if (s.make) {
          c = s.make(panel, id, s.rects[i]);
          if (c != nullptr) {
            panel->AddChild(c);
          }
        } else if (ControlFactory::Accepts(ControlFactory::kContainer, s.name.c_str())) {
          c = panel->CreateControl(s.name.c_str(), id, s.rects[i], L"Sample", 1, 1);
        } else {
          c = CreateControl(s.name.c_str(), id, s.rects[i], L"Sample", 1, 1);
        }
        ++id;
        if (c != nullptr && s.samples[i].dress) s.samples[i].dress(c);
      }
    }
  }
  // Returns 0 for every message; the gallery only needs to be drawn.
  long OnMessage(unsigned, unsigned, unsigned, long) override { return 0; }

 private:
  std::vector<Specimen>& m_specimens;
};

}  // namespace

// Needs the headless backend to be running; any failure returns with ok false and the reason in
// error.
GalleryResult RenderGallery(const std::string& pngPath) {
  GalleryResult result;
  plat::HeadlessBackend* headless = plat::GetHeadlessBackend();
  if (headless == nullptr) {
    result.error = "the gallery draws on the headless backend, which is not running";
    return result;
  }
  // Labels and rects must be filled before the dialog exists, since InitUI reads them.
  std::vector<Specimen> specimens = AllSpecimens();
  const int height = Layout(specimens);
  {
    // The dialog lives in its own scope, so it is destroyed before result is returned.
    GalleryDialog dialog(specimens);
    if (dialog.Create(nullptr, L"Control gallery", 0x96000000, 0, CRect(0, 0, kWindowWidth, height)) == nullptr) {
      result.error = "the gallery window cannot be created";
      return result;
    }
    // The snapshot is taken only after the backend has been pumped until idle.
    headless->PumpUntilIdle();
    gfx::Surface shot = headless->Snapshot(dialog.GetSafeHwnd());
    if (shot.Width() <= 0 || shot.Height() <= 0) {
      result.error = "the gallery window has no pixels";
      return result;
    }
    {
      // Names and captions are drawn onto the snapshot itself, not as controls, in colours fixed
      // here; each specimen's name is also recorded in shown.
      gfx::Graphics g(&shot);
      g.SetTextRenderingHint(gfx::TextRenderingHintAntiAlias);
      const gfx::Font bold(L"Segoe UI", 13, gfx::FontStyleBold, gfx::UnitPixel);
      const gfx::Font regular(L"Segoe UI", 11, gfx::FontStyleRegular, gfx::UnitPixel);
      gfx::SolidBrush title{gfx::Color(0xFF49FFE6u)}, caption{gfx::Color(0xFFB0B8C0u)};
      for (const Specimen& s : specimens) {
        g.DrawString(s.name.c_str(), -1, &bold,
                     gfx::PointF(static_cast<gfx::REAL>(s.label.left), static_cast<gfx::REAL>(s.label.top)), &title);
        for (std::size_t i = 0; i < s.samples.size(); ++i) {
          g.DrawString(
              s.samples[i].state.c_str(), -1, &regular,
              gfx::PointF(static_cast<gfx::REAL>(s.rects[i].left), static_cast<gfx::REAL>(s.rects[i].top - 14)),
              &caption);
        }
        result.shown.push_back(s.name);
      }
    }
    // The size reported is the snapshot's, not the one requested when the window was created.
    result.width = shot.Width();
    result.height = shot.Height();
    if (!shot.SavePng(pngPath)) {
      result.error = "cannot write " + pngPath;
      return result;
    }
    // The window is destroyed and the backend pumped to idle again only after the PNG was written.
    dialog.DestroyWindow();
    headless->PumpUntilIdle();
  }
  result.ok = true;
  return result;
}

}  // namespace gallery
