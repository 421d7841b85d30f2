// Drawing each edit, list and combo control into a surface of its window's size: from a stale
// cache (every state rendered again, as after a change of its text or items) and from a fresh
// one (the cached state copied).  The controls wear the program's own skin images from the build
// tree; the lists hold 12 rows.  Medians of several repetitions on the headless backend.
//   build/bench/tessel/bench_list_controls
#include <benchmark/benchmark.h>

#include <string>

#include "platform/os/Folders.h"
#include "platform/os/Format.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "tessel/controls/DListBox.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/NumberEdit.h"
#include "tessel/core/MDialog.h"

namespace {

using namespace Tessel;

// A dialog with no controls of its own: the fixture adds all four after Create, so the controls
// and their order are set in one place.
class BenchDialog : public MDialog {
 public:
  void InitUI(CRect) override {}
};

// Each benchmark run builds a fresh backend, dialog and memory surface and destroys them
// afterwards, so no cache state carries over from one run to the next.
struct Fixture {
  Fixture() {
    std::string error;
    plat::InitWindowBackend(plat::BackendKind::Headless, &error);
    // The skin images named by the SetImage calls below are looked up under this folder, so it is
    // set before any control loads one.
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    PaintManager::SetPaintPacing(0);
    dialog.Create(nullptr, L"Bench", 0x96000000, 0, CRect(0, 0, 800, 600));
    PaintManager& pm = dialog.GetPaintManager();
    auto* edit = static_cast<MEdit*>(pm.CreateControl(L"MEdit", 1, CRect(10, 10, 210, 40), L"Notepad", 1, 1));
    edit->SetImage(L"img_edit.png", 4);
    // Controls are pushed in the order of the names table in Draw: index 0 MEdit, 1 NumberEdit, 2
    // MComboBox, 3 DListBox.
    controls.push_back(edit);
    // The NumberEdit sits on a child panel instead of directly on the paint manager, so drawing it
    // also goes through a panel parent.
    auto* page = new MPanel(&dialog, 2, CRect(0, 0, 800, 600), 1);
    pm.AddControl(page, 1);
    auto* number =
        static_cast<NumberEdit*>(page->CreateControl(L"NumberEdit", 3, CRect(10, 50, 70, 80), nullptr, 1, 1));
    number->SetImage(L"img_edit.png", 4);
    number->SetTitle(L"12");
    controls.push_back(number);
    auto* combo = static_cast<MComboBox*>(pm.CreateControl(L"MComboBox", 4, CRect(10, 90, 210, 120), nullptr, 1, 1));
    combo->SetImage(L"img_combobox.png", 4);
    auto* list = static_cast<DListBox*>(pm.CreateControl(L"DListBox", 5, CRect(250, 10, 500, 300), nullptr, 1, 1));
    list->SetImage(L"img_list_bkg.png", 2);
    list->EnableShowEdit(1);
    list->SetEditImage(L"btn_more.png", 3);
    // The same 12 labels, "配置 Profile 1" to "配置 Profile 12", go into both the combo and the list,
    // with item data 0 to 11.
    for (int i = 0; i < 12; ++i) {
      const std::wstring text = plat::FormatW(L"配置 Profile %d", i + 1);
      combo->AddItem(text.c_str(), i);
      list->AddString(text.c_str(), i, -1);
    }
    combo->SetCurSel(3);
    list->SetCurSel(2);
    // The combo and list are pushed only after they are filled and a row is selected, and they
    // stay at indexes 2 and 3.
    controls.push_back(combo);
    controls.push_back(list);
    // All draws target this 800 × 600 memory bitmap, the dialog's own size, so the clip rectangle
    // in Draw covers every control.
    dc = gfx::CreateCompatibleDC(nullptr);
    bitmap = gfx::CreateCompatibleBitmap(dc, 800, 600);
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

// One untimed Draw before the loop builds the cache. The fresh run then times only the copy of the
// cached state. The stale run clears the update flag on each pass, so every pass renders again.
void Draw(benchmark::State& state, bool stale) {
  Fixture f;
  MControl* control = f.controls[static_cast<std::size_t>(state.range(0))];
  const CRect clip(0, 0, 800, 600);
  control->Draw(f.dc, clip);
  for (auto _ : state) {
    if (stale) control->SetUpdate(0, 0);
    control->Draw(f.dc, clip);
  }
  // The labels are indexed by range(0), which follows the push order in the fixture.
  static const char* names[] = {"MEdit", "NumberEdit", "MComboBox", "DListBox"};
  state.SetLabel(names[state.range(0)]);
}

void BM_DrawStaleCache(benchmark::State& state) {
  Draw(state, true);
}
void BM_DrawFreshCache(benchmark::State& state) {
  Draw(state, false);
}

void Settings(benchmark::internal::Benchmark* b) {
  // One run per control index, 0 to 3. Each run repeats 5 times, and only the aggregates (mean,
  // median, spread) are reported.
  b->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.1);
}

BENCHMARK(BM_DrawStaleCache)->Apply(Settings);
BENCHMARK(BM_DrawFreshCache)->Apply(Settings);

}  // namespace
