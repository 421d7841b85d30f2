// The DPI slider of the performance page: a track of tick marks with a thumb, for one DPI value
// in steps of 50 (position p stands for (p + minimum) × 50).  The thumb follows the cursor while
// dragged, also outside the control (the window's animation tick reads the cursor).
//
// Notifications to the owner (lParam 0): 8 when the thumb moved (wParam position + minimum), 2 on
// the release of the left button (wParam 0).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/gfx/Image.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class DPISlider : public MControlFont {
 public:
  DPISlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
  ~DPISlider() override;

  const wchar_t* GetClassNameW() override { return L"DPISlider"; }

  // The background, from the skin folder (an absolute path is taken as it is); 1 on success.
  int SetBkgImage(const wchar_t* file);
  // The thumb, through the window's image cache; also joins the window's animation tick.
  int SetImage(const wchar_t* file, int frameCount) override;
  using MControlFont::SetImage;
  // position = value − minimum, at most maximum − minimum; a negative or unchanged position is
  // ignored.  Returns the position.
  int SetProgress(int value);
  // position + minimum.
  int GetProgress() const { return m_position + m_min; }
  int GetPosition() const { return m_position; }
  void SetMinProgress(int minimum);
  int GetMinProgress() const { return m_min; }
  void SetMaxProgress(int maximum);
  int GetMaxProgress() const { return m_max; }
  void SetScale(int scale) { m_scale = scale; }
  void SetScaleValue(float scale);
  // The position the point's x stands for; notifies 8 when it changed.  Returns the position.
  int MoveThumbPos(CPoint pt);
  CRect GetThumbRect() const { return m_thumbRect; }
  int GetState() const { return m_state; }
  bool IsDragging() const { return m_dragging; }

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlScroll(int bar, unsigned down, CPoint pt) override;
  int OnControlTimer() override;

 private:
  void RecomputeThumb();
  void Redraw();
  void StartDrag();
  // The track at the window's scale.
  CRect Track() const;

  CRect m_track{80, 30, 836, 60};  // at 100 %
  gfx::Image* m_thumbImage = nullptr;  // from the window's cache
  int m_thumbWidth = 16;
  int m_thumbHeight = 13;
  std::unique_ptr<gfx::Image> m_bkgImage;
  int m_bkgWidth = 0;
  int m_bkgHeight = 0;
  CRect m_thumbRect;
  // Also set from the device worker (the stage chosen on the mouse moves the slider).
  std::atomic<int> m_position{0};
  std::atomic<int> m_min{1};
  std::atomic<int> m_max{240};
  int m_state = 0;  // 0 normal, 1 over the thumb, 2 dragging
  bool m_dragging = false;
  std::chrono::steady_clock::time_point m_lastDrag{};
  int m_scale = 1;
  float m_scaleValue = 1.0f;
};

}  // namespace Tessel
