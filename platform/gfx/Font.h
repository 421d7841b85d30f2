// GDI+-style fonts: FontFamily (a face name), Font (family, size, style bits) and
// PrivateFontCollection (font files the program brings).  Faces resolve through fontconfig as
// described in TextEngine.h: "Segoe UI", "Arial", "Microsoft YaHei", "楷体" and the other Windows
// faces the skins name are available and stand for installed faces.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiplusTypes.h"

namespace gfx {

class Graphics;
class FontFamily;

class FontCollection {
 public:
  virtual ~FontCollection() = default;
  INT GetFamilyCount() const { return static_cast<INT>(m_families.size()); }
  // Fills up to count families; *found gets how many.
  Status GetFamilies(INT count, FontFamily* families, INT* found) const;
  bool Contains(const std::wstring& family) const;

 protected:
  std::vector<std::wstring> m_families;
};

class PrivateFontCollection : public FontCollection {
 public:
  // Makes the faces of a font file (TrueType, OpenType) available to the whole process under
  // their family names.  FileNotFound when it is not a readable font.
  Status AddFontFile(const wchar_t* filename);
};

class FontFamily {
 public:
  FontFamily() = default;
  // FontFamilyNotFound (see GetLastStatus, IsAvailable) when no such face is installed or
  // aliased, or when a collection is given that does not hold it.
  explicit FontFamily(const wchar_t* name, const FontCollection* collection = nullptr);
  FontFamily* Clone() const { return new FontFamily(*this); }
  static const FontFamily* GenericSansSerif();
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();

  Status GetFamilyName(wchar_t name[LF_FACESIZE], WORD language = 0) const;
  const std::wstring& GetName() const { return m_name; }
  BOOL IsAvailable() const { return m_status == Ok; }
  Status GetLastStatus() const { return m_status; }

 private:
  std::wstring m_name;
  Status m_status = FontFamilyNotFound;
};

class Font {
 public:
  // emSize in the unit (UnitPixel and UnitWorld: pixels; UnitPoint: 1/72 inch at 96 DPI; ...).
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(const wchar_t* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* collection = nullptr);
  // The GDI font's face, size (in pixels), weight (600 and above count as bold), italic,
  // underline and strike-out.
  Font(HDC dc, HFONT font);
  Font(HDC dc, const LOGFONTW* logFont);
  Font* Clone() const { return new Font(*this); }

  BOOL IsAvailable() const { return m_status == Ok; }
  Status GetLastStatus() const { return m_status; }
  REAL GetSize() const { return m_size; }
  INT GetStyle() const { return m_style; }
  Unit GetUnit() const { return m_unit; }
  Status GetFamily(FontFamily* family) const;
  const std::wstring& GetFamilyName() const { return m_family; }
  // The em size in pixels.
  REAL GetPixelSize() const;
  // Line spacing in pixels at 96 DPI (the dpi argument scales it for another resolution).
  REAL GetHeight(REAL dpi) const;
  REAL GetHeight(const Graphics* graphics) const;
  Status GetLogFontW(const Graphics* graphics, LOGFONTW* logFont) const;

 private:
  void SetFromLogFont(const LOGFONTW& lf);
  std::wstring m_family;
  REAL m_size = 12;
  INT m_style = FontStyleRegular;
  Unit m_unit = UnitPoint;
  Status m_status = Ok;
};

}  // namespace gfx
