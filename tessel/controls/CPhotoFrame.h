// A framed picture that can be clicked: frame 0 of its image stretched inside a 2-pixel frame
// whose colour follows the state (grey, accent under the mouse and while pressed, dark grey when
// disabled).  Notifications as MButton (pressed, clicked).
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class CPhotoFrame : public MButton {
 public:
  static constexpr std::uint32_t kFrameColors[4] = {0xFF555555u, 0xFF49FFE6u, 0xFF2FBFAAu, 0xFF333333u};

  CPhotoFrame(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;
};

}  // namespace Tessel
