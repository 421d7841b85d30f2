/*
 * Keeps a slider position between 0 and m_max − m_min and places the thumb from it. RecomputeThumb
 * maps the position onto the track at the window's scale whenever the position, range, scale,
 * image or rectangle changes, and MoveThumbPos maps a point back to a position. A press starts a
 * drag that mouse moves carry on. When moves stop arriving for longer than kDragFollow, the timer
 * reads the cursor itself, so the thumb keeps following outside the control. Each change goes
 * through Redraw, and DrawControl repaints the memory DC only after that, otherwise it blits the
 * cached picture.
 */
#include "tessel/controls/DPISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Clock.h"
#include "platform/os/Format.h"
#include "platform/window/Input.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(DPISlider);

namespace {

// How long mouse moves may pause during a drag before OnControlTimer polls the cursor; each poll
// resets the clock, so polling repeats about this often.
constexpr auto kDragFollow = std::chrono::milliseconds(60);

}  // namespace

DPISlider::DPISlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled) {
  SetTextColor(gfx::Color(0xFF050505u));
  m_hAlign = 1;
  RecomputeThumb();
}

DPISlider::~DPISlider() = default;

void DPISlider::Redraw() {
  // Clearing the update flag makes the next DrawControl repaint the memory DC instead of blitting
  // the old picture.
  SetUpdate(0, 0);
  UpdateControl(1);
}

int DPISlider::SetBkgImage(const wchar_t* file) {
  if (file == nullptr || *file == 0) return 0;
  gfx::Image* image = LoadScaledImage(SkinFilePath(file));
  if (image == nullptr) return 0;
  m_bkgImage.reset(image);
  m_bkgWidth = static_cast<int>(image->GetWidth());
  m_bkgHeight = static_cast<int>(image->GetHeight());
  Redraw();
  return 1;
}

int DPISlider::SetImage(const wchar_t* file, int frameCount) {
  if (!MControlFont::SetImage(file, frameCount)) return 0;
  // The thumb is the frame strip the base loaded; the pointer is not owned here, and one frame's
  // size becomes the thumb's size.
  m_thumbImage = m_image;
  m_thumbWidth = m_frameWidth;
  m_thumbHeight = m_frameHeight;
  // Listed with the tick, which it needs only while the thumb is dragged (see StartDrag).
  AddMTimer();
  RecomputeThumb();
  Redraw();
  return 1;
}

void DPISlider::SetScaleValue(float scale) {
  m_scaleValue = scale > 0 ? scale : 1.0f;
  RecomputeThumb();
  Redraw();
}

void DPISlider::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  RecomputeThumb();
}

CRect DPISlider::Track() const {
  const float s = DrawScale();
  // Each edge is rounded on its own: at a scale of 1.5 the default track 80 … 836 becomes 120 …
  // 1254.
  auto scaled = [s](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * s)); };
  return CRect(scaled(m_track.left), scaled(m_track.top), scaled(m_track.right), scaled(m_track.bottom));
}

void DPISlider::RecomputeThumb() {
  const CRect track = Track();
  const int trackWidth = track.Width();
  const int range = m_max - m_min;
  int centre = track.left;
  // Widened to 64 bits before the product. Example at 100 % with the default range 1 … 240 (range
  // 239): position 120 gives 80 + 756 × 120 / 239 = 80 + 379 = 459. With an empty range the thumb
  // sits at the track's left end.
  if (range > 0) centre = track.left + static_cast<int>(static_cast<long long>(trackWidth) * m_position / range);
  centre = std::clamp(centre, track.left, track.right);
  const int top = static_cast<int>(50 * m_scaleValue * DrawScale());
  m_thumbRect = CRect(centre - m_thumbWidth / 2, top, centre + m_thumbWidth / 2, m_thumbHeight + top);
  // The thumb rectangle is kept in window coordinates, which the mouse handlers get; DrawControl
  // shifts it back to the control's origin.
  m_thumbRect.OffsetRect(m_rect.left, m_rect.top);
}

