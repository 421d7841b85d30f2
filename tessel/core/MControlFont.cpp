/*
 * Holds a control's title, font settings, text colour and an optional skin image strip, and draws
 * the title. The font name, size and style setters compare with the current value and, on a
 * change, drop the cached GDI font so GetGDIFont rebuilds it on next use. GetGDIFont also rebuilds
 * when the scaled height differs from the one it was made with. Skin images come from the
 * manager's image cache; the control keeps its own frame count and frame size. DrawTitle paints
 * either through GDI with the cached HFONT or through GDI+, where it shrinks a too-wide title down
 * to a floor.
 */
#include "tessel/core/MControlFont.h"

#include <algorithm>
#include <cwchar>

#include "tessel/core/Manager.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

namespace {

// How small a title too wide for its box may be drawn, as a share of its size.
constexpr gfx::REAL kSmallestTitleShare = 0.7f;

}  // namespace

// A null title becomes an empty string; the face name and size start from the Manager defaults,
// not from the header's initialisers.
MControlFont::MControlFont(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled,
                           int response)
    : MControl(parent, id, rect, visible, enabled, response),
      m_title(title != nullptr ? title : L""),
      m_fontName(Manager::GetFontName()),
      m_fontSize(Manager::GetFontWidth()) {}

// Only the cached GDI font handle is released here; m_image is not released.
MControlFont::~MControlFont() {
  ClearGDIFont();
}

void MControlFont::SetTextFont(CString name) {
  // The early return keeps a still-valid cached GDI font when the name is unchanged.
  if (name == m_fontName) return;
  m_fontName = std::move(name);
  m_fontFamily = nullptr;
  ClearGDIFont();
}

// The colour and the brush are updated together so GetTextBrush always paints in GetTextColor.
void MControlFont::SetTextColor(gfx::Color color) {
  m_textColor = color;
  m_textBrush.SetColor(color);
}

// Returns 0 without a manager or when no image loads, leaving the previous image. A frameCount
// below 1 is taken as 1; a 400-pixel-wide strip with 4 frames gives frames 100 pixels wide. The
// path is cleared because this image does not come from a file.
int MControlFont::SetImage(unsigned resId, CString resType, int frameCount) {
  if (m_manager == nullptr) return 0;
  ImgResInfo* info = m_manager->AddImgResInfo(resId, resType, frameCount, 1);
  if (info == nullptr || info->GetImage() == nullptr) return 0;
  m_image = info->GetImage();
  m_frameCount = std::max(frameCount, 1);
  m_frameWidth = static_cast<int>(m_image->GetWidth()) / m_frameCount;
  m_frameHeight = static_cast<int>(m_image->GetHeight());
  m_imagePath.clear();
  // The area is marked for update in every case, but only a visible control is redrawn at once.
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
  return 1;
}

int MControlFont::SetImage(const wchar_t* path, int frameCount) {
  // A null or empty path is refused before the cache is asked.
  if (m_manager == nullptr || path == nullptr || *path == 0) return 0;
  ImgResInfo* info = m_manager->AddImgResInfo(path, frameCount);
  if (info == nullptr || info->GetImage() == nullptr) return 0;
  m_image = info->GetImage();
  // The frame geometry is this control's own: another control may cut the same image into a
  // different number of frames.
  m_frameCount = std::max(frameCount, 1);
  m_frameWidth = static_cast<int>(m_image->GetWidth()) / m_frameCount;
  m_frameHeight = static_cast<int>(m_image->GetHeight());
  m_imagePath = path;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
  return 1;
}

// Stores only; SetTitle is the call that also redraws.
void MControlFont::SetControlTitle(const wchar_t* title) {
  m_title = title != nullptr ? title : L"";
}
CString MControlFont::GetControlTitle() {
  return m_title;
}

