/*
 * Implements a scroll bar control that keeps a range, a position and a thumb rectangle derived
 * from both and from the bar's length. Every setter and SetControlRect end in RecomputeThumb, so
 * the thumb always follows the latest values. A button press either grabs the thumb or jumps it to
 * the pressed point. Mouse moves then map the pointer back to a position through PositionFromPoint
 * until the button is released, redrawing and notifying the parent on each change. The skin is
 * looked up through the PaintManager, and the built-in bar images are registered once per process
 * on first use.
 */
#include "tessel/core/MScroll.h"

#include <algorithm>
#include <mutex>

#include "tessel/core/MRender.h"
#include "tessel/core/MResource.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {
namespace {

// A rounded, half-transparent light bar of the given size.
std::unique_ptr<gfx::Image> MakeBar(int width, int height) {
  // The rounded corner radius is half the thinner side, so the 5 × 40 bar gets radius 2 and nearly
  // round ends.
  auto bitmap = std::make_unique<gfx::Bitmap>(width, height);
  gfx::Graphics g(bitmap.get());
  MRender::DrawRoundRectange(g, 0, 0, width, height, std::min(width, height) / 2, gfx::Color(0xA0C8C8C8u));
  return bitmap;
}

}  // namespace

void MScroll::RegisterBuiltInImages() {
  static std::once_flag once;
  // call_once keeps repeated InitControl calls, including calls from several threads, from
  // registering the images more than once.
  std::call_once(once, [] {
    MResource::RegisterImage(MResource::LibraryModule(), 102, L"PNG", [] { return MakeBar(5, 40); });
    MResource::RegisterImage(MResource::LibraryModule(), 101, L"PNG", [] { return MakeBar(40, 5); });
  });
}

MScroll::MScroll(MObject* parent, unsigned id, CRect rect, bool vertical)
    : MControlFont(parent, id, rect, L"", 0, 1, 1), m_vertical(vertical) {
  // A single frame: the whole skin image is used for the thumb.
  m_frameCount = 1;
}

void MScroll::InitControl(PaintManager* manager) {
  if (manager == nullptr) return;
  // An id of 0 means no skin: m_image stays as it is, and DrawControl falls back to drawing a
  // rounded rectangle.
  const unsigned resId = m_vertical ? manager->GetScrollVID() : manager->GetScrollHID();
  if (resId == 0) return;
  RegisterBuiltInImages();
  ImgResInfo* info = manager->AddImgResInfo(resId, L"PNG", 1, 0);
  // When the first call yields null, it is retried with the last argument 1.
  if (info == nullptr) info = manager->AddImgResInfo(resId, L"PNG", 1, 1);
  if (info != nullptr && info->GetImage() != nullptr) {
    m_image = info->GetImage();
    m_frameWidth = info->frameWidth;
    m_frameHeight = info->frameHeight;
  }
}

void MScroll::DrawControl(HDC& hdc, CRect clip) {
  // An empty thumb, meaning there is nothing to scroll, or one outside the clip draws nothing.
  if (m_thumb.IsRectEmpty() || !m_thumb.Intersects(clip)) return;
  gfx::Graphics g(hdc);
  if (m_image != nullptr) {
    // The corner is half the bar's thickness capped at 4, so a 5-pixel-thick bar gives min(5, 4) /
    // 2 = 2.
    const int corner = std::min(m_vertical ? m_thumb.Width() : m_thumb.Height(), 4) / 2;
    MRender::DrawImageFrame(g, m_image, m_thumb, 0, 0, static_cast<int>(m_image->GetWidth()),
                            static_cast<int>(m_image->GetHeight()), corner);
  } else {
    MRender::DrawRoundRectange(g, m_thumb.left, m_thumb.top, m_thumb.Width(), m_thumb.Height(), 2,
                               gfx::Color(0xA0C8C8C8u));
  }
}

void MScroll::SetControlRect(CRect rect) {
  MControl::SetControlRect(rect);
  RecomputeThumb();
}