int DPISlider::SetProgress(int value) {
  const int range = std::max(m_max - m_min, 0);
  // Example with minimum 1 and maximum 240: value 500 gives position 239, while value 0 gives −1
  // and is ignored, as is the current position.
  const int position = std::min(range, value - m_min);
  if (position < 0 || position == m_position) return m_position;
  m_position = position;
  RecomputeThumb();
  Redraw();
  return m_position;
}

void DPISlider::SetMinProgress(int minimum) {
  m_min = minimum;
  // The position is kept and only clamped into the new range, so the value it stands for shifts
  // with the minimum.
  m_position = std::clamp(m_position.load(), 0, std::max(m_max - m_min, 0));
  RecomputeThumb();
  Redraw();
}

void DPISlider::SetMaxProgress(int maximum) {
  m_max = maximum;
  m_position = std::clamp(m_position.load(), 0, std::max(m_max - m_min, 0));
  RecomputeThumb();
  Redraw();
}

int DPISlider::MoveThumbPos(CPoint pt) {
  const int range = m_max - m_min;
  const CRect track = Track();
  const int trackWidth = track.Width();
  if (range <= 0 || trackWidth <= 0) return m_position;
  const long long offset = pt.x - (m_rect.left + track.left);
  // Example at 100 % with range 239 and track width 756: an offset of 378 gives 239 × 378 / 756 =
  // 119 after truncation. Points left or right of the track clamp to 0 or the range.
  const int position = static_cast<int>(std::clamp<long long>(range * offset / trackWidth, 0, range));
  if (position != m_position) {
    m_position = position;
    RecomputeThumb();
    Redraw();
    // The owner gets the value (position plus minimum), and only when the position changed.
    SendMessageW(NOTIFY_SCROLL, static_cast<unsigned>(m_position + m_min), 0);
  }
  return m_position;
}

void DPISlider::StartDrag() {
  m_state = 2;
  m_dragging = true;
  m_lastDrag = plat::CurrentClock().Now();
  SetRunTimer(1);
}

int DPISlider::OnControlLButtonDown(unsigned, CPoint pt) {
  // A press on the thumb drags it from where it is. A press elsewhere first jumps the thumb to the
  // point, and a drag starts only if the moved thumb now lies under the point. That fails where
  // the thumb is clamped at a track end or the point is above or below it.
  if (m_thumbRect.PtInRect(pt)) {
    StartDrag();
    MoveThumbPos(pt);
  } else {
    MoveThumbPos(pt);
    if (m_thumbRect.PtInRect(pt)) StartDrag();
  }
  Redraw();
  return 1;
}

