// The upgrade button of the settings page: a push button (MButton: states, 1 on press, 2 on a
// click) with an icon left of its title and a badge for the upgrade status: 0 nothing to do,
// 1 an upgrade is available (a red dot at the top right), 2 an upgrade is running (the badge in
// the accent colour).  Other values draw no badge.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class UpgradeButton : public MButton {
 public:
  static constexpr std::uint32_t kAvailableColor = 0xFFFF3B30u;

  UpgradeButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);

  void SetUpgradeStatus(int status);
  int GetUpgradeStatus() const { return m_status; }
  // The nine-grid corner of the skin frame.
  void SetFrameSize(int size) { SetCorner(size); }

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;

 private:
  int m_status = 0;
};

// The icon of a button, frame `state` of its strip (the last frame for states beyond it), left
// in the slot and centred vertically; shifted by one pixel while pressed.
void DrawButtonIcon(HDC& dc, const MButton& button, int state, int slotX);

}  // namespace Tessel
