// Drawing costs behind a window repaint: 150 short text labels and 150 skin-image frames into a
// 1280 × 780 surface, alone and together.  Each figure is the median of several repetitions.
//   build/bench/platform/bench_gfx
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Gdiplus.h"

namespace {

using namespace gfx;

constexpr int Width = 1280, Height = 780, Count = 150;

RectF Cell(int i) { return RectF(static_cast<REAL>(10 + (i % 10) * 125), static_cast<REAL>(10 + (i / 10) * 50), 120, 36); }

std::vector<std::wstring> Labels(int salt) {
  static const wchar_t* words[] = {L"DPI", L"回报率", L"Report rate", L"宏", L"Lighting", L"灯光", L"Profile", L"配置"};
  std::vector<std::wstring> labels;
  for (int i = 0; i < Count; ++i) labels.push_back(std::wstring(words[i % 8]) + L" " + std::to_wstring(salt * Count + i));
  return labels;
}

// A button strip of four 120 × 36 frames.
std::unique_ptr<Bitmap> ButtonStrip() {
  auto strip = std::make_unique<Bitmap>(480, 36);
  Graphics g(strip.get());
  for (int f = 0; f < 4; ++f) {
    LinearGradientBrush brush(Rect(f * 120, 0, 120, 36), Color(0xFF303A48u + f * 0x101010u), Color(0xFF141A22u),
                              LinearGradientModeVertical);
    g.FillRectangle(&brush, f * 120, 0, 120, 36);
  }
  return strip;
}

void Labels150(benchmark::State& state, bool sameTexts) {
  Surface surface(Width, Height);
  Graphics g(&surface);
  const Font font(L"Segoe UI", 14, FontStyleRegular, UnitPixel);
  SolidBrush white(Color(0xFFFFFFFFu));
  StringFormat format(StringFormatFlagsNoWrap);
  format.SetAlignment(StringAlignmentCenter);
  format.SetLineAlignment(StringAlignmentCenter);
  int salt = 0;
  std::vector<std::wstring> labels = Labels(salt);
  for (auto _ : state) {
    if (!sameTexts) {
      state.PauseTiming();
      labels = Labels(++salt);
      state.ResumeTiming();
    }
    for (int i = 0; i < Count; ++i) g.DrawString(labels[i].c_str(), -1, &font, Cell(i), &format, &white);
    benchmark::DoNotOptimize(surface.Pixels());
  }
}

// A repaint: the same labels as last time (laid-out text is cached).
void BM_Text150Labels(benchmark::State& state) { Labels150(state, true); }
// First paint: every label is new text.
void BM_Text150NewLabels(benchmark::State& state) { Labels150(state, false); }

// The same through GDI DrawText, as MRender::DrawTextW draws.
void BM_GdiText150Labels(benchmark::State& state) {
  Surface surface(Width, Height);
  HDC dc = CreateSurfaceDC(&surface);
  LOGFONTW lf;
  lf.lfHeight = -14;
  wcsncpy(lf.lfFaceName, L"Segoe UI", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&lf);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const std::vector<std::wstring> labels = Labels(0);
  for (auto _ : state) {
    for (int i = 0; i < Count; ++i) {
      const RectF c = Cell(i);
      RECT r{static_cast<LONG>(c.X), static_cast<LONG>(c.Y), static_cast<LONG>(c.GetRight()),
             static_cast<LONG>(c.GetBottom())};
      DrawTextW(dc, labels[i].c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    benchmark::DoNotOptimize(surface.Pixels());
  }
  DeleteSurfaceDC(dc);
  DeleteObject(font);
}

// 150 frames of a strip at their own size (the cached look of buttons).
void BM_Image150Frames(benchmark::State& state) {
  Surface surface(Width, Height);
  Graphics g(&surface);
  std::unique_ptr<Bitmap> strip = ButtonStrip();
  for (auto _ : state) {
    for (int i = 0; i < Count; ++i) {
      const RectF c = Cell(i);
      g.DrawImage(strip.get(), Rect(static_cast<INT>(c.X), static_cast<INT>(c.Y), 120, 36), (i % 4) * 120, 0, 120,
                  36, UnitPixel);
    }
    benchmark::DoNotOptimize(surface.Pixels());
  }
}

// 150 frames stretched to another size (a control larger than its skin), bilinear.
void BM_Image150ScaledFrames(benchmark::State& state) {
  Surface surface(Width, Height);
  Graphics g(&surface);
  std::unique_ptr<Bitmap> strip = ButtonStrip();
  for (auto _ : state) {
    for (int i = 0; i < Count; ++i) {
      const RectF c = Cell(i);
      g.DrawImage(strip.get(), Rect(static_cast<INT>(c.X), static_cast<INT>(c.Y), 110, 40), (i % 4) * 120, 0, 120,
                  36, UnitPixel);
    }
    benchmark::DoNotOptimize(surface.Pixels());
  }
}

// A whole window the way the paint manager does it: a memory DC with a 32-bit DIB, background
// fill, 150 control caches copied in, 150 labels, then the result copied to the window surface.
void BM_WindowPaint150Controls(benchmark::State& state) {
  Surface window(Width, Height);
  HDC windowDc = CreateSurfaceDC(&window);
  std::unique_ptr<Bitmap> strip = ButtonStrip();
  const Font font(L"Segoe UI", 14, FontStyleRegular, UnitPixel);
  SolidBrush white(Color(0xFFFFFFFFu));
  SolidBrush fill(Color(0xFE0B0611u));
  StringFormat format(StringFormatFlagsNoWrap);
  format.SetAlignment(StringAlignmentCenter);
  format.SetLineAlignment(StringAlignmentCenter);
  const std::vector<std::wstring> labels = Labels(0);
  for (auto _ : state) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = Height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP old = SelectObject(mem, bitmap);
    {
      Graphics g(mem);
      g.FillRectangle(&fill, 0, 0, Width, Height);
      for (int i = 0; i < Count; ++i) {
        const RectF c = Cell(i);
        g.DrawImage(strip.get(), Rect(static_cast<INT>(c.X), static_cast<INT>(c.Y), 120, 36), (i % 4) * 120, 0, 120,
                    36, UnitPixel);
        g.DrawString(labels[i].c_str(), -1, &font, c, &format, &white);
      }
    }
    BitBlt(windowDc, 0, 0, Width, Height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    benchmark::DoNotOptimize(window.Pixels());
  }
  DeleteSurfaceDC(windowDc);
}

void Settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK(BM_Text150Labels)->Apply(Settings);
BENCHMARK(BM_Text150NewLabels)->Apply(Settings);
BENCHMARK(BM_GdiText150Labels)->Apply(Settings);
BENCHMARK(BM_Image150Frames)->Apply(Settings);
BENCHMARK(BM_Image150ScaledFrames)->Apply(Settings);
BENCHMARK(BM_WindowPaint150Controls)->Apply(Settings);

}  // namespace
