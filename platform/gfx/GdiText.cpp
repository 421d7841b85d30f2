/*
 * Implements the GDI text calls on top of the shared TextEngine. Each call takes the DC's font
 * through SelectedFont and builds a TextFormat. Measuring calls then ask the engine to Place the
 * text without drawing. Drawing calls open a Cairo context with NewCairo, add their clip, paint
 * the OPAQUE-mode background from a Place of the same text, set the text colour and only then
 * Draw, because the background fill changes the operator inside its own save/restore. TextOutW
 * forwards to ExtTextOutW, and GetTextExtentExPointW takes its size from GetTextExtentPoint32W.
 */
#include "platform/gfx/GdiText.h"

#include <cmath>
#include <cwchar>
#include <string_view>
#include <vector>

#include "platform/gfx/GdiInternal.h"

namespace gfx {

namespace {

using detail::TextAlign;
using detail::TextEngine;
using detail::TextFormat;

std::wstring_view TextOf(const wchar_t* text, int count) {
  // A null text reads as empty, and a negative count means up to the terminating zero.
  if (text == nullptr) return {};
  return count < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<std::size_t>(count));
}

int PixelCeil(double v) { return static_cast<int>(std::ceil(v - 1e-6)); }

TextFormat DrawTextFormat(UINT format, bool antialias) {
  TextFormat f;
  // DT_CENTER wins when both DT_CENTER and DT_RIGHT are set.
  f.align = (format & DT_CENTER) ? TextAlign::Center : (format & DT_RIGHT) ? TextAlign::Far : TextAlign::Near;
  f.singleLine = (format & DT_SINGLELINE) != 0;
  // Vertical alignment is read only for single-line text.
  if (f.singleLine)
    f.lineAlign = (format & DT_VCENTER) ? TextAlign::Center : (format & DT_BOTTOM) ? TextAlign::Far : TextAlign::Near;
  f.wrap = (format & DT_WORDBREAK) != 0 && !f.singleLine;
  // End ellipsis takes precedence over DT_PATH_ELLIPSIS when both are given.
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    f.ellipsis = detail::TextEllipsis::End;
  } else if (format & DT_PATH_ELLIPSIS) {
    f.ellipsis = detail::TextEllipsis::Middle;
  }
  // DT_NOPREFIX wins over DT_HIDEPREFIX.
  f.prefix = (format & DT_NOPREFIX) ? detail::TextPrefix::None
             : (format & DT_HIDEPREFIX) ? detail::TextPrefix::Hide
                                        : detail::TextPrefix::Show;
  f.antialias = antialias;
  return f;
}

// Fills the text's box with the background colour in OPAQUE mode.
void FillTextBackground(HDC dc, cairo_t* cr, const detail::TextBox& box) {
  if (dc->state.bkMode != OPAQUE) return;
  const COLORREF c = dc->state.bkColor;
  cairo_save(cr);
  // SOURCE replaces the pixels, alpha included, so the background ends up opaque whatever lay
  // beneath it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  // The origin is floored to a whole pixel and the size rounded up with PixelCeil.
  cairo_rectangle(cr, std::floor(box.x), std::floor(box.y), PixelCeil(box.width), PixelCeil(box.height));
  cairo_fill(cr);
  cairo_restore(cr);
}

