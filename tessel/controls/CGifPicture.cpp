/*
 * Plays an animated picture by stepping its active frame against per-frame delays on the program's
 * clock. SetImage loads the file and resets the frame and timing, SetRunState switches the
 * animation tick on or off, OnControlTimer advances frames, and DrawControl repaints the active
 * frame stretched to the control once the update flag has been cleared.
 */
#include "tessel/controls/CGifPicture.h"

#include <algorithm>

#include "platform/os/Clock.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CGifPicture);

namespace {

constexpr int kDefaultDelayMs = 100;
constexpr int kMinDelayMs = 20;

}  // namespace

CGifPicture::CGifPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_frameCount = 1;
}

CGifPicture::~CGifPicture() = default;

int CGifPicture::SetImage(const wchar_t* path, int) {
  if (path == nullptr || *path == 0) return 0;
  const CString file = SkinFilePath(path);
  std::unique_ptr<gfx::Image> image(MRender::LoadImageFromFile(file));
  // An image of zero width counts as unreadable, and the previous picture stays.
  if (image == nullptr || image->GetWidth() == 0) return 0;
  m_gif = std::move(image);
  // A still image has no time frames, so the count is at least 1 and the tick then ignores the
  // control.
  m_frames = std::max<int>(static_cast<int>(m_gif->GetFrameCount(&gfx::FrameDimensionTime)), 1);
  m_frame = 0;
  m_gif->SelectActiveFrame(&gfx::FrameDimensionTime, 0);
  m_shownAt = plat::CurrentClock().Now();
  m_imagePath = path;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
  return 1;
}

int CGifPicture::GetDelay(int index) const {
  if (m_gif == nullptr) return kDefaultDelayMs;
  const int delay = m_gif->GetFrameDelay(static_cast<unsigned>(index));
  // For example, a file delay of 10 becomes 20, 0 becomes 100 and 80 stays 80.
  return delay > 0 ? std::max(delay, kMinDelayMs) : kDefaultDelayMs;
}

void CGifPicture::SetRunState(int run, int restart) {
  m_running = run ? 1 : 0;
  SetRunTimer(m_running);
  // The control is repainted only when it was not already on frame 0.
  if (restart && m_gif != nullptr && m_frame != 0) {
    m_frame = 0;
    m_gif->SelectActiveFrame(&gfx::FrameDimensionTime, 0);
    SetUpdate(0, 0);
    if (m_visible) UpdateControl(0);
  }
  m_shownAt = plat::CurrentClock().Now();
}

int CGifPicture::OnControlTimer() {
  if (!m_running || m_gif == nullptr || m_frames < 2) return 0;
  const auto now = plat::CurrentClock().Now();
  int advanced = 0;
  // Catch up on frames whose time has passed, but never loop for ever on a stalled clock jump.
  for (int guard = 0; guard < m_frames; ++guard) {
    const auto due = m_shownAt + std::chrono::milliseconds(GetDelay(m_frame));
    if (now < due) break;
    // Time is counted from the previous due time, not from now, so delays do not drift: with 100
    // ms frames shown at 0 and a tick at 250, two frames advance and m_shownAt becomes 200.
    m_shownAt = due;
    m_frame = (m_frame + 1) % m_frames;
    advanced = 1;
  }
  // When the guard ended the loop while still behind, timing restarts from now instead of racing
  // through catch-up frames on later ticks.
  if (now - m_shownAt > std::chrono::milliseconds(GetDelay(m_frame))) m_shownAt = now;
  if (!advanced) return 0;
  m_gif->SelectActiveFrame(&gfx::FrameDimensionTime, static_cast<unsigned>(m_frame));
  SetUpdate(0, 0);
  UpdateControl(0);
  return 1;
}

void CGifPicture::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem != nullptr && m_gif != nullptr) {
      gfx::Graphics g(mem);
      g.DrawImage(m_gif.get(), gfx::Rect(0, 0, m_rect.Width(), m_rect.Height()), 0, 0,
                  static_cast<int>(m_gif->GetWidth()), static_cast<int>(m_gif->GetHeight()), gfx::UnitPixel);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
