// A repaint of a 1280 × 780 skinned window with 150 controls that cache their look (a gradient
// frame and a title, as the buttons do): the paint manager's whole WM_PAINT — background,
// every control copied from its cache, the copy to the window.  Also the same window when every
// cache is stale (the first paint, or after a theme change), and as a layered window.  The
// figures are medians of several repetitions, on the headless backend (no display, no pacing).
//   build/bench/tessel/bench_tessel_paint
#include <benchmark/benchmark.h>

#include <string>

#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/Paint.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MRender.h"

namespace {

using namespace Tessel;

constexpr int kWidth = 1280, kHeight = 780, kControls = 150;

class CachedButton : public MControl {
 public:
  CachedButton(MObject* parent, unsigned id, CRect rect, std::wstring title)
      : MControl(parent, id, rect), m_title(std::move(title)) {}
  void DrawControl(gfx::HDC& hdc, CRect) override {
    if (!GetUpdate()) {
      PrepareMemDC(hdc, 4);
      gfx::Graphics g(GetMemDC());
      gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
      format.SetAlignment(gfx::StringAlignmentCenter);
      format.SetLineAlignment(gfx::StringAlignmentCenter);
      const gfx::Font font(L"Segoe UI", 14, gfx::FontStyleRegular, gfx::UnitPixel);
      gfx::SolidBrush white(gfx::Color(0xFFFFFFFFu));
      const int w = m_rect.Width(), h = m_rect.Height();
      for (int state = 0; state < 4; ++state) {
        MRender::DrawRoundRectange(g, state * w, 0, w - 1, h - 1, 6, gfx::Color(0xFF303A48u + state * 0x101010u), 1.0f,
                                   gfx::Color(0xFF49FFE6u));
        g.DrawString(m_title.c_str(), -1, &font,
                     gfx::RectF(static_cast<float>(state * w), 0, static_cast<float>(w), static_cast<float>(h)),
                     &format, &white);
      }
    }
    BlitSlot(hdc, 0);
  }

 private:
  std::wstring m_title;
};

class BenchDialog : public MDialog {
 public:
  void InitUI(CRect) override {
    static const wchar_t* words[] = {L"DPI",      L"回报率", L"Report rate", L"宏",
                                     L"Lighting", L"灯光",   L"Profile",     L"配置"};
    for (int i = 0; i < kControls; ++i) {
      const CRect r(10 + (i % 10) * 125, 10 + (i / 10) * 50, 10 + (i % 10) * 125 + 120, 10 + (i / 10) * 50 + 36);
      GetPaintManager().AddControl(new CachedButton(this, static_cast<unsigned>(100 + i), r, words[i % 8]), 1);
    }
  }
};

struct Window {
  explicit Window(bool layered) {
    std::string error;
    plat::InitWindowBackend(plat::BackendKind::Headless, &error);
    PaintManager::SetPaintPacing(0);
    dialog.Create(nullptr, L"Bench", 0x96000000, 0, CRect(0, 0, kWidth, kHeight));
    dialog.SetLayeredWindow(layered ? 1 : 0);
    Paint();
  }
  ~Window() {
    dialog.DestroyWindow();
    plat::ShutdownWindowBackend();
  }
  void Paint() {
    plat::InvalidateRect(dialog.GetSafeHwnd(), nullptr, 0);
    plat::UpdateWindow(dialog.GetSafeHwnd());
  }
  BenchDialog dialog;
};

void BM_Paint150CachedControls(benchmark::State& state) {
  Window window(false);
  for (auto _ : state) window.Paint();
}

void BM_Paint150StaleControls(benchmark::State& state) {
  Window window(false);
  for (auto _ : state) {
    for (MControl* c : window.dialog.GetControls()) c->SetUpdate(0, 0);
    window.Paint();
  }
}

void BM_PaintLayered150CachedControls(benchmark::State& state) {
  Window window(true);
  for (auto _ : state) window.Paint();
}

void Settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK(BM_Paint150CachedControls)->Apply(Settings);
BENCHMARK(BM_Paint150StaleControls)->Apply(Settings);
BENCHMARK(BM_PaintLayered150CachedControls)->Apply(Settings);

}  // namespace
