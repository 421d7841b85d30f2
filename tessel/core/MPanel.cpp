/*
 * Implements the scrolling container. The constructor adds the two scroll bars as the first
 * children. Content is made by the container factory and kept in the area list or the child list,
 * each guarded by its own recursive mutex. SetControlRect derives the virtual size from the
 * content and lays out the bars. GetScrollOffset turns bar positions into a pixel offset that both
 * mouse points (OnMousePointChange) and redraw rectangles (OnControlUpdate) use. Scroll
 * notifications from the bars mark the panel stale and redraw it before the notification goes on
 * to OnMessage and the parent.
 */
#include "tessel/core/MPanel.h"

#include <algorithm>

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

// The bars start with placeholder rects; the SetControlRect call at the end gives them their real
// place. Because they are added first, ChildAt(0) and ChildAt(1) are the bars.
MPanel::MPanel(MObject* parent, unsigned id, CRect rect, int visible) : MControlFont(parent, id, rect, L"", visible) {
  m_dblClk = 1;
  m_scrollV = new CScrollVertical(this, kVerticalBarId, CRect(-5, 0, 0, 0));
  m_scrollH = new CScrollHorizontal(this, kHorizontalBarId, CRect(0, -5, 0, 0));
  AddChild(m_scrollV);
  AddChild(m_scrollH);
  SetControlRect(rect);
}

MControl* MPanel::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                             int enabled) {
  return CreateControl(0, this, className, id, rect, title, visible, enabled);
}

MControl* MPanel::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                                int enabled) {
  return CreateControl(1, this, className, id, rect, title, visible, enabled);
}

// Kind 0 goes to the area list; any other kind goes to the child list. A null parent falls back to
// the panel. If the panel has no manager yet, InitControl attaches the control later.
MControl* MPanel::CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                                const wchar_t* title, int visible, int enabled) {
  MControl* control = ControlFactory::Create(ControlFactory::kContainer, className, parent != nullptr ? parent : this,
                                             id, rect, title, visible, enabled);
  if (control == nullptr) return nullptr;
  control->SetRresponse(1);
  if (m_manager != nullptr) control->SetManager(m_manager);
  if (kind == 0) {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    m_areas.push_back(control);
  } else {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    m_children.push_back(control);
  }
  return control;
}

// Key-ups are not taken.
int MPanel::OnControlKeyUp(unsigned, unsigned, unsigned) {
  return 0;
}

// After the redraw, the scroll notification still travels on like any other.
long MPanel::OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  if (code == NOTIFY_SCROLL && (id == kVerticalBarId || id == kHorizontalBarId)) {
    // The content moved under the bars.
    SetUpdate(0, 0);
    UpdateControl(1);
  }
  if (long taken = OnMessage(id, code, wParam, lParam)) return taken;
  return m_parent != nullptr ? m_parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

// With m_checkOverlap set by InitControl, the children listed after the control are drawn above
// it. Those that are visible and overlap rect are marked stale and merged into the area. The area
// is then shifted by the scroll offset and merged with the panel rect, so the parent always
// repaints at least the whole panel. It is passed up with markOverlaps 0 and the panel as the
// control.
long MPanel::OnControlUpdate(CRect rect, int markOverlaps, MControl* control) {
  if (control == nullptr) return 0;
  CRect area = rect;
  if (markOverlaps) control->SetUpdate(0, 0);
  if (m_checkOverlap) {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    auto it = std::find(m_children.begin(), m_children.end(), control);
    if (it != m_children.end()) {
      for (++it; it != m_children.end(); ++it) {
        MControl* later = *it;
        if (!later->IsVisible() || !later->GetRect().Intersects(rect)) continue;
        later->SetUpdate(0, 0);
        area.UnionRect(area, later->GetRect());
      }
    }
  }
  const CPoint offset = GetScrollOffset();
  area.OffsetRect(-offset.x, -offset.y);
  area.UnionRect(area, m_rect);
  if (m_parent != nullptr) m_parent->OnControlUpdate(area, 0, this);
  return 0;
}

// Children and areas that already have a manager keep it. Each loop stops at the first null that
// ChildAt or AreaAt returns.
void MPanel::InitControl(PaintManager* manager) {
  m_checkOverlap = 1;
  if (m_scrollV != nullptr) m_scrollV->SetManager(manager);
  if (m_scrollH != nullptr) m_scrollH->SetManager(manager);
  // Controls created in the panel before it was attached join the window now.
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (child != m_scrollV && child != m_scrollH && child->GetManager() == nullptr) child->SetManager(manager);
  }
  for (std::size_t i = 0;; ++i) {
    MControl* area = AreaAt(i);
    if (area == nullptr) break;
    if (area->GetManager() == nullptr) area->SetManager(manager);
  }
}

void MPanel::DrawControl(HDC&, CRect) {}

