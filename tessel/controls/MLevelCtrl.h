// A segmented level indicator: a row of equal segments with 2-pixel gaps, the first `level` of
// them lit (the accent colour), the rest dark.  A click on a segment sets the level to that
// segment's number and sends NOTIFY_CLICKED (wParam = the new level) when it changed.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MLevelCtrl : public MControlFont {
 public:
  static constexpr std::uint32_t kOnColor = 0xFF49FFE6u;
  static constexpr std::uint32_t kOffColor = 0xFF333333u;

  MLevelCtrl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  // At least 1; the level is clamped to it.
  void SetLevelCount(int count);
  int GetLevelCount() const { return m_count; }
  // Clamped to 0 ... count; no notification.
  void SetLevel(int level);
  int GetLevel() const { return m_level; }
  void SetColors(gfx::Color on, gfx::Color off);
  // The segment (0-based) under the point, -1 when none.
  int SegmentAt(CPoint pt) const;

 private:
  CRect SegmentRect(int index) const;
  void Redraw();

  int m_count = 5;
  int m_level = 0;
  int m_pressed = -1;
  gfx::Color m_on{kOnColor};
  gfx::Color m_off{kOffColor};
};

}  // namespace Tessel
