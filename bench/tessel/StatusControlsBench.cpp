// Drawing each device status and colour control into a surface of its window's size: from a
// stale cache (everything rendered again, as after a change of its values) and from a fresh one
// (the cached look copied, plus the markers the palettes draw on every paint).  The controls wear
// the program's own skin images from the build tree.  Medians of several repetitions on the
// headless backend.
//   build/bench/tessel/bench_status_controls
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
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
#include "tessel/core/MDialog.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Manager.h"

namespace {

using namespace Tessel;

// The surface and dialog size. The largest control, the device list, reaches x 1220 and y 680.
constexpr int kWidth = 1280, kHeight = 780;

// An empty setup: every control is created by the fixture after Create.
class BenchDialog : public MDialog {
 public:
  void InitUI(CRect) override {}
};

// The labels in the order the fixture pushes the controls. A benchmark's range(0) indexes both
// this table and Fixture::controls, so the two must stay in step.
const char* const kNames[] = {"BatteryCtrl",    "CDeviceList",   "CDeviceState", "CDeviceCtrl",   "UpgradeButton",
                              "DownloadButton", "PaletteBar",    "MPalette",     "CirclePalette", "CColorPalette",
                              "CColorSelect",   "ColorButtonEx", "CColorCombo"};
// The table length, 13, which sets the last index of DenseRange in Settings.
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

// Builds all thirteen status and colour controls with realistic state and an off-screen surface of
// the dialog's size. Every benchmark run constructs and destroys one fixture.
struct Fixture {
  Fixture() {
    std::string error;
    plat::InitWindowBackend(plat::BackendKind::Headless, &error);
    // Skin images are looked up under the program folder, so it is set before the first SetImage.
    // The device pictures below are built from GetSkinFolder as full paths.
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    PaintManager::SetPaintPacing(0);
    dialog.Create(nullptr, L"Bench", 0x96000000, 0, CRect(0, 0, kWidth, kHeight));
    PaintManager& pm = dialog.GetPaintManager();
    // A full-size panel, id 1, is the parent of the controls created through page instead of the
    // paint manager.
    auto* page = new MPanel(&dialog, 1, CRect(0, 0, kWidth, kHeight), 1);
    pm.AddControl(page, 1);

    auto* battery =
        static_cast<BatteryCtrl*>(pm.CreateControl(L"BatteryCtrl", 44, CRect(10, 10, 105, 40), nullptr, 1, 1));
    battery->SetImage(L"icon/icon_battery_bkg.png", 1);
    battery->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
    // The battery shows a level of 60 with the second flag set to 1, so its charge icon is also
    // drawn.
    battery->SetBatteryInfo(60, 1);
    controls.push_back(battery);

    // Two cards online, the home page's size.
    auto* list =
        static_cast<CDeviceList*>(pm.CreateControl(L"CDeviceList", 57, CRect(90, 130, 1220, 680), nullptr, 1, 1));
    list->SetImage(L"area_device.png", 1);
    list->SetBatteryBkg(L"icon/icon_battery_bkg.png");
    list->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
    // These device pictures are given as full paths from the skin folder, unlike the relative
    // names passed to SetImage.
    list->AddDevice(L"Kestrel", 101, GetSkinFolder() + L"device/kestrel.png");
    list->AddDevice(L"Merlin", 102, GetSkinFolder() + L"device/merlin.png");
    // The two devices get different values in the second argument, so the list draws two distinct
    // card states.
    list->SetDeviceState(101, 0, 1);
    list->SetDeviceState(102, 1, 1);
    // Device 101 is the selected card, which the list may draw differently from the other card.
    list->SetSelectDevice(101);
    controls.push_back(list);

    auto* state =
        static_cast<CDeviceState*>(pm.CreateControl(L"CDeviceState", 45, CRect(10, 50, 250, 80), L"Connected", 1, 1));
    state->SetImage(L"img_area.png", 4);
    controls.push_back(state);

    // The device tile and the colour combo are constructed directly and attached with AddChild
    // instead of CreateControl. They still land in controls at their table index.
    auto* tile = new CDeviceCtrl(page, 76, CRect(10, 90, 130, 240), L"Kestrel", 1, 1);
    page->AddChild(tile);
    tile->SetImage(L"device/kestrel.png", 1);
    tile->SetShowMode(1);
    tile->SetDeviceStatus(1);
    controls.push_back(tile);

    auto* upgrade = static_cast<UpgradeButton*>(
        page->CreateControl(L"UpgradeButton", 60, CRect(10, 250, 160, 280), L"Upgrade", 1, 1));
    upgrade->SetImage(L"img_button.png", 4);
    // The upgrade button is put in status 1, so it draws in that status instead of its idle look.
    upgrade->SetUpgradeStatus(1);
    controls.push_back(upgrade);

    auto* download = static_cast<DownloadButton*>(
        page->CreateControl(L"DownloadButton", 61, CRect(10, 290, 180, 320), L"Download", 1, 1));
    download->SetImage(L"img_button.png", 4);
    download->SetIconImage(L"icon/icon_arrow_up.png", 4);
    // The download button is drawn 40 into its progress.
    download->SetDownloadProcess(40);
    controls.push_back(download);

    auto* bar =
        static_cast<PaletteBar*>(page->CreateControl(L"PaletteBar", 197, CRect(10, 330, 380, 360), nullptr, 1, 1));
    // A hue of 120 places the palette bar's marker away from the ends.
    bar->SetCurrentHue(120);
    controls.push_back(bar);
    // MPalette, CirclePalette, CColorPalette and CColorSelect are pushed with their default state,
    // with no setup calls.
    controls.push_back(pm.CreateControl(L"MPalette", 70, CRect(10, 370, 410, 520), nullptr, 1, 1));
    controls.push_back(pm.CreateControl(L"CirclePalette", 71, CRect(420, 370, 580, 530), nullptr, 1, 1));
    controls.push_back(pm.CreateControl(L"CColorPalette", 72, CRect(10, 540, 256, 630), nullptr, 1, 1));
    controls.push_back(pm.CreateControl(L"CColorSelect", 73, CRect(10, 640, 240, 670), nullptr, 1, 1));
    auto* swatch =
        static_cast<ColorButtonEx*>(page->CreateControl(L"ColorButtonEx", 74, CRect(600, 370, 660, 440), L"", 1, 1));
    // The colours are ARGB with alpha 0xFF, so the swatch and the combo area are fully opaque.
    swatch->SetColor(gfx::Color(0xFF30A0FFu));
    swatch->SetEditText(L"1600");
    swatch->SetCheck(1);
    controls.push_back(swatch);
    auto* combo = new CColorCombo(page, 75, CRect(600, 450, 760, 480), L"", 1, 1);
    page->AddChild(combo);
    combo->SetImage(L"img_combobox.png", 4);
    combo->SetAreaColor(gfx::Color(0xFF27D0FBu));
    controls.push_back(combo);

    // The surface has the dialog's size, so the clip in Draw covers every control's rectangle.
    dc = gfx::CreateCompatibleDC(nullptr);
    bitmap = gfx::CreateCompatibleBitmap(dc, kWidth, kHeight);
    gfx::SelectObject(dc, bitmap);
  }
  ~Fixture() {
    gfx::DeleteDC(dc);
    gfx::DeleteObject(bitmap);
    dialog.DestroyWindow();
    plat::ShutdownWindowBackend();
  }
  BenchDialog dialog;
  std::vector<MControl*> controls;
  gfx::HDC dc = nullptr;
  gfx::HBITMAP bitmap = nullptr;
};

// The stale run clears the update flag before each Draw, so the look is rendered again. The fresh
// run copies the cache built by the untimed first Draw.
void Draw(benchmark::State& state, bool stale) {
  Fixture f;
  MControl* control = f.controls[static_cast<std::size_t>(state.range(0))];
  const CRect clip(0, 0, kWidth, kHeight);
  // Primes the cache, so the first timed fresh iteration is not a full render.
  control->Draw(f.dc, clip);
  for (auto _ : state) {
    if (stale) control->SetUpdate(0, 0);
    control->Draw(f.dc, clip);
  }
  // The label is chosen by the same index as the control, so kNames must follow the push order.
  state.SetLabel(kNames[state.range(0)]);
}

void BM_DrawStaleCache(benchmark::State& state) {
  Draw(state, true);
}
void BM_DrawFreshCache(benchmark::State& state) {
  Draw(state, false);
}

void Settings(benchmark::internal::Benchmark* b) {
  // One run for each of the kCount controls, indexes 0 to 12. Each is repeated 5 times with
  // aggregates only and at least 0.05 s per repetition.
  b->DenseRange(0, kCount - 1)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->MinTime(0.05);
}

BENCHMARK(BM_DrawStaleCache)->Apply(Settings);
BENCHMARK(BM_DrawFreshCache)->Apply(Settings);

}  // namespace
