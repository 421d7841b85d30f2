// A check box with a title.  Its skin is a strip of eight frames: normal, hover, pressed and
// disabled unchecked, then the same four checked.  The box is drawn at the frame's size at the
// left edge, vertically centred; the title follows 6 pixels to its right.
//
// A click (press and release on the control) toggles the check and sends NOTIFY_CLICKED; the
// hot key, or Space while the control has the focus, toggles it and sends NOTIFY_KEY_CHECK with
// the new check in lParam.  SetCheck changes the check without notifying.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CCheckButton : public MControlFont {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kChecked = 4 };

  CCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;

  int GetCheck() const { return m_check; }
  // Sets the check and the frame (checked or not, normal or disabled) and redraws; no
  // notification.
  virtual void SetCheck(int check);
  // The visual state: the frame index 0-3 plus kChecked when checked.
  int GetState() const { return m_base + (m_check ? kChecked : 0); }

 protected:
  // What a click (fromKeyboard 0) or a key (1) does to the check; returns 1 when the owner is to
  // be told.  The check box toggles.
  virtual int OnUserToggle(int fromKeyboard);
  // Draws visual state `state` into the slot at slotX of the cache.
  virtual void DrawState(HDC& dc, int state, int slotX);
  void ChangeBase(int base);
  void Redraw();

  int m_check = 0;
  int m_base = kNormal;
};

}  // namespace Tessel
