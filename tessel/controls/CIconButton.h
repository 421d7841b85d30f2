// A button with a skin frame (strip of normal, hover, pressed, disabled), an icon strip and a
// title.  SetTextRect(text, icon) places both (window coordinates); without it the icon sits 8
// pixels from the left edge, vertically centred, and the title is centred in the rest.  The
// title colour may differ per state (SetTextButtonColor).  Notifications as MButton.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class CIconButton : public MButton {
 public:
  CIconButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

  // Title colours of the normal, hover, pressed and disabled states.
  void SetTextButtonColor(gfx::Color normal, gfx::Color hover, gfx::Color pressed, gfx::Color disabled);
  gfx::Color GetStateTextColor(int state) const;
  CRect GetIconRect() const { return m_secondRect; }

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;

 private:
  int m_stateColors = 0;
  gfx::Color m_colors[4];
};

}  // namespace Tessel
