// An animated picture (GIF).  It keeps its own copy of the image (the active frame is its
// state).  While running, the window's animation tick advances the frame when the frame's delay
// (as the file gives it; 100 ms when it gives none, at least 20 ms) has passed on the program's
// clock.  The owner registers the control with the tick (AddMTimer); SetRunState starts and
// stops it.
#pragma once

#include <chrono>
#include <memory>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CGifPicture : public MControlFont {
 public:
  CGifPicture(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
  ~CGifPicture() override;

  // The picture from the skin folder (an absolute path is taken as it is); 1 on success, 0 (the
  // previous picture kept) when it cannot be loaded.  The frame count argument is not used: the
  // file tells.
  int SetImage(const wchar_t* path, int frameCount) override;
  using MControlFont::SetImage;

  // run 1 starts, 0 stops the animation; restart non-zero goes back to the first frame.
  void SetRunState(int run, int restart);
  int GetRunState() const { return m_running; }
  int GetFrame() const { return m_frame; }
  int GetFrameCount() const { return m_frames; }
  // The delay after frame index in milliseconds, as used.
  int GetDelay(int index) const;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlTimer() override;

 private:
  std::unique_ptr<gfx::Image> m_gif;
  int m_frames = 0;
  int m_frame = 0;
  int m_running = 0;
  std::chrono::steady_clock::time_point m_shownAt;
};

}  // namespace Tessel