void SetTextSource(HDC dc, cairo_t* cr) {
  const COLORREF c = dc->state.textColor;
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format) {
  if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
  const std::wstring_view shown = TextOf(text, count);
  const GdiFont& font = SelectedFont(dc);
  const TextFormat f = DrawTextFormat(format, font.antialias);
  const double left = rect->left, top = rect->top;
  const double width = rect->right - rect->left, height = rect->bottom - rect->top;
  TextEngine& engine = TextEngine::Instance();

  if (format & DT_CALCRECT) {
    // The extent of the text as it would be laid out from the rectangle's top-left corner.
    TextFormat measure = f;
    // Near alignment on both axes makes the measured box start at the rectangle's top-left corner.
    measure.align = TextAlign::Near;
    measure.lineAlign = TextAlign::Near;
    // The width limits the layout only for wrapped text with a positive width; a height of 0 is
    // passed in every case.
    const bool useWidth = f.wrap && width > 0;
    const detail::TextBox box = engine.Place(shown, font.spec, measure, left, top, useWidth ? width : 0, 0);
    // For example, a box 40.2 wide and 15 high sets right to left + 41 and bottom to top + 15, and
    // returns 15.
    rect->right = rect->left + PixelCeil(box.width);
    rect->bottom = rect->top + PixelCeil(box.height);
    return PixelCeil(box.height);
  }

  detail::TextBox box;
  if (detail::CairoPtr cr = dc->NewCairo()) {
    if ((format & DT_NOCLIP) == 0) {
      cairo_rectangle(cr.get(), left, top, width, height);
      cairo_clip(cr.get());
    }
    // Checking the mode here avoids laying the text out a second time when no background is drawn.
    if (dc->state.bkMode == OPAQUE)
      FillTextBackground(dc, cr.get(), engine.Place(shown, font.spec, f, left, top, width, height));
    SetTextSource(dc, cr.get());
    box = engine.Draw(cr.get(), shown, font.spec, f, left, top, width, height);
  } else {
    // Without a target nothing is drawn, but the box is still placed so that the return value is
    // the same.
    box = engine.Place(shown, font.spec, f, left, top, width, height);
  }
  // With centred or bottom alignment the result reaches from the rectangle's top to the text's
  // bottom: a 15-pixel line centred in a rectangle 40 high from top 0 has y 12.5, so 28 is
  // returned.
  if (f.lineAlign != TextAlign::Near) return PixelCeil(box.y + box.height - top);
  return PixelCeil(box.height);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                 const INT* spacing) {
  if (dc == nullptr || spacing != nullptr) return 0;
  // The rectangle is filled before the text is checked, so ETO_OPAQUE with a null or empty text
  // still fills it.
  if ((options & ETO_OPAQUE) && rect != nullptr) FillOpaqueRect(dc, *rect, dc->state.bkColor);
  if (text == nullptr || count == 0) return 1;
  detail::CairoPtr cr = dc->NewCairo();
  if (!cr) return 0;
  if ((options & ETO_CLIPPED) && rect != nullptr) {
    cairo_rectangle(cr.get(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_clip(cr.get());
  }
  const GdiFont& font = SelectedFont(dc);
  TextFormat f;
  f.singleLine = true;
  f.antialias = font.antialias;
  const std::wstring_view shown(text, count);
  TextEngine& engine = TextEngine::Instance();
  // The background behind the text is painted only when the ETO_OPAQUE fill has not already
  // covered it.
  if (dc->state.bkMode == OPAQUE && ((options & ETO_OPAQUE) == 0 || rect == nullptr))
    FillTextBackground(dc, cr.get(), engine.Place(shown, font.spec, f, x, y, 0, 0));
  SetTextSource(dc, cr.get());
  engine.Draw(cr.get(), shown, font.spec, f, x, y, 0, 0);
  return 1;
}

BOOL TextOutW(HDC dc, int x, int y, const wchar_t* text, int count) {
  if (text == nullptr) return 0;
  const std::wstring_view shown = TextOf(text, count);
  // TextOf resolves a count of -1 first, because ExtTextOutW takes an exact UINT count.
  return ExtTextOutW(dc, x, y, 0, nullptr, shown.data(), static_cast<UINT>(shown.size()), nullptr);
}

BOOL GetTextExtentPoint32W(HDC dc, const wchar_t* text, int count, SIZE* size) {
  // A null text is accepted only with a count of 0, which measures an empty line.
  if (dc == nullptr || size == nullptr || (text == nullptr && count != 0)) return 0;
  const GdiFont& font = SelectedFont(dc);
  TextFormat f;
  f.singleLine = true;
  f.antialias = font.antialias;
  const detail::TextBox box = TextEngine::Instance().Place(TextOf(text, count), font.spec, f, 0, 0, 0, 0);
  size->cx = PixelCeil(box.width);
  size->cy = PixelCeil(box.height);
  return 1;
}

BOOL GetTextExtentExPointW(HDC dc, const wchar_t* text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size) {
  // A negative count is refused here, unlike in the other calls.
  if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count != 0)) return 0;
  const GdiFont& font = SelectedFont(dc);
  const std::wstring_view shown = TextOf(text, count);
  const std::vector<double> stops = TextEngine::Instance().CaretStops(shown, font.spec, font.antialias);
  int fitting = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int end = static_cast<int>(std::lround(stops[i + 1]));
    if (dx != nullptr) dx[i] = end;
    // Characters are counted only while every earlier one has fit, so ends of 5, 11 and 18 with a
    // maxExtent of 12 give 2.
    if (end <= maxExtent && fitting == static_cast<int>(i)) ++fitting;
  }
  if (fit != nullptr) *fit = fitting;
  SIZE extent;
  // The size is measured separately, rounded up with PixelCeil, while the dx values are rounded to
  // the nearest pixel.
  if (!GetTextExtentPoint32W(dc, text, count, &extent)) return 0;
  *size = extent;
  return 1;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  if (dc == nullptr || metrics == nullptr) return 0;
  const GdiFont& font = SelectedFont(dc);
  const detail::FontMetrics m = TextEngine::Instance().Metrics(font.spec);
  TEXTMETRICW out;
  out.tmAscent = PixelCeil(m.ascent);
  out.tmDescent = PixelCeil(m.descent);
  // The height is the sum of the rounded-up ascent and descent; ascents of 11.2 and descents of
  // 3.1 give 12 + 4 = 16.
  out.tmHeight = out.tmAscent + out.tmDescent;
  // Internal leading is the height above the rounded em size, never below 0: a height of 16 with a
  // 12-pixel font gives 4.
  out.tmInternalLeading = std::max(0, out.tmHeight - static_cast<int>(std::lround(font.spec.pixelSize)));
  // External leading is whatever the font's line height adds beyond ascent plus descent.
  out.tmExternalLeading = std::max(0, PixelCeil(m.height) - out.tmHeight);
  out.tmAveCharWidth = static_cast<LONG>(std::lround(m.averageCharWidth));
  out.tmMaxCharWidth = PixelCeil(m.maxCharWidth);
  out.tmWeight = font.spec.weight;
  out.tmItalic = font.spec.italic;
  out.tmUnderlined = font.spec.underline;
  out.tmStruckOut = font.spec.strikeout;
  *metrics = out;
  return 1;
}

}  // namespace gfx
