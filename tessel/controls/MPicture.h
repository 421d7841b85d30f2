// A static picture: frame 0 of its skin image drawn into the control by a show mode.
//   SHOW_NORMAL    the image at its own size at the top-left corner
//   SHOW_CENTER    the image at its own size, centred
//   SHOW_STRETCH   stretched over the control (the default)
//   SHOW_FRAME     a nine-grid with equal corners (the mode's value)
//   SHOW_FRAME_MID a nine-grid with the four margins of SetShowModeMID
// The picture takes no part in the mouse: it sends nothing.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

enum enumShowMode { SHOW_NORMAL = 0, SHOW_CENTER = 1, SHOW_STRETCH = 2, SHOW_FRAME = 3, SHOW_FRAME_MID = 4 };

class MPicture : public MControlFont {
 public:
  MPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;

  // value: the nine-grid corner of SHOW_FRAME (and of SHOW_FRAME_MID until margins are set).
  void SetShowMode(enumShowMode mode, int value);
  void SetShowMode(int mode, int value) { SetShowMode(static_cast<enumShowMode>(mode), value); }
  // The nine-grid margins of SHOW_FRAME_MID.
  void SetShowModeMID(int left, int top, int right, int bottom);
  enumShowMode GetShowMode() const { return m_mode; }
  int GetShowValue() const { return m_value; }
  CRect GetShowMargins() const { return m_margins; }

 protected:
  void Redraw();

  enumShowMode m_mode = SHOW_STRETCH;
  int m_value = 0;
  int m_marginsSet = 0;
  // left, top, right, bottom margins.
  CRect m_margins;
};

}  // namespace Tessel
