/*
 * Creates, inspects and deletes the GDI objects: bitmaps, fonts, solid brushes and rectangular
 * regions, each allocated with new and handed out as its raw pointer. Bitmaps and DIB sections
 * share NewBitmap, which sizes a Surface and wraps it for Cairo. Fonts keep the caller's LOGFONTW
 * and a FontSpec derived from it once, when the font is created. Deletion goes through one
 * template that refuses stock objects and objects whose selections count, kept by the
 * device-context code, is above zero.
 */
#include "platform/gfx/GdiObject.h"

#include <algorithm>
#include <cwchar>

#include "platform/gfx/GdiInternal.h"
#include "platform/os/TextConvert.h"

namespace gfx {

namespace {

HBITMAP NewBitmap(int width, int height) {
  // Rejects empty sizes and more than 1 << 28 pixels; the product is taken in long long so that it
  // cannot overflow int.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 28)) return nullptr;
  auto* bitmap = new GdiBitmap;
  bitmap->pixels.Resize(width, height);
  bitmap->cairo = detail::WrapSurface(bitmap->pixels);
  // A bitmap that Cairo cannot wrap is freed and reported as a failure, so every returned bitmap
  // has both its pixels and its Cairo surface.
  if (!bitmap->cairo) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

template <typename Object>
BOOL DeleteGdiObject(Object* object) {
  if (object == nullptr || object->stock || object->selections > 0) return 0;
  delete object;
  return 1;
}

detail::FontSpec SpecOf(const LOGFONTW& lf) {
  detail::FontSpec spec;
  // The face runs to its first zero, or to the full LF_FACESIZE characters when there is none.
  const std::size_t length = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, L'\0') - lf.lfFaceName;
  spec.family = plat::ToUtf8(std::wstring_view(lf.lfFaceName, length));
  if (spec.family.empty()) spec.family = "Segoe UI";
  // FW_DONTCARE becomes 400; other weights are clamped to 100 to 1000, so 50 gives 100 and 1200
  // gives 1000.
  spec.weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
  spec.italic = lf.lfItalic != 0;
  spec.underline = lf.lfUnderline != 0;
  spec.strikeout = lf.lfStrikeOut != 0;
  // A negative height is the em size (-12 gives 12 pixels), a positive one is a cell height that
  // the text engine converts to an em size, and zero gives 12 pixels.
  if (lf.lfHeight < 0) {
    spec.pixelSize = -static_cast<double>(lf.lfHeight);
  } else if (lf.lfHeight > 0) {
    spec.pixelSize = detail::TextEngine::Instance().EmSizeForCellHeight(spec, lf.lfHeight);
  } else {
    spec.pixelSize = 12;
  }
  return spec;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC /*dc*/, int width, int height) { return NewBitmap(width, height); }

HBITMAP CreateDIBSection(HDC /*dc*/, const BITMAPINFO* info, UINT usage, void** bits, void* /*section*/,
                         DWORD /*offset*/) {
  // *bits is cleared first, so every failure leaves it null.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB)
    return nullptr;
  // The magnitude is taken in long long, so negating the smallest LONG cannot overflow, and it is
  // bounded before being narrowed to int; NewBitmap then rejects a width of 0 or less.
  const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (height > (1 << 20)) return nullptr;
  HBITMAP bitmap = NewBitmap(h.biWidth, static_cast<int>(height));
  if (bitmap != nullptr && bits != nullptr) *bits = bitmap->pixels.Pixels();
  return bitmap;
}

Surface* GetBitmapSurface(HBITMAP bitmap) { return bitmap != nullptr ? &bitmap->pixels : nullptr; }

int GetObjectW(HBITMAP bitmap, int size, void* buffer) {
  if (bitmap == nullptr) return 0;
  // A null buffer is a size query and returns the size without writing anything.
  if (buffer == nullptr) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info;
  info.bmWidth = bitmap->pixels.Width();
  info.bmHeight = bitmap->pixels.Height();
  info.bmWidthBytes = bitmap->pixels.Stride();
  info.bmPlanes = 1;
  info.bmBitsPixel = 32;
  info.bmBits = bitmap->pixels.Pixels();
  *static_cast<BITMAP*>(buffer) = info;
  return sizeof(BITMAP);
}

int GetObjectW(HFONT font, int size, void* buffer) {
  if (font == nullptr) return 0;
  if (buffer == nullptr) return sizeof(LOGFONTW);
  if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  *static_cast<LOGFONTW*>(buffer) = font->logFont;
  return sizeof(LOGFONTW);
}

BOOL DeleteObject(HBITMAP bitmap) { return DeleteGdiObject(bitmap); }
BOOL DeleteObject(HFONT font) { return DeleteGdiObject(font); }
BOOL DeleteObject(HBRUSH brush) { return DeleteGdiObject(brush); }
BOOL DeleteObject(HRGN region) { return DeleteGdiObject(region); }

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (logFont == nullptr) return nullptr;
  auto* font = new GdiFont;
  font->logFont = *logFont;
  // Forcing the last character to zero keeps the face terminated even when the caller filled all
  // LF_FACESIZE characters.
  font->logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
  font->spec = SpecOf(font->logFont);
  // Only NONANTIALIASED_QUALITY turns anti-aliasing off; every other quality keeps it on.
  font->antialias = logFont->lfQuality != NONANTIALIASED_QUALITY;
  return font;
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const wchar_t* faceName) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most LF_FACESIZE - 1 characters are copied, so the default zero in the last slot stays as
  // the terminator.
  if (faceName != nullptr) std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

HFONT GetStockFont(int index) {
  if (index != DEFAULT_GUI_FONT) return nullptr;
  // The function-local static is built on the first call only; the stock flag keeps DeleteObject
  // from freeing it.
  static HFONT stock = [] {
    LOGFONTW lf;
    lf.lfHeight = -12;
    std::wcsncpy(lf.lfFaceName, L"Segoe UI", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    font->stock = true;
    return font;
  }();
  return stock;
}

const GdiFont& SelectedFont(HDC dc) {
  return dc != nullptr && dc->state.font != nullptr ? *dc->state.font : *GetStockFont(DEFAULT_GUI_FONT);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* brush = new GdiBrush;
  // The top byte is masked off, so only the red, green and blue bytes are kept.
  brush->color = color & 0xFFFFFF;
  return brush;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* region = new GdiRegion;
  // The corners are sorted, so (10, 5, 2, 8) gives left 2, top 5, right 10, bottom 8.
  region->rect = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return region;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect != nullptr ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

}  // namespace gfx
