// The HSL palette: a field of hues (left to right, 0-360) and saturations (top 200 to bottom 0)
// at lightness 100, and beside it a bar of lightness (top 200 to bottom 0) for the chosen hue
// and saturation.  Picking in the field or in the bar sets the colour and notifies 27.
//
// The field is the control's rect less 38 pixels at the right, palette height (150) high; the
// bar is 16 wide, 11 pixels from the right edge, as high as the field.
#pragma once

#include <memory>

#include "tessel/controls/HslColor.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class MPalette : public MControlFont {
 public:
  static constexpr int kBarWidth = 16;
  static constexpr int kRightStrip = 38;

  MPalette(MObject* parent, unsigned id, CRect rect, int visible);

  // COLORREF.
  COLORREF GetSelectColor() const { return m_selectColor; }
  // Takes the colour's hue, saturation and lightness; no notification.
  void SetSelectColor(COLORREF color);
  // The thumb drawn at the picked point; 1 when read.
  int SetThumbImage(const wchar_t* file);
  void SetPalletHeight(int height);
  int GetPalletHeight() const { return m_paletteHeight; }
  // Redraw the field and the bar from the current values.
  void UpdatePaletteData();
  void UpdateBarData();

  HslValue GetHsl() const { return m_hsl; }
  CRect GetPaletteRect() const;
  CRect GetBarRect() const;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  enum Drag { kNone, kField, kBar };
  void BuildField();
  void BuildBar();
  void PickAt(CPoint pt);
  void Picked();

  HslValue m_hsl{180, 200, 120};
  COLORREF m_selectColor = 0;
  int m_paletteHeight = 150;
  std::unique_ptr<gfx::Image> m_thumb;
  // The field and the bar as pixels (straight ARGB), rebuilt by UpdatePaletteData / UpdateBarData.
  std::unique_ptr<gfx::Bitmap> m_field;
  std::unique_ptr<gfx::Bitmap> m_bar;
  Drag m_drag = kNone;
};

}  // namespace Tessel
