// A horizontal slider: a track (frame 0 of its skin strip, nine-grid 8), the filled part up to
// the thumb (frame 1) and a thumb (SetThumbImage, 30 × 30 by default) that travels over the
// control's width.  The range is 0 to 10 unless SetRange says otherwise.
//
// A press on the control moves the thumb there and starts a drag; every change of the value
// while the thumb moves sends NOTIFY_SCROLL (wParam = value); the release sends NOTIFY_CLICKED
// (wParam = value).  SetProgress moves the thumb without notifying.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MSlider : public MControlFont {
 public:
  MSlider(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  // The thumb image from the skin folder; 1 on success.
  int SetThumbImage(const wchar_t* file);
  // A range whose maximum is not above its minimum holds only the minimum.
  void SetRange(int minimum, int maximum);
  int GetMin() const { return m_min; }
  int GetMax() const { return m_max; }
  // Clamped to the range; redraws when it changed.
  void SetProgress(int value);
  int GetProgress() const { return m_value; }
  void SetThumbSize(int width, int height);
  // The thumb's rectangle in window coordinates.
  CRect GetThumbRect() const;
  int IsDragging() const { return m_dragging; }

 protected:
  // The value under x (window coordinates) of the thumb's centre.
  int ValueAt(int x) const;
  void MoveTo(int x);

  gfx::Image* m_thumb = nullptr;
  int m_thumbWidth = 30;
  int m_thumbHeight = 30;
  int m_min = 0;
  int m_max = 10;
  int m_value = 0;
  int m_dragging = 0;
};

}  // namespace Tessel
