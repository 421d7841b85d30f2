// A check button drawn as text only: the title in the normal colour when unchecked, in the
// checked colour (the accent by default) when checked, lighter under the mouse, grey when
// disabled.  Behaviour and notifications as CCheckButton.
#pragma once

#include "tessel/controls/CCheckButton.h"

namespace Tessel {

class TextCheckButton : public CCheckButton {
 public:
  TextCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1);

  void SetCheckedTextColor(gfx::Color color);
  gfx::Color GetCheckedTextColor() const { return m_checkedColor; }

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;

 private:
  gfx::Color m_checkedColor{0xFF49FFE6u};
};

}  // namespace Tessel
