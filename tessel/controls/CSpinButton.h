// A numeric field with up and down arrows at its right end: the value stays within its range
// (0 … 100 by default) and moves by its step from the arrows, the wheel, or Up and Down on the
// focused field; a typed value is read when the editor closes (clamped; not a number keeps the
// old value).  Every change of the value by the user sends 28 with the new value in wParam;
// SetValue sends nothing.  Press and release on the field send 1 and 2 as MRichEdit.
#pragma once

#include "tessel/controls/MRichEdit.h"

namespace Tessel {

class CSpinButton : public MRichEdit {
 public:
  static constexpr int kArrowWidth = 18;

  CSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  void SetRange(int minimum, int maximum);
  int GetMin() const { return m_min; }
  int GetMax() const { return m_max; }
  void SetStep(int step) { m_step = step > 0 ? step : 1; }
  // Clamped to the range; redraws; no notification.  Returns the value.
  int SetValue(int value);
  int GetValue() const { return m_value; }
  // The arrow halves (window coordinates).
  CRect GetUpRect() const;
  CRect GetDownRect() const;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlScroll(int bar, unsigned down, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;

 protected:
  CRect TextRect() const override;
  void OnEditClosed() override;
  // The user's change: clamps, stores, redraws and sends 28 when the value moved.
  void Change(int value);

  int m_value = 0;
  int m_min = 0;
  int m_max = 100;
  int m_step = 1;
};

}  // namespace Tessel
