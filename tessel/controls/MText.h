// A text label: the title drawn with the control's font, colour and alignment (left and
// vertically centred by default), on one line or wrapped (SetMultiLine).  It is created
// disabled and takes no mouse input.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MText : public MControlFont {
 public:
  MText(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  // A label is never hit: the mouse falls through to what lies below it.
  int PtInRect(CPoint pt) override;
  // A label stays disabled.
  void SetControlEnabled(int enabled) override;

  void SetMultiLine(int multiLine);
  int GetMultiLine() const { return m_multiLine; }

 private:
  int m_multiLine = 0;
};

}  // namespace Tessel
