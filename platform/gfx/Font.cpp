/*
 * Implements the GDI+-style font classes on the process-wide TextEngine. A FontFamily records
 * whether its face exists, in a given collection or else through the engine, and a Font keeps a
 * family name, size, style bits and unit. PixelsPer converts sizes to pixels at 96 DPI, and that
 * pixel size drives both metric queries and the LOGFONTW conversion. Fonts built from an HFONT or
 * a LOGFONTW take family, pixel size and style from a temporary HFONT made by CreateFontIndirectW,
 * and end up in UnitPixel.
 */
#include "platform/gfx/Font.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/gfx/GdiInternal.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/TextEngine.h"
#include "platform/os/TextConvert.h"

namespace gfx {

namespace {

bool FaceAvailable(const std::wstring& name) {
  // Wide face names reach the engine as UTF-8.
  return detail::TextEngine::Instance().FamilyAvailable(plat::ToUtf8(name));
}

REAL PixelsPer(Unit unit) {
  switch (unit) {
    // At 96 pixels per inch a point is 1/72 inch, so 12 points give 16 pixels; a document unit is
    // 1/300 inch.
    case UnitPoint: return 96.0f / 72.0f;
    case UnitInch: return 96.0f;
    case UnitDocument: return 96.0f / 300.0f;
    case UnitMillimeter: return 96.0f / 25.4f;
    default: return 1.0f;  // pixels (world and display units are pixels here)
  }
}

}  // namespace

Status FontCollection::GetFamilies(INT count, FontFamily* families, INT* found) const {
  // A count of 0 is valid: Ok with *found set to 0.
  if (families == nullptr || found == nullptr || count < 0) return InvalidParameter;
  *found = 0;
  for (const std::wstring& name : m_families) {
    // Stops at count even when more families exist.
    if (*found >= count) break;
    families[(*found)++] = FontFamily(name.c_str(), this);
  }
  return Ok;
}

bool FontCollection::Contains(const std::wstring& family) const {
  return std::find(m_families.begin(), m_families.end(), family) != m_families.end();
}

Status PrivateFontCollection::AddFontFile(const wchar_t* filename) {
  if (filename == nullptr) return InvalidParameter;
  const std::vector<std::string> names = detail::TextEngine::Instance().AddFontFile(plat::ToUtf8(filename));
  // An empty name list means the engine took no face from the file.
  if (names.empty()) return FileNotFound;
  for (const std::string& name : names) {
    std::wstring wide = plat::FromUtf8(name);
    // A family name met again, from another file or another face of the same file, is stored once.
    if (!Contains(wide)) m_families.push_back(std::move(wide));
  }
  return Ok;
}

FontFamily::FontFamily(const wchar_t* name, const FontCollection* collection) : m_name(name != nullptr ? name : L"") {
  const bool found = collection != nullptr ? collection->Contains(m_name) : FaceAvailable(m_name);
  // An empty name is an invalid parameter whatever the lookup says; otherwise availability decides
  // Ok or FontFamilyNotFound.
  m_status = m_name.empty() ? InvalidParameter : found ? Ok : FontFamilyNotFound;
}

const FontFamily* FontFamily::GenericSansSerif() {
  // Built on the first call only; its status reflects what the engine reported at that moment.
  static const FontFamily family(L"DejaVu Sans");
  return &family;
}

const FontFamily* FontFamily::GenericSerif() {
  static const FontFamily family(L"DejaVu Serif");
  return &family;
}

const FontFamily* FontFamily::GenericMonospace() {
  static const FontFamily family(L"DejaVu Sans Mono");
  return &family;
}

Status FontFamily::GetFamilyName(wchar_t name[LF_FACESIZE], WORD /*language*/) const {
  if (name == nullptr) return InvalidParameter;
  // At most LF_FACESIZE - 1 characters are copied and the last slot is always terminated, so long
  // names are cut.
  std::wcsncpy(name, m_name.c_str(), LF_FACESIZE - 1);
  name[LF_FACESIZE - 1] = L'\0';
  return Ok;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family != nullptr ? family->GetName() : L""), m_size(emSize), m_style(style), m_unit(unit) {
  // The family name is copied even when the font is invalid; the status records an unavailable
  // family or a non-positive size.
  if (family == nullptr || !family->IsAvailable() || emSize <= 0) m_status = InvalidParameter;
}

Font::Font(const wchar_t* familyName, REAL emSize, INT style, Unit unit, const FontCollection* collection)
    : m_size(emSize), m_style(style), m_unit(unit) {
  // As GDI+, an unknown face falls back to the default sans-serif face.
  const FontFamily family(familyName, collection);
  // An unknown name, e.g. a misspelt face, gives the generic sans-serif name, and the font is
  // still Ok when emSize is positive.
  m_family = family.IsAvailable() ? family.GetName() : FontFamily::GenericSansSerif()->GetName();
  m_status = emSize > 0 ? Ok : InvalidParameter;
}

Font::Font(HDC /*dc*/, HFONT font) {
  if (font == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  SetFromLogFont(font->logFont);
}

Font::Font(HDC /*dc*/, const LOGFONTW* logFont) {
  if (logFont == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  SetFromLogFont(*logFont);
}

void Font::SetFromLogFont(const LOGFONTW& lf) {
  HFONT font = CreateFontIndirectW(&lf);
  // Values come from the HFONT's resolved spec rather than the raw LOGFONTW fields, so the size is
  // already in pixels.
  m_family = plat::FromUtf8(font->spec.family);
  m_size = static_cast<REAL>(font->spec.pixelSize);
  m_unit = UnitPixel;
  // Weight collapses to bold or not at FW_SEMIBOLD; a weight just below it counts as regular.
  m_style = (font->spec.weight >= FW_SEMIBOLD ? FontStyleBold : 0) | (font->spec.italic ? FontStyleItalic : 0) |
            (font->spec.underline ? FontStyleUnderline : 0) | (font->spec.strikeout ? FontStyleStrikeout : 0);
  // The temporary HFONT belongs to this method and is freed as soon as it has been read.
  delete font;
  m_status = Ok;
}

Status Font::GetFamily(FontFamily* family) const {
  if (family == nullptr) return InvalidParameter;
  *family = FontFamily(m_family.c_str());
  return Ok;
}

REAL Font::GetPixelSize() const { return m_size * PixelsPer(m_unit); }

REAL Font::GetHeight(REAL dpi) const {
  detail::FontSpec spec;
  spec.family = plat::ToUtf8(m_family);
  spec.pixelSize = GetPixelSize();
  // Only weight and italic reach the metric query; underline and strike-out are not passed.
  spec.weight = (m_style & FontStyleBold) ? 700 : 400;
  spec.italic = (m_style & FontStyleItalic) != 0;
  const double height = detail::TextEngine::Instance().Metrics(spec).height;
  const bool pixelUnit = m_unit == UnitPixel || m_unit == UnitWorld || m_unit == UnitDisplay;
  // Pixel-based units are returned as they are; others scale from 96 DPI, so dpi 144 turns a
  // 20-pixel height into 30.
  return static_cast<REAL>(pixelUnit ? height : height * dpi / 96.0);
}

REAL Font::GetHeight(const Graphics* /*graphics*/) const { return GetHeight(96.0f); }

Status Font::GetLogFontW(const Graphics* /*graphics*/, LOGFONTW* logFont) const {
  if (logFont == nullptr) return InvalidParameter;
  LOGFONTW lf;
  // A negative height asks for the em size rather than the cell height, the LOGFONT convention.
  lf.lfHeight = -static_cast<LONG>(std::lround(GetPixelSize()));
  lf.lfWeight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (m_style & FontStyleItalic) != 0;
  lf.lfUnderline = (m_style & FontStyleUnderline) != 0;
  lf.lfStrikeOut = (m_style & FontStyleStrikeout) != 0;
  std::wcsncpy(lf.lfFaceName, m_family.c_str(), LF_FACESIZE - 1);
  *logFont = lf;
  return Ok;
}

}  // namespace gfx
