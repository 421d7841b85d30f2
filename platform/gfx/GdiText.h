// GDI text with the font selected into the DC (the stock DEFAULT_GUI_FONT when none is), its
// text colour and, in OPAQUE background mode, its background colour behind the text.  Text is
// laid out by the drawing layer's Pango engine (see TextEngine.h for faces and languages).
#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiTypes.h"

namespace gfx {

// Draws text (count characters, -1 = up to the terminating zero) in the rectangle with the DT_*
// format: DT_LEFT/DT_CENTER/DT_RIGHT; DT_TOP/DT_VCENTER/DT_BOTTOM (vertical alignment applies to
// DT_SINGLELINE text only, as on Windows); DT_SINGLELINE (line feeds do not break);
// DT_WORDBREAK (wraps at the rectangle's width, between words, inside a word too long for a
// line); DT_END_ELLIPSIS and DT_WORD_ELLIPSIS (cut at the end with "…"; a wrapped text cuts its
// last line that fits), DT_PATH_ELLIPSIS (cut in the middle); DT_NOCLIP (the text is clipped to
// the rectangle otherwise); DT_NOPREFIX ('&' is drawn; otherwise "&x" underlines x, "&&" is one
// '&', DT_HIDEPREFIX drops the underline); DT_CALCRECT (nothing is drawn: the rectangle's right
// and bottom are set to the text's extent — the widest line for wrapped text — and the height
// returned).  DT_EXPANDTABS, DT_EDITCONTROL and DT_MODIFYSTRING are accepted and have no effect
// beyond Pango's tab stops.  Returns the text's height, or with DT_VCENTER/DT_BOTTOM the offset
// from the rectangle's top to the text's bottom; 0 for a null text, DC or rectangle.
int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format);
inline int DrawText(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format) {
  return DrawTextW(dc, text, count, rect, format);
}

// One line of text with its top-left corner at (x, y).  ETO_OPAQUE fills the rectangle with the
// background colour first (text may be null then); ETO_CLIPPED clips the text to it.  A
// character-spacing array is not supported (FALSE).
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                 const INT* spacing);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                       const INT* spacing) {
  return ExtTextOutW(dc, x, y, options, rect, text, count, spacing);
}
BOOL TextOutW(HDC dc, int x, int y, const wchar_t* text, int count);

// Width and height of one line of text (an empty text: width 0, the line height).
BOOL GetTextExtentPoint32W(HDC dc, const wchar_t* text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC dc, const wchar_t* text, int count, SIZE* size) {
  return GetTextExtentPoint32W(dc, text, count, size);
}

// The extent of one line of text and, in dx (count values, may be null), the distance from its
// start to the end of each character.  With fit non-null, *fit gets how many characters fit in
// maxExtent pixels.
BOOL GetTextExtentExPointW(HDC dc, const wchar_t* text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size);
inline BOOL GetTextExtentExPoint(HDC dc, const wchar_t* text, int count, int maxExtent, INT* fit, INT* dx, SIZE* size) {
  return GetTextExtentExPointW(dc, text, count, maxExtent, fit, dx, size);
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICW* metrics) { return GetTextMetricsW(dc, metrics); }

}  // namespace gfx