int DPISlider::OnControlMouseMove(unsigned, CPoint pt) {
  // During a drag every move counts, wherever the cursor is, and each move resets the poll clock
  // so the timer stays quiet while moves arrive.
  if (m_dragging) {
    MoveThumbPos(pt);
    m_lastDrag = plat::CurrentClock().Now();
    return 1;
  }
  const int state = m_thumbRect.PtInRect(pt) ? 1 : 0;
  if (state != m_state) {
    m_state = state;
    Redraw();
  }
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int DPISlider::OnControlLButtonUp(unsigned, CPoint pt) {
  const bool wasDragging = m_dragging;
  m_dragging = false;
  // The release ends any drag and stops the timer; the click notification goes out on every
  // release, dragged or not.
  SetRunTimer(0);
  m_state = m_thumbRect.PtInRect(pt) ? 1 : 0;
  if (wasDragging) Redraw();
  SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

int DPISlider::OnControlScroll(int, unsigned, CPoint) {
  return 1;
}

int DPISlider::OnControlTimer() {
  if (!m_dragging || m_manager == nullptr) return 0;
  const auto now = plat::CurrentClock().Now();
  if (now - m_lastDrag <= kDragFollow) return 0;
  plat::POINT cursor{};
  if (!plat::GetCursorPos(&cursor)) return 0;
  plat::HWND hwnd = m_manager->GetPaintWnd();
  // The cursor comes in screen coordinates and is mapped into the paint window, the coordinates
  // MoveThumbPos expects.
  if (hwnd != nullptr) plat::ScreenToClient(hwnd, &cursor);
  m_lastDrag = now;
  MoveThumbPos(CPoint(cursor.x, cursor.y));
  return 1;
}

void DPISlider::DrawControl(HDC& hdc, CRect) {
  const int width = m_rect.Width(), height = m_rect.Height();
  if (width <= 0 || height <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    const float s = m_scaleValue;
    {
      gfx::Graphics g(mem);
      if (m_bkgImage)
        MRender::DrawImageFrame(g, m_bkgImage.get(), CRect(0, 0, width, height), 0, 0, m_bkgWidth, m_bkgHeight, 10);
      // The scale and its labels are measured at 100 %, drawn at the window's scale.
      g.ScaleTransform(DrawScale(), DrawScale());
      gfx::Pen pen(gfx::Color(0xFFFFFFFFu), 1.0f);
      const int ticks = static_cast<int>(43 * s);
      const auto x0 = static_cast<gfx::REAL>(80 * s), y0 = static_cast<gfx::REAL>(30 * s),
                 y1 = static_cast<gfx::REAL>(45 * s);
      for (int i = 0; i < ticks; ++i) g.DrawLine(&pen, x0 + static_cast<gfx::REAL>(18 * i), y0, x0 + 18.0f * i, y1);
    }
    const CString low = L"50";
    const CString high = plat::FormatW(L"%d", m_max * 50);
    if (m_gdiText) {
      const float d = DrawScale();
      auto at = [d](float v) { return static_cast<int>(std::lround(v * d)); };
      CRect lowRect(at(10), at(static_cast<int>(13 * s)), at(10 + static_cast<int>(30 * s)), at(static_cast<int>(33 * s)));
      CRect highRect(at(static_cast<int>(950 * s)), at(static_cast<int>(13 * s)),
                     at(static_cast<int>(950 * s + 55 * s)), at(static_cast<int>(33 * s)));
      const unsigned format = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_CENTER | gfx::DT_NOPREFIX;
      MRender::DrawTextW(mem, lowRect, low.c_str(), 0xFFFFFF, GetGDIFont(), format);
      MRender::DrawTextW(mem, highRect, high.c_str(), 0xFFFFFF, GetGDIFont(), format);
    } else {
      gfx::Graphics g(mem);
      g.ScaleTransform(DrawScale(), DrawScale());
      g.SetTextRenderingHint(m_textHint);
      gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
      format.SetAlignment(gfx::StringAlignmentCenter);
      format.SetLineAlignment(gfx::StringAlignmentCenter);
      const gfx::Font font(m_fontName.c_str(), static_cast<gfx::REAL>(m_fontSize), m_fontStyle, gfx::UnitPixel);
      gfx::SolidBrush brush(m_textColor);
      g.DrawString(low.c_str(), -1, &font, gfx::RectF(10, 30, 50, 20), &format, &brush);
      g.DrawString(high.c_str(), -1, &font, gfx::RectF(850 * s, 30, 55, 20), &format, &brush);
    }
    if (m_thumbImage != nullptr) {
      gfx::Graphics g(mem);
      CRect thumb = m_thumbRect;
      thumb.OffsetRect(-m_rect.left, -m_rect.top);
      // The state picks the frame, capped at the last one: with two frames the dragging state 2
      // draws frame 1, and frames lie side by side one thumb width apart.
      const int frame = std::min(m_state, std::max(m_frameCount - 1, 0));
      g.DrawImage(m_thumbImage, gfx::Rect(thumb.left, thumb.top, thumb.Width(), thumb.Height()), frame * m_thumbWidth,
                  0, m_thumbWidth, m_thumbHeight, gfx::UnitPixel);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