void MScroll::SetRange(int range) {
  m_range = std::max(range, 0);
  // Shrinking the range pulls the position back inside [0, range].
  m_position = std::clamp(m_position, 0, m_range);
  RecomputeThumb();
}

bool MScroll::SetPosition(int position) {
  const int clamped = std::clamp(position, 0, m_range);
  const bool changed = clamped != m_position;
  m_position = clamped;
  RecomputeThumb();
  return changed;
}

void MScroll::RecomputeThumb() {
  const int track = TrackLength();
  // There is no thumb when the content fits the track, for example a range of 150 on a track of
  // 200.
  if (track <= 0 || m_range <= track) {
    m_thumb.SetRectEmpty();
    return;
  }
  // The thumb length is proportional to the visible fraction and computed in 64 bits to avoid
  // overflow. For example track 200 and range 800 give 200 × 200 / 800 = 50, raised to at least
  // kMinThumb.
  const int length = std::max(kMinThumb, static_cast<int>(static_cast<long long>(track) * track / m_range));
  const int thumbLength = std::min(length, track);
  // The free travel is spread over [0, range]. With track 200, a 50-pixel thumb and range 800,
  // position 400 gives 150 × 400 / 800 = 75.
  const int offset = static_cast<int>(static_cast<long long>(track - thumbLength) * m_position / std::max(m_range, 1));
  m_thumb = m_rect;
  if (m_vertical) {
    m_thumb.top = m_rect.top + offset;
    m_thumb.bottom = m_thumb.top + thumbLength;
  } else {
    m_thumb.left = m_rect.left + offset;
    m_thumb.right = m_thumb.left + thumbLength;
  }
}

int MScroll::PositionFromPoint(CPoint pt) const {
  const int track = TrackLength();
  const int thumbLength = m_vertical ? m_thumb.Height() : m_thumb.Width();
  const int free = track - thumbLength;
  if (free <= 0) return 0;
  // The drag offset keeps the point where the thumb was grabbed under the pointer.
  const int along = (m_vertical ? pt.y - m_rect.top : pt.x - m_rect.left) - m_dragOffset;
  // This inverts RecomputeThumb: with free travel 150, range 800 and along 75, the result is 75 ×
  // 800 / 150 = 400. Points past either end clamp to 0 or to the range.
  return static_cast<int>(static_cast<long long>(std::clamp(along, 0, free)) * m_range / free);
}

int MScroll::OnControlMouseMove(unsigned, CPoint pt) {
  // Without a drag, the move is only reported as handled when it is over the bar.
  if (!m_dragging) return m_rect.PtInRect(pt) ? 1 : 0;
  // A redraw and a notification happen only when the clamped position actually changed.
  if (SetPosition(PositionFromPoint(pt))) {
    UpdateControl(0);
    SendMessageW(NOTIFY_SCROLL, static_cast<unsigned>(m_position), 0);
  }
  return 1;
}

int MScroll::OnControlLButtonDown(unsigned, CPoint pt) {
  // A press is ignored while disabled, while there is nothing to scroll, or when it falls outside
  // the bar.
  if (!m_enabled || m_thumb.IsRectEmpty() || !m_rect.PtInRect(pt)) return 0;
  if (m_thumb.PtInRect(pt)) {
    m_dragOffset = m_vertical ? pt.y - m_thumb.top : pt.x - m_thumb.left;
  } else {
    // A press on the track centres the thumb there.
    m_dragOffset = (m_vertical ? m_thumb.Height() : m_thumb.Width()) / 2;
    if (SetPosition(PositionFromPoint(pt))) {
      UpdateControl(0);
      SendMessageW(NOTIFY_SCROLL, static_cast<unsigned>(m_position), 0);
    }
  }
  // Dragging continues from either kind of press until the button is released.
  m_dragging = 1;
  return 1;
}

int MScroll::OnControlLButtonUp(unsigned, CPoint) {
  // Returns 1 only when a drag was in progress, so a release that did not start on the bar is left
  // to others.
  const int was = m_dragging;
  m_dragging = 0;
  return was;
}

}  // namespace Tessel