// SetFont, SetFontName, SetFontWidth and SetFontStyle only drop the GDI font and do not redraw;
// this and the alignment setters do.
void MControlFont::SetTitle(const wchar_t* title) {
  ClearGDIFont();
  SetControlTitle(title);
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MControlFont::SetAlignment(unsigned horizontal) {
  SetAlignment(horizontal, m_vAlign);
}
void MControlFont::SetVAlignment(unsigned vertical) {
  SetAlignment(m_hAlign, vertical);
}

// The one-axis setters route here with the other axis unchanged, so an unchanged pair returns
// before any redraw.
void MControlFont::SetAlignment(unsigned horizontal, unsigned vertical) {
  if (horizontal == m_hAlign && vertical == m_vAlign) return;
  m_hAlign = horizontal;
  m_vAlign = vertical;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(1);
}

void MControlFont::GetAlignment(unsigned& horizontal, unsigned& vertical) const {
  horizontal = m_hAlign;
  vertical = m_vAlign;
}

void MControlFont::SetFont(const wchar_t* name, int size, gfx::FontStyle style) {
  // A null name keeps the current face while size and style are still applied.
  if (name != nullptr) SetTextFont(name);
  SetFontWidth(size);
  SetFontStyle(style);
}

void MControlFont::SetFontName(CString name) {
  SetTextFont(std::move(name));
}

void MControlFont::SetFontWidth(int size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  ClearGDIFont();
}

void MControlFont::SetFontStyle(gfx::FontStyle style) {
  // The style is stored as an int, so the comparison is done on the int value.
  if (static_cast<int>(style) == m_fontStyle) return;
  m_fontStyle = style;
  ClearGDIFont();
}

gfx::FontFamily* MControlFont::GetFontFamily(const wchar_t* name) {
  if (m_manager == nullptr || name == nullptr) return nullptr;
  return m_manager->FindTempFont(name);
}

HFONT MControlFont::GetGDIFont() {
  // The height goes through ScaledTextSize, so a scale change alone rebuilds the font even if
  // m_fontSize is unchanged.
  const int height = ScaledTextSize(m_fontSize);
  if (m_gdiFont != nullptr && height == m_gdiFontHeight) return m_gdiFont;
  ClearGDIFont();
  m_gdiFontHeight = height;
  gfx::LOGFONTW lf;
  // Starts from the stock GUI font's LOGFONT so every field not set below keeps that font's value.
  gfx::GetObjectW(gfx::GetStockFont(gfx::DEFAULT_GUI_FONT), sizeof lf, &lf);
  // At most LF_FACESIZE-1 characters are copied and the buffer is terminated explicitly, so a
  // longer face name is truncated.
  std::wcsncpy(lf.lfFaceName, m_fontName.c_str(), gfx::LF_FACESIZE - 1);
  lf.lfFaceName[gfx::LF_FACESIZE - 1] = 0;
  // A negative lfHeight asks GDI for the character height rather than the cell height; size 14 at
  // scale 1 gives -14.
  lf.lfHeight = -height;
  // Bold adds FW_BOLD to the stock font's weight and caps the sum at 1000.
  if (m_fontStyle & gfx::FontStyleBold) lf.lfWeight = std::min<gfx::LONG>(lf.lfWeight + gfx::FW_BOLD, 1000);
  lf.lfItalic = (m_fontStyle & gfx::FontStyleItalic) ? 1 : 0;
  lf.lfUnderline = (m_fontStyle & gfx::FontStyleUnderline) ? 1 : 0;
  lf.lfCharSet = gfx::DEFAULT_CHARSET;
  m_gdiFont = gfx::CreateFontIndirectW(&lf);
  return m_gdiFont;
}

void MControlFont::ClearGDIFont() {
  // Resetting to null makes a second call do nothing.
  if (m_gdiFont != nullptr) gfx::DeleteObject(m_gdiFont);
  m_gdiFont = nullptr;
}

gfx::Font MControlFont::GetFont() const {
  // A new GDI+ font is built on every call; unlike the GDI font it is not cached.
  return gfx::Font(m_fontName.c_str(), static_cast<gfx::REAL>(ScaledTextSize(m_fontSize)), m_fontStyle, gfx::UnitPixel);
}

void MControlFont::SetImageCount(int count) {
  m_frameCount = std::max(count, 1);
  // Without an image only the count changes; the frame height is never touched here.
  if (m_image != nullptr) m_frameWidth = static_cast<int>(m_image->GetWidth()) / m_frameCount;
}

void MControlFont::DrawTitle(HDC& hdc, const CRect& rect, gfx::Color color) {
  // An empty title or an empty rectangle draws nothing on either path.
  if (m_title.empty() || rect.IsRectEmpty()) return;
  if (m_gdiText) {
    unsigned format = gfx::DT_SINGLELINE | gfx::DT_NOPREFIX;
    // Alignment codes other than 1/2 and 4/8 fall back to left and top.
    format |= m_hAlign == 1 ? gfx::DT_CENTER : (m_hAlign == 2 ? gfx::DT_RIGHT : gfx::DT_LEFT);
    format |= m_vAlign == 4 ? gfx::DT_VCENTER : (m_vAlign == 8 ? gfx::DT_BOTTOM : gfx::DT_TOP);
    CRect r = rect;
    // A transparent background leaves only the glyphs; mode, colour and font are put back
    // afterwards in reverse order.
    const int oldMode = gfx::SetBkMode(hdc, gfx::TRANSPARENT);
    const plat::COLORREF oldColor = gfx::SetTextColor(hdc, color.ToCOLORREF());
    HFONT oldFont = gfx::SelectObject(hdc, GetGDIFont());
    // DrawTextW gets a copy of the rectangle because it takes a non-const one; -1 means the title
    // is read to its terminator.
    gfx::DrawTextW(hdc, m_title.c_str(), -1, r, format);
    gfx::SelectObject(hdc, oldFont);
    gfx::SetTextColor(hdc, oldColor);
    gfx::SetBkMode(hdc, oldMode);
    return;
  }
  gfx::Graphics g(hdc);
  g.SetTextRenderingHint(m_textHint);
  gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
  format.SetAlignment(m_hAlign == 1 ? gfx::StringAlignmentCenter
                                    : (m_hAlign == 2 ? gfx::StringAlignmentFar : gfx::StringAlignmentNear));
  format.SetLineAlignment(m_vAlign == 4 ? gfx::StringAlignmentCenter
                                        : (m_vAlign == 8 ? gfx::StringAlignmentFar : gfx::StringAlignmentNear));
  // A title wider than its box (another language, or a stand-in face wider than the one the
  // layout was made for) is drawn smaller rather than cut; below a floor it is cut after all.
  const gfx::Font font = GetFont();
  gfx::RectF measured;
  // Measured at the origin with the unshrunk font, so only the width matters. With size 14 and a
  // 100-pixel box, a 125-pixel title gives 14*100/125 = 11.2; a 250-pixel title would give 5.6,
  // below the floor 14*0.7 = 9.8, so 9.8 is used.
  g.MeasureString(m_title.c_str(), -1, &font, gfx::PointF(0, 0), &measured);
  const auto room = static_cast<gfx::REAL>(rect.Width());
  const gfx::REAL size = font.GetSize();
  const gfx::REAL fitted =
      measured.Width > room ? std::max(size * kSmallestTitleShare, size * room / measured.Width) : size;
  // The same face and style at the fitted size; when the title fits, fitted equals the original
  // size.
  const gfx::Font drawn(m_fontName.c_str(), fitted, m_fontStyle, gfx::UnitPixel);
  gfx::SolidBrush brush(color);
  g.DrawString(m_title.c_str(), -1, &drawn,
               gfx::RectF(static_cast<gfx::REAL>(rect.left), static_cast<gfx::REAL>(rect.top),
                          static_cast<gfx::REAL>(rect.Width()), static_cast<gfx::REAL>(rect.Height())),
               &format, &brush);
}

}  // namespace Tessel
