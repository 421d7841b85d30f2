// A button that is only its title, in a colour per state (normal, hover, pressed, disabled).
// Notifications as MButton.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class CTextButton : public MButton {
 public:
  CTextButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

  void SetTextColors(gfx::Color normal, gfx::Color hover, gfx::Color pressed, gfx::Color disabled);
  gfx::Color GetStateColor(int state) const { return m_colors[state & 3]; }

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;

 private:
  gfx::Color m_colors[4] = {gfx::Color(0xFFFFFFFFu), gfx::Color(0xFF49FFE6u), gfx::Color(0xFF2FBFAAu),
                            gfx::Color(0xFF808080u)};
};

}  // namespace Tessel
