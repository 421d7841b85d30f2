// The scroll bar of a container (MPanel's children 1 and 2): a thin bar whose thumb shows which
// part of the content is in view.  The position runs from 0 to the range (the content's
// virtual size); the wheel moves it by the step.  The thumb can be dragged, and a press on the
// track jumps there; each change sends notification 8 with the new position.  The skin is the
// window's scroll-bar resource (PaintManager::GetScrollVID / GetScrollHID: the library's own
// images 102 and 101 unless the window sets others), drawn as a nine-grid over the thumb.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MScroll : public MControlFont {
 public:
  static constexpr int kDefaultStep = 50;
  static constexpr int kMinThumb = 16;

  MScroll(MObject* parent, unsigned id, CRect rect, bool vertical);

  void InitControl(PaintManager* manager) override;
  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  bool IsVertical() const { return m_vertical; }
  void SetRange(int range);
  int GetRange() const { return m_range; }
  // Clamped to [0, range]; recomputes the thumb.  True when the position changed.
  bool SetPosition(int position);
  int GetPosition() const { return m_position; }
  void SetStep(int step) { m_step = step > 0 ? step : kDefaultStep; }
  int GetStep() const { return m_step; }
  // A bar flagged for reset returns to position 0 whenever its container is laid out.
  void SetResetFlag(int reset) { m_reset = reset; }
  int GetResetFlag() const { return m_reset; }
  // The thumb in window coordinates (empty while there is nothing to scroll).
  CRect GetThumbRect() const { return m_thumb; }

  // The library's built-in scroll-bar images (resources 101 and 102 of MResource::LibraryModule).
  static void RegisterBuiltInImages();

 private:
  void RecomputeThumb();
  int PositionFromPoint(CPoint pt) const;
  int TrackLength() const { return m_vertical ? m_rect.Height() : m_rect.Width(); }

  bool m_vertical;
  int m_range = 0;
  int m_position = 0;
  int m_step = kDefaultStep;
  int m_reset = 0;
  int m_dragging = 0;
  int m_dragOffset = 0;
  CRect m_thumb;
};

}  // namespace Tessel
