// Drawing each common control once, from a stale cache (every state rendered again: skin
// frames, titles, fills) and from a fresh one (the current state's slot copied), into a window
// surface.  Skins are the program folder's own.  Medians of several repetitions, headless.
//   build/bench/tessel/bench_tessel_common_controls
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "tessel/controls/CArea.h"
#include "tessel/controls/CCheckButton.h"
#include "tessel/controls/CColorButton.h"
#include "tessel/controls/CGifPicture.h"
#include "tessel/controls/CIconButton.h"
#include "tessel/controls/CImageButton.h"
#include "tessel/controls/CRadioButton.h"
#include "tessel/controls/CRoundArea.h"
#include "tessel/controls/CSelectButton.h"
#include "tessel/controls/CSwitchButton.h"
#include "tessel/controls/MButton.h"
#include "tessel/controls/MPicture.h"
#include "tessel/controls/MProgress.h"
#include "tessel/controls/MSlider.h"
#include "tessel/controls/MTabCtrl.h"
#include "tessel/controls/MText.h"
#include "tessel/core/MDialog.h"

namespace {

using namespace Tessel;

// Adds nothing to MDialog; it only gives the fixture a dialog it can hold by value as the window
// that the control under test lives in.
class BenchDialog : public MDialog {};

// One window holding the control under test.
struct Fixture {
  // The app folder is set first so the skin file names given to the controls are found in the
  // program folder, and the headless backend is started before the dialog is created. setUp runs
  // only when CreateControl returned a control. The 800 × 600 compatible bitmap matches the
  // dialog's size and is selected into a memory DC, which stands in for the window surface every
  // draw goes to.
  Fixture(const wchar_t* className, CRect rect, const wchar_t* title,
          const std::function<void(MDialog&, MControl*)>& setUp) {
    std::string error;
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    plat::InitWindowBackend(plat::BackendKind::Headless, &error);
    dialog.Create(nullptr, L"Bench", 0x96000000, 0, CRect(0, 0, 800, 600));
    control = dialog.CreateControl(className, 10, rect, title, 1, 1);
    if (control != nullptr && setUp) setUp(dialog, control);
    screen = gfx::CreateCompatibleDC(nullptr);
    bitmap = gfx::CreateCompatibleBitmap(screen, 800, 600);
    gfx::SelectObject(screen, bitmap);
  }
  // Tear-down runs in reverse: the DC is deleted before the bitmap selected into it, and the
  // dialog is destroyed while the window backend is still running.
  ~Fixture() {
    gfx::DeleteDC(screen);
    gfx::DeleteObject(bitmap);
    dialog.DestroyWindow();
    plat::ShutdownWindowBackend();
  }
  BenchDialog dialog;
  MControl* control = nullptr;
  gfx::HDC screen = nullptr;
  gfx::HBITMAP bitmap = nullptr;
};

// state.range(0) picks the case: 1 is the stale cache, 0 the fresh one. The draw before the loop
// fills the cache, so fresh iterations time only the copy of the current state's slot. In the
// stale case SetUpdate(0, 0) runs before every timed draw. ClobberMemory keeps the surface writes
// from being treated as unused.
void Run(benchmark::State& state, const wchar_t* className, CRect rect, const wchar_t* title,
         const std::function<void(MDialog&, MControl*)>& setUp) {
  Fixture f(className, rect, title, setUp);
  // A class name that CreateControl cannot make yields nullptr; the run is then skipped with an
  // error instead of crashing, and setUp has not been called.
  if (f.control == nullptr) {
    state.SkipWithError("control not made");
    return;
  }
  const bool stale = state.range(0) != 0;
  f.control->DrawControl(f.screen, rect);
  for (auto _ : state) {
    if (stale) f.control->SetUpdate(0, 0);
    f.control->DrawControl(f.screen, rect);
    benchmark::ClobberMemory();
  }
}

// The cast is unchecked, so this helper is used only with control classes that are MControlFont
// objects; frames is the number of states laid side by side in the skin file.
void Image(MControl* c, const wchar_t* file, int frames) {
  static_cast<MControlFont*>(c)->SetImage(file, frames);
}

// Each use defines a function that forwards its arguments to Run and registers it twice, stale=1
// then stale=0, each repeated five times with only the aggregates reported.
#define COMMON_BENCH(Name, ...)        \
  void Name(benchmark::State& state) { \
    Run(state, __VA_ARGS__);           \
  }                                    \
  BENCHMARK(Name)->ArgName("stale")->Arg(1)->Arg(0)->Repetitions(5)->ReportAggregatesOnly(true)

COMMON_BENCH(BM_MButton, L"MButton", CRect(20, 20, 170, 50), L"Pairing",
             [](MDialog&, MControl* c) { Image(c, L"img_button.png", 4); });
COMMON_BENCH(BM_CImageButton, L"CImageButton", CRect(20, 20, 50, 50), L"",
             [](MDialog&, MControl* c) { Image(c, L"sysbtn_close.png", 4); });
// The icon button takes two strips: the body skin through Image and a separate four-frame icon.
COMMON_BENCH(BM_CIconButton, L"CIconButton", CRect(20, 20, 150, 46), L"Profile 1", [](MDialog&, MControl* c) {
  Image(c, L"img_button.png", 4);
  static_cast<CIconButton*>(c)->SetIconImage(L"icon/icon_arrow_up.png", 4);
});
COMMON_BENCH(BM_CCheckButton, L"CCheckButton", CRect(20, 20, 220, 50), L"Angle snapping",
             [](MDialog&, MControl* c) { Image(c, L"btn_checkbox.png", 8); });
COMMON_BENCH(BM_CRadioButton, L"CRadioButton", CRect(20, 20, 220, 50), L"Repeat while held",
             [](MDialog&, MControl* c) { Image(c, L"btn_radiobox.png", 8); });
COMMON_BENCH(BM_CSelectButton, L"CSelectButton", CRect(20, 20, 110, 48), L"Ctrl",
             [](MDialog&, MControl* c) { Image(c, L"img_button2.png", 8); });
COMMON_BENCH(BM_CColorButton, L"CColorButton", CRect(20, 20, 50, 50), L"",
             [](MDialog&, MControl* c) { static_cast<CColorButton*>(c)->SetColor(0x00DEFF); });
COMMON_BENCH(BM_CSwitchButton, L"CSwitchButton", CRect(20, 20, 70, 50), L"", [](MDialog&, MControl* c) {
  static_cast<CSwitchButton*>(c)->SetImage(L"img_switch_btn_off.png", L"img_switch_btn_on.png", 2);
});
// The range 0 to 255 with progress 200 puts the thumb inside the bar rather than at either end, so
// both the bar and the thumb image are drawn.
COMMON_BENCH(BM_MSlider, L"MSlider", CRect(20, 20, 320, 50), L"", [](MDialog&, MControl* c) {
  auto* s = static_cast<MSlider*>(c);
  Image(c, L"img_slider_bar.png", 2);
  s->SetThumbImage(L"img_slider_thumb.png");
  s->SetRange(0, 255);
  s->SetProgress(200);
});
COMMON_BENCH(BM_MProgress, L"MProgress", CRect(20, 20, 560, 40), L"",
             [](MDialog&, MControl* c) { static_cast<MProgress*>(c)->SetProgress(40); });
COMMON_BENCH(BM_MPicture, L"MPicture", CRect(20, 20, 520, 345), L"", [](MDialog&, MControl* c) {
  Image(c, L"img_area_bkg.png", 1);
  static_cast<MPicture*>(c)->SetShowMode(SHOW_FRAME_MID, 10);
  static_cast<MPicture*>(c)->SetShowModeMID(10, 50, 260, 10);
});
COMMON_BENCH(BM_CGifPicture, L"CGifPicture", CRect(1, 1, 101, 101), L"",
             [](MDialog&, MControl* c) { Image(c, L"loading.gif", 1); });
// The text control needs no skin; setUp is nullptr, which the fixture's check skips.
COMMON_BENCH(BM_MText, L"MText", CRect(20, 20, 280, 50), L"Performance settings", nullptr);
COMMON_BENCH(BM_CArea, L"CArea", CRect(20, 20, 320, 220), L"",
             [](MDialog&, MControl* c) { static_cast<CArea*>(c)->SetTransparent(20, 80, 0xE6FF49); });
COMMON_BENCH(BM_CRoundArea, L"CRoundArea", CRect(20, 20, 320, 120), L"",
             [](MDialog&, MControl* c) { static_cast<CRoundArea*>(c)->SetRadius(8); });
// The tab control gets a four-frame item background, item heights, and six items, each with a name
// and an icon; the last InsertItem argument is nullptr. Item 1 is then selected, so the draw
// includes a selected state.
COMMON_BENCH(BM_MTabCtrl, L"MTabCtrl", CRect(1, 120, 191, 480), L"", [](MDialog&, MControl* c) {
  auto* tabs = static_cast<MTabCtrl*>(c);
  Image(c, L"img_tabitem_bkg.png", 4);
  tabs->SetItemHeight(60, 60, 1);
  const wchar_t* icons[] = {L"icon/tab_home.png",  L"icon/tab_key.png",  L"icon/tab_dpi.png",
                            L"icon/tab_macro.png", L"icon/tab_text.png", L"icon/tab_light.png"};
  const wchar_t* names[] = {L"Home", L"Buttons", L"Performance", L"Macros", L"Texts", L"Lighting"};
  for (int i = 0; i < 6; ++i) tabs->InsertItem(static_cast<unsigned>(i + 1), names[i], icons[i], nullptr);
  tabs->SetSelectItem(1);
});

}  // namespace
