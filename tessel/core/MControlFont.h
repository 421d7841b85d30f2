// A control with a title, a font, a text colour and a skin image (a strip of equal frames side
// by side, one per visual state; 4 frames by default).  The skin image comes from the window's
// image cache and is shared with every control that names the same file.
#pragma once

#include <memory>

#include "platform/gfx/Gdiplus.h"
#include "tessel/core/MControl.h"

namespace Tessel {

using gfx::HFONT;

class MControlFont : public MControl {
 public:
  MControlFont(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1,
               int response = 1);
  ~MControlFont() override;

  // ---- virtual operations added by MControlFont ----
  virtual void SetTextFont(CString name);
  virtual void SetTextColor(gfx::Color color);
  // A host resource image (see MResource); 1 on success.
  virtual int SetImage(unsigned resId, CString resType, int frameCount);
  // A skin image (relative to the skin folder; an absolute path is taken as it is).  Without a
  // manager or when the file cannot be loaded: 0, and the previous image stays.
  virtual int SetImage(const wchar_t* path, int frameCount);
  virtual void SetControlTitle(const wchar_t* title);
  virtual CString GetControlTitle();

  // Drops the GDI font, sets the title and redraws when visible.
  void SetTitle(const wchar_t* title);
  CString GetTitle() { return GetControlTitle(); }
  // Horizontal: 0 left, 1 centre, 2 right; vertical: 0 top, 4 centre, 8 bottom.  Each redraws
  // when visible and the value changed.
  void SetAlignment(unsigned horizontal);
  void SetVAlignment(unsigned vertical);
  void SetAlignment(unsigned horizontal, unsigned vertical);
  void GetAlignment(unsigned& horizontal, unsigned& vertical) const;
  void SetFont(const wchar_t* name, int size, gfx::FontStyle style);
  void SetFontName(CString name);
  void SetFontWidth(int size);
  int GetFontWidth() const { return m_fontSize; }
  void SetFontStyle(gfx::FontStyle style);
  gfx::FontStyle GetFontStyle() const { return static_cast<gfx::FontStyle>(m_fontStyle); }
  CString GetTextFont() const { return m_fontName; }
  gfx::Color GetTextColor() const { return m_textColor; }
  const gfx::SolidBrush& GetTextBrush() const { return m_textBrush; }
  void SetTextRenderingHint(gfx::TextRenderingHint hint) { m_textHint = hint; }
  gfx::TextRenderingHint GetTextRenderingHint() const { return m_textHint; }
  // The window's font table's family of that name; null without a manager.
  gfx::FontFamily* GetFontFamily(const wchar_t* name);
  // The GDI font of the control (face, height -size, bold, italic, underline), cached.
  HFONT GetGDIFont();
  void ClearGDIFont();
  // The GDI+ font of the control (face, size in pixels, style).
  gfx::Font GetFont() const;
  // Draw the title with the GDI font instead of GDI+ (non-zero).
  void SetGDIText(int useGdi) { m_gdiText = useGdi; }
  int GetGDIText() const { return m_gdiText; }
  void SetImageCount(int count);
  int GetImageCount() const { return m_frameCount; }
  // Frame width and height.
  CSize GetImageSize() const { return CSize(m_frameWidth, m_frameHeight); }
  CString GetImagePath() const { return m_imagePath; }
  gfx::Image* GetImage() const { return m_image; }

 protected:
  // The title in the rectangle with the control's font, colour, alignment and hint, without
  // wrapping (GDI+ or, with the GDI-text switch, GDI).
  void DrawTitle(HDC& hdc, const CRect& rect, gfx::Color color);

  CString m_title;
  CString m_fontName;
  int m_fontSize = 14;
  gfx::Color m_textColor{0xFFFFFFFFu};
  gfx::SolidBrush m_textBrush{gfx::Color(0xFFFFFFFFu)};
  int m_fontStyle = 0;
  gfx::FontFamily* m_fontFamily = nullptr;
  unsigned m_hAlign = 0;
  unsigned m_vAlign = 4;
  gfx::TextRenderingHint m_textHint = gfx::TextRenderingHintClearTypeGridFit;
  HFONT m_gdiFont = nullptr;
  int m_gdiFontHeight = 0;  // the pixel height m_gdiFont was made with
  int m_gdiText = 0;
  gfx::Image* m_image = nullptr;
  int m_frameWidth = 0;
  int m_frameHeight = 0;
  int m_frameCount = 4;
  CString m_imagePath;
};

}  // namespace Tessel
