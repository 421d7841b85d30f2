// A splash or wait window: an animation (the frames of a GIF, or a strip of frames), a logo and
// a close button, shown as a per-pixel-alpha layered window and advanced by window timer 100
// every 18 ms.  A frame stays for its own GIF delay (at least one tick).  The close button
// (4 frames: normal, hover, pressed, disabled) closes the window.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Gdiplus.h"
#include "tessel/core/MWindow.h"

namespace Tessel {

class LoadingWnd : public MWindow {
 public:
  static constexpr unsigned kAnimationTimer = 100;
  static constexpr unsigned kTickMs = 18;

  LoadingWnd();
  ~LoadingWnd() override;

  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
  int OnInitDialog() override;

  // Loads "loading/loading.gif" and "logo/logo_loading.png" from the skin folder and creates the
  // window ("Loading Window") over rect.
  HWND CreateDlg(HWND parent, CRect rect);
  // The animation from a GIF's frames / from a strip of `frames` equal frames side by side.
  int LoadGifImage(const CString& file);
  int LoadAnimateImage(const CString& file, int frames);
  int LoadBKImage(const CString& file);
  int LoadBKImage(unsigned resId, const CString& resType);
  void SetBackMode(int mode, int corner);
  void CloseWindow();

  int GetFrameCount() const { return m_frameCount; }
  int GetCurrentFrame() const { return m_frame; }
  int IsAnimating() const { return m_animating; }
  CRect GetCloseRect() const { return m_closeRect; }

 private:
  void Tick();
  void Paint();
  int FrameTicks(int frame) const;

  std::unique_ptr<gfx::Image> m_animation;
  bool m_strip = false;
  int m_frameCount = 0;
  int m_frame = 0;
  int m_ticks = 0;
  int m_ticksPerFrame = 1;
  int m_animating = 0;
  std::unique_ptr<gfx::Image> m_logo;
  std::unique_ptr<gfx::Image> m_close;
  CRect m_closeRect;
  int m_closeState = 0;
  std::unique_ptr<gfx::Image> m_bkImage;
  int m_backMode = 0;
  int m_corner = 4;
};

}  // namespace Tessel