// The virtual size comes from the last content child in the list, not from the largest one: with
// the panel top at 100 and the last child's bottom at 400, the height is 300, even if an earlier
// child reaches 500.
void MPanel::SetControlRect(CRect rect) {
  m_rect = rect;
  bool sawContent = false;
  int height = m_virtualHeight, width = m_virtualWidth;
  {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    for (MControl* child : m_children) {
      if (child == m_scrollV || child == m_scrollH) continue;
      // The last content child in the list decides.
      const CRect r = child->GetRect();
      height = r.bottom - m_rect.top;
      width = r.right - m_rect.left;
      sawContent = true;
    }
  }
  // A panel without content controls keeps the virtual size it was given (lists draw their
  // rows themselves and set it).
  if (sawContent) {
    m_virtualHeight = height;
    m_virtualWidth = width;
  }
  LayoutScrollBars();
}

// The vertical bar takes the rightmost m_scrollThickness pixels and the horizontal bar the bottom
// ones. Each bar's range is set to the virtual size, and its position returns to 0 when its reset
// flag is set. A bar is shown only when the content is larger than the panel: 300 virtual against
// a panel 200 tall shows the vertical bar. A bar is redrawn only when its rect changed.
void MPanel::LayoutScrollBars() {
  if (m_scrollV == nullptr || m_scrollH == nullptr) return;
  CRect v = m_rect;
  v.left = v.right - m_scrollThickness;
  CRect h = m_rect;
  h.top = h.bottom - m_scrollThickness;
  struct Bar {
    MScroll* bar;
    CRect rect;
    int virtualSize;
    int panelSize;
  } bars[] = {{m_scrollV, v, m_virtualHeight, m_rect.Height()}, {m_scrollH, h, m_virtualWidth, m_rect.Width()}};
  for (const Bar& b : bars) {
    const bool moved = !(b.bar->GetRect() == b.rect);
    b.bar->SetControlRect(b.rect);
    b.bar->SetRange(b.virtualSize);
    if (b.bar->GetResetFlag()) b.bar->SetPosition(0);
    b.bar->SetControlVisible(b.virtualSize > b.panelSize ? 1 : 0);
    if (moved) b.bar->UpdateControl(1);
  }
}

void MPanel::SetVirtualHeight(int height) {
  m_virtualHeight = height;
  LayoutScrollBars();
}

void MPanel::SetVirtualWidth(int width) {
  m_virtualWidth = width;
  LayoutScrollBars();
}

// offset = (virtual - panel) * position / range, multiplied in 64 bits. LayoutScrollBars makes the
// range the virtual size, so with virtual 600, panel 200 and position 300, the offset is 400 * 300
// / 600 = 200. The offset is 0 when scrolling is off, when the content fits, or when the range is
// 0.
CPoint MPanel::GetScrollOffset() const {
  CPoint offset;
  if (!m_enableScroll || m_scrollV == nullptr || m_scrollH == nullptr) return offset;
  const int vRange = m_scrollV->GetRange(), hRange = m_scrollH->GetRange();
  if (m_virtualHeight > m_rect.Height() && vRange > 0) {
    offset.y =
        static_cast<int>(static_cast<long long>(m_virtualHeight - m_rect.Height()) * m_scrollV->GetPosition() / vRange);
  }
  if (m_virtualWidth > m_rect.Width() && hRange > 0) {
    offset.x =
        static_cast<int>(static_cast<long long>(m_virtualWidth - m_rect.Width()) * m_scrollH->GetPosition() / hRange);
  }
  return offset;
}

// Returns 1 only when the point was moved.
int MPanel::OnMousePointChange(CPoint& pt) {
  const CPoint offset = GetScrollOffset();
  if (offset.x == 0 && offset.y == 0) return 0;
  pt.Offset(offset.x, offset.y);
  return 1;
}

// Only the vertical bar moves, by one step per call. An equal virtual height still passes the
// check. The redraw happens only when SetPosition reports a change, but the event is claimed (1)
// either way.
int MPanel::OnControlScroll(int, unsigned down, CPoint) {
  if (!m_enableScroll || m_virtualHeight < m_rect.Height() || m_scrollV == nullptr) return 0;
  const int step = m_scrollV->GetStep();
  if (m_scrollV->SetPosition(m_scrollV->GetPosition() + (down ? step : -step))) {
    SetUpdate(0, 0);
    UpdateControl(1);
    m_scrollV->UpdateControl(0);
  }
  return 1;
}

// Only direct children, the bars included, follow the panel's state; areas are left as they are.
void MPanel::SetControlEnabled(int enabled) {
  m_enabled = enabled ? 1 : 0;
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (child->IsEnabled() != m_enabled) child->SetEnabled(m_enabled);
  }
}

// Children are asked in list order, bars first, and the first non-zero result ends the search.
long MPanel::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (long r = child->OnWindowMessage(msg, wParam, lParam)) return r;
  }
  return 0;
}

// Depth-first: each child, then its subtree, before the next child. Areas are not searched, and
// ids 1 and 2 find the scroll bars first.
MControl* MPanel::GetControl(unsigned id) {
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (child->GetControlID() == id) return child;
    if (MControl* found = child->GetControl(id)) return found;
  }
  return nullptr;
}

}  // namespace Tessel
