// Drawing each mouse control with realistic content: from a stale cache (everything drawn
// again, as after a change of its data) and from a fresh one (the cached picture copied to the
// window).  Medians of several repetitions, on the headless backend.
//   build/bench/tessel/bench_mouse_controls
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "tessel/controls/CRecordList.h"
#include "tessel/controls/DPIControl.h"
#include "tessel/controls/DPISlider.h"
#include "tessel/controls/KeyFuncType.h"
#include "tessel/controls/KeyFuncValue.h"
#include "tessel/controls/MacroList.h"
#include "tessel/controls/MouseCtrl.h"
#include "tessel/controls/MouseKeyCtrl.h"
#include "tessel/controls/ReporteCtrl.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/MRender.h"

namespace {

using namespace Tessel;

// Every control rectangle below fits inside this window, whose largest edges are x 1100 and y 800.
constexpr int kWidth = 1100, kHeight = 800;

// Each name is both the class name passed to CreateControl and the benchmark label. The name at
// index i belongs to the control with id 100 + i, and BM_DrawMouseControl finds it by that id.
const wchar_t* const kNames[] = {L"DPIControl", L"DPISlider",    L"ReporteCtrl", L"KeyFuncType", L"KeyFuncValue",
                                 L"MouseCtrl",  L"MouseKeyCtrl", L"MacroList",   L"CRecordList"};
// The number of entries in kNames, here 9, which sets how many controls Settings registers.
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

class BenchDialog : public MDialog {
 public:
  // The controls are built here and not in Window, and the benchmark later finds them by id
  // through the dialog. That works only if this setup has run by the time Create returns.
  void InitUI(CRect) override {
    page = new MPanel(this, 50, CRect(0, 0, kWidth, kHeight));
    GetPaintManager().AddControl(page, 1);
    auto* dpi = static_cast<DPIControl*>(page->CreateControl(kNames[0], 100, CRect(0, 0, 780, 100), L"", 1, 1));
    // Six stages, 400 to 2400 DPI. The colour shifts 0x0000FF left by 0, 8 or 16 bits, giving
    // 0x0000FF, 0x00FF00 and 0xFF0000, then the cycle repeats.
    for (int i = 0; i < 6; ++i) dpi->AddItem(400 * (i + 1), 0x0000FF << (i % 3 * 8));
    auto* slider = static_cast<DPISlider*>(page->CreateControl(kNames[1], 101, CRect(0, 110, 1000, 190), L"", 1, 1));
    slider->SetProgress(120);
    auto* rates = static_cast<ReporteCtrl*>(page->CreateControl(kNames[2], 102, CRect(0, 200, 540, 227), L"", 1, 1));
    // Shifting 125 left by i gives the labels 125Hz, 250Hz, 500Hz and 1000Hz.
    for (int i = 0; i < 4; ++i) rates->AddItem(std::to_wstring(125 << i) + L"Hz", i, 0x00FF00);
    // k = 0 creates KeyFuncType with id 103 at x 0 to 250. k = 1 creates KeyFuncValue with id 104
    // at x 260 to 510. Both are filled through the same KeyFuncType calls.
    for (int k = 0; k < 2; ++k) {
      auto* list = static_cast<KeyFuncType*>(
          page->CreateControl(kNames[3 + k], 103 + k, CRect(k * 260, 240, k * 260 + 250, 600), L"", 1, 1));
      for (int i = 0; i < 9; ++i) list->AddItem(L"Function " + std::to_wstring(i), i, L"");
      list->SetSelectItem(2);
    }
    auto* mouse = static_cast<MouseCtrl*>(page->CreateControl(kNames[5], 105, CRect(520, 240, 1100, 600), L"", 1, 1));
    // Eight items. The first point's x is always 290 while y steps by 35. The second point's x
    // alternates between 180 (even i) and 400 (odd i) while y steps by 38.
    for (int i = 0; i < 8; ++i) {
      mouse->AddItem(L"Button " + std::to_wstring(i), i, i % 2, CPoint(290, 60 + 35 * i),
                     CPoint(i % 2 ? 400 : 180, 40 + 38 * i));
    }
    auto* keys = static_cast<MouseKeyCtrl*>(page->CreateControl(kNames[6], 106, CRect(0, 610, 300, 800), L"", 1, 1));
    for (int i = 0; i < 6; ++i) keys->AddItem(L"Key " + std::to_wstring(i), L"Left button click", i);
    auto* macros = static_cast<MacroList*>(page->CreateControl(kNames[7], 107, CRect(310, 610, 600, 800), L"", 1, 1));
    for (int i = 0; i < 20; ++i) macros->AddString((L"Macro " + std::to_wstring(i)).c_str(), 0);
    auto* events =
        static_cast<CRecordList*>(page->CreateControl(kNames[8], 108, CRect(610, 610, 1100, 800), L"", 1, 1));
    // 200 records, the longest list here. The second argument cycles 2, 3, 4, 5 and the last one
    // grows by 10 per record.
    for (int i = 0; i < 200; ++i) events->AddString(L"A down", 2 + i % 4, 65, 10 * i);
  }
  MPanel* page = nullptr;
};

// Owns the backend, the dialog and an off-screen surface of the window's size for one benchmark
// run. The destructor releases them in reverse.
struct Window {
  Window() {
    std::string error;
    plat::InitWindowBackend(plat::BackendKind::Headless, &error);
    PaintManager::SetPaintPacing(0);
    dialog.Create(nullptr, L"Bench", 0x96000000, 0, CRect(0, 0, kWidth, kHeight));
    screen = MRender::CreateCompatibleDC(nullptr);
    bitmap = MRender::CreateCompatibleBitmap(screen, kWidth, kHeight);
    gfx::SelectObject(screen, bitmap);
  }
  ~Window() {
    // The DC goes first, then the bitmap selected into it, then the window, and the backend last,
    // after everything that uses it.
    gfx::DeleteDC(screen);
    gfx::DeleteObject(bitmap);
    dialog.DestroyWindow();
    plat::ShutdownWindowBackend();
  }
  BenchDialog dialog;
  gfx::HDC screen = nullptr;
  gfx::HBITMAP bitmap = nullptr;
};

// range(0) is the index into kNames and range(1) is the stale flag. The control draws into its own
// rectangle on the surface.
void BM_DrawMouseControl(benchmark::State& state) {
  Window window;
  const int index = static_cast<int>(state.range(0));
  const bool stale = state.range(1) != 0;
  MControl* control = window.dialog.GetControl(static_cast<unsigned>(100 + index));
  // If a creation failed, the run is skipped with an error instead of dereferencing a null
  // control.
  if (control == nullptr) {
    state.SkipWithError("control missing");
    return;
  }
  const CRect rect = control->GetRect();
  // This first Draw fills the cache, so the fresh runs time only the copy to the surface.
  control->Draw(window.screen, rect);
  for (auto _ : state) {
    // Clearing the update flag makes the next Draw render everything again, as after a change of
    // the control's data.
    if (stale) control->SetUpdate(0, 0);
    control->Draw(window.screen, rect);
  }
  const std::wstring name = kNames[index];
  // Copying each wchar_t into a char is enough because every name in kNames is plain ASCII.
  state.SetLabel(std::string(name.begin(), name.end()) + (stale ? " stale" : " fresh"));
}

void Settings(benchmark::internal::Benchmark* b) {
  // Each control gets two runs, stale ({i, 1}) then fresh ({i, 0}), which makes 18 runs for the 9
  // controls.
  for (int i = 0; i < kCount; ++i) {
    b->Args({i, 1});
    b->Args({i, 0});
  }
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
}

BENCHMARK(BM_DrawMouseControl)->Apply(Settings);

}  // namespace
