/*
 * Implements the behaviour shared by all controls: the owned tree of areas and children, the
 * memory surfaces that cache a control's look, and the routing of mouse, wheel, key and tick
 * events down that tree. Every routing entry first lets a container translate the point
 * (OnMousePointChange), then offers the event to the active child (the one that took the last
 * press or hover), then to the control's own OnControl* hook, then to the children in turn.
 * m_activeChild and m_pressedInside are the state carried between events: a press sets them, and
 * later moves, releases and double clicks follow them. Redraws go up through the parent's
 * OnControlUpdate, and focus and tooltips go through the PaintManager.
 */
#include "tessel/core/MControl.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

// Every flag is stored as 0 or 1, so the later comparisons such as `visible == m_visible` in
// SetVisible work for any nonzero input. The manager stays null until SetManager.
MControl::MControl(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int response)
    : m_parent(parent),
      m_id(id),
      m_rect(rect),
      m_visible(visible ? 1 : 0),
      m_enabled(enabled ? 1 : 0),
      m_response(response ? 1 : 0) {}

MControl::~MControl() {
  // Children and areas are deleted first, so each one reports its own deletion to the manager
  // while this control still exists; only then does this control report itself.
  RemoveAllControl();
  ReleaseSurface(m_memDC, m_memBitmap);
  ReleaseSurface(m_animateDC, m_animateBitmap);
  if (m_manager != nullptr) m_manager->OnControlDeleted(this);
}

void MControl::ReleaseSurface(HDC& dc, HBITMAP& bitmap) {
  // The DC goes before the bitmap, so the bitmap is no longer selected into a live DC when it is
  // deleted. Both handles are nulled, which makes a second call harmless.
  if (dc != nullptr) gfx::DeleteDC(dc);
  if (bitmap != nullptr) gfx::DeleteObject(bitmap);
  dc = nullptr;
  bitmap = nullptr;
}

const wchar_t* MControl::GetClassNameW() {
  return L"MControl";
}

void MControl::InitControl(PaintManager*) {}
int MControl::PtInRect(CPoint pt) {
  return m_visible && m_rect.PtInRect(pt) ? 1 : 0;
}

int MControl::DrawSubControls(HDC& hdc, CRect clip) {
  // The lock is held for the whole draw; since it is recursive, code running in a child's Draw on
  // the same thread may still call GetControls or ChildAt on this control.
  std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
  for (MControl* child : m_children) {
    if (child->IsVisible()) child->Draw(hdc, clip);
  }
  return 1;
}

int MControl::IsDraw(CPoint) {
  return 0;
}

void MControl::SetUpdate(int update, COLORREF background) {
  m_update = update;
  std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
  for (MControl* child : m_children) {
    // Only children whose rect overlaps this control are marked; a child lying wholly outside
    // keeps its cache flag.
    if (child->GetRect().Intersects(m_rect)) child->SetUpdate(update, background);
  }
}

int MControl::SetControlFocus(int focus) {
  m_focused = focus ? 1 : 0;
  // Gaining the focus touches no child; losing it recurses only into children that are themselves
  // focused.
  if (!focus) {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    for (MControl* child : m_children) {
      if (child->IsFocused()) child->SetControlFocus(0);
    }
  }
  return 0;
}

void MControl::InitUI(CRect) {}
int MControl::OnMousePointChange(CPoint&) {
  return 0;
}
int MControl::OnCheckMouseResponse(unsigned, CPoint) {
  return 1;
}
long MControl::OnWindowMessage(unsigned, unsigned, long) {
  return 0;
}
long MControl::OnMessage(unsigned, unsigned, unsigned, long) {
  return 0;
}
void MControl::SetControlRect(CRect rect) {
  m_rect = rect;
}
void MControl::SetControlVisible(int visible) {
  m_visible = visible ? 1 : 0;
}
void MControl::SetControlWndVisible(int) {}
void MControl::SetControlEnabled(int enabled) {
  m_enabled = enabled ? 1 : 0;
}
int MControl::OnControlTimer() {
  return 0;
}
HBITMAP MControl::GetControlDropBitmap() {
  return nullptr;
}
int MControl::OnControlMouseMove(unsigned, CPoint) {
  return 0;
}

int MControl::OnControlSetCursor(unsigned, CPoint pt) {
  if (m_cursor == nullptr || !m_rect.PtInRect(pt)) return 0;
  plat::SetCursor(m_cursor);
  return 1;
}

int MControl::OnControlLButtonDown(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlLButtonUp(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlLButtonDblClk(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlScroll(int, unsigned, CPoint) {
  return 0;
}
int MControl::OnControlRButtonDown(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlRButtonUp(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlRButtonDblClk(unsigned, CPoint) {
  return 0;
}

int MControl::OnControlKeyDown(unsigned vk, unsigned, unsigned modifiers) {
  // A hot key of 0 means none, so vk 0 never matches.
  return m_hotKey != 0 && vk == m_hotKey && modifiers == m_hotKeyModifiers ? 1 : 0;
}

void MControl::OnPositionChange() {}

void MControl::InvalidateRect(const plat::RECT*, int erase) {
  // The whole m_rect is always invalidated, whatever rect is passed.
  if (m_manager != nullptr) m_manager->InvalidateRect(m_rect, erase);
}

std::vector<MControl*> MControl::GetControls() {
  std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
  // A copy is returned, so the caller can iterate without the lock while the list changes.
  return m_children;
}

std::vector<MControl*> MControl::GetAreas() {
  std::lock_guard<std::recursive_mutex> guard(m_areasLock);
  return m_areas;
}

MControl* MControl::ChildAt(std::size_t index) {
  std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
  // The lock is held for one lookup only. The routing loops below walk the list by index through
  // this, so they never hold the lock while a child's handler runs, and an index past the end ends
  // the loop with null.
  return index < m_children.size() ? m_children[index] : nullptr;
}

MControl* MControl::AreaAt(std::size_t index) {
  std::lock_guard<std::recursive_mutex> guard(m_areasLock);
  return index < m_areas.size() ? m_areas[index] : nullptr;
}

void MControl::SetManager(PaintManager* manager) {
  m_manager = manager;
  InitControl(manager);
}

float MControl::DrawScale() const {
  return m_manager != nullptr ? m_manager->GetScale() : 1.0f;
}

int MControl::ScaledTextSize(int pixels) const {
  const float scale = DrawScale();
  // Scale 1.0 returns the input unchanged; otherwise the product is rounded, e.g. 18 px at 1.5
  // gives 27.
  return scale == 1.0f ? pixels : static_cast<int>(std::lround(static_cast<float>(pixels) * scale));
}

gfx::Image* MControl::LoadScaledImage(const CString& path, int frameCount) const {
  if (m_manager == nullptr) return MRender::LoadImageFromFile(path);
  // The caller owns the returned image; release hands over ownership from the unique_ptr.
  return m_manager->OpenScaledImage(path, frameCount).release();
}

void MControl::SetRect(CRect rect) {
  CRect area;
  // The union is taken before m_rect changes, so the vacated spot is repainted too: moving
  // (0,0,10,10) to (20,0,30,10) redraws (0,0,30,10).
  area.UnionRect(m_rect, rect);
  SetControlRect(rect);
  if (m_visible && m_parent != nullptr) m_parent->OnControlUpdate(area, 1, this);
}

void MControl::SetRect(int x, int y, int width, int height) {
  SetRect(CRect(x, y, x + width, y + height));
}

void MControl::SetVisible(int visible) {
  SetVisible(visible, 1);
}

void MControl::SetVisible(int visible, int redraw) {
  visible = visible ? 1 : 0;
  if (visible == m_visible) return;
  // SetControlVisible runs before the cache release, so an override sees the new flag first.
  SetControlVisible(visible);
  if (!visible) {
    ReleaseDrawingCaches();
    // Images only the hidden controls drew can go too, once the window has been painted without
    // them.
    if (m_manager != nullptr) m_manager->RequestImageSweep();
  }
  if (redraw && m_parent != nullptr) m_parent->OnControlUpdate(m_rect, 1, this);
}

void MControl::ReleaseDrawingCaches() {
  ReleaseSurface(m_memDC, m_memBitmap);
  m_memWidth = m_memHeight = 0;
  // A zero update flag marks the cache stale, so the next DrawControl rebuilds it. The animation
  // surface is left untouched here.
  m_update = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    for (MControl* area : m_areas) area->ReleaseDrawingCaches();
  }
  std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
  for (MControl* child : m_children) child->ReleaseDrawingCaches();
}

int MControl::IsParentVisible() {
  if (m_parent == nullptr) return 0;
  const wchar_t* name = m_parent->GetClassNameW();
  // The dialog is recognised by its class name string, not by its type.
  if (name != nullptr && std::wcscmp(name, L"MDialog") == 0) return 1;
  auto* control = dynamic_cast<MControl*>(m_parent);
  // A window of another kind (a menu, a popup) holds its controls as the dialog does.
  if (control == nullptr) return 1;
  return control->IsVisible() && control->IsParentVisible() ? 1 : 0;
}

void MControl::SetEnabled(int enabled) {
  enabled = enabled ? 1 : 0;
  if (enabled == m_enabled) return;
  SetControlEnabled(enabled);
  // A disabled or enabled control is redrawn only while it is visible.
  if (m_visible && m_parent != nullptr) m_parent->OnControlUpdate(m_rect, 1, this);
}

int MControl::IsFocusControl() const {
  return m_manager != nullptr && m_manager->GetFocusControl() == this ? 1 : 0;
}

void MControl::SetTooltip(const CString& text, CRect area) {
  if (m_manager == nullptr) return;
  m_manager->SetTooltip(text.c_str(), area);
  m_manager->SetTooltipCtrlID(static_cast<int>(m_id));
}

void MControl::ClearTooltip() {
  if (m_manager != nullptr) m_manager->ClearTooltip();
}

long MControl::SetCursorEx(const wchar_t* name) {
  if (name == nullptr) return 0;
  static const struct {
    const wchar_t* name;
    const wchar_t* idc;
  } kCursors[] = {{L"arrow", plat::IDC_ARROW},   {L"wait", plat::IDC_WAIT},     {L"cross", plat::IDC_CROSS},
                  {L"sizewe", plat::IDC_SIZEWE}, {L"sizens", plat::IDC_SIZENS}, {L"hand", plat::IDC_HAND},
                  {L"help", plat::IDC_HELP}};
  for (const auto& c : kCursors) {
    if (std::wcscmp(name, c.name) == 0) {
      // The cursor is only stored here; OnControlSetCursor shows it when the mouse moves over the
      // rect. A matched name stops the search at its first hit.
      m_cursor = plat::LoadCursorW(nullptr, c.idc);
      break;
    }
  }
  return 0;
}

long MControl::SendMessageW(unsigned code, unsigned wParam, long lParam) {
  // The message goes to the parent tagged with this control's id; with no parent it is dropped and
  // 0 is returned.
  return m_parent != nullptr ? m_parent->OnBaseMessage(m_id, code, wParam, lParam) : 0;
}

MControl* MControl::GetControl(unsigned id) {
  // Child i is checked before its own subtree, and all children come before any area, so the first
  // match in that order wins when ids repeat.
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (child->GetControlID() == id) return child;
    if (MControl* found = child->GetControl(id)) return found;
  }
  for (std::size_t i = 0;; ++i) {
    MControl* area = AreaAt(i);
    if (area == nullptr) break;
    if (area->GetControlID() == id) return area;
    if (MControl* found = area->GetControl(id)) return found;
  }
  return nullptr;
}

void MControl::ForgetChild(MControl* control) {
  if (m_activeChild == control) m_activeChild = nullptr;
}

int MControl::RemoveControl(MControl* control) {
  if (control == nullptr) return 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    auto it = std::find(m_children.begin(), m_children.end(), control);
    // A control not in the foreground list (an area, or one held by another parent) is neither
    // removed nor deleted.
    if (it == m_children.end()) return 0;
    m_children.erase(it);
  }
  // The window's focus is cleared before the delete, so the manager never keeps a pointer to the
  // deleted control.
  if (m_manager != nullptr && m_manager->GetFocusControl() == control) {
    control->SetControlFocus(0);
    m_manager->SetFocusControl(nullptr);
  }
  ForgetChild(control);
  delete control;
  return 0;
}

void MControl::RemoveAllControl() {
  // Both lists are swapped out under their locks and emptied before any delete, so destructors
  // that reach back into this control find empty lists and a null active child.
  std::vector<MControl*> areas, children;
  {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    areas.swap(m_areas);
  }
  {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    children.swap(m_children);
  }
  m_activeChild = nullptr;
  for (MControl* c : areas) delete c;
  for (MControl* c : children) delete c;
}

void MControl::AddChild(MControl* control, int kind) {
  if (control == nullptr) return;
  control->SetParent(this);
  // The manager passes down only to a child that has none yet; SetManager then runs the child's
  // InitControl.
  if (m_manager != nullptr && control->GetManager() == nullptr) control->SetManager(m_manager);
  // Any nonzero kind appends to the foreground list.
  if (kind == 0) {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    m_areas.push_back(control);
  } else {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    m_children.push_back(control);
  }
}

void MControl::UpdateControl(int markOverlaps, int force) {
  if ((m_visible || force) && m_parent != nullptr) m_parent->OnControlUpdate(m_rect, markOverlaps, this);
}

void MControl::UpdateControl(CRect rect, int markOverlaps, int force) {
  if ((m_visible || force) && m_parent != nullptr) m_parent->OnControlUpdate(rect, markOverlaps, this);
}

void MControl::UpdateAControl(int stopAnimation, int force) {
  if (!(m_visible || force)) return;
  // The redraw goes with markOverlaps 0, and the animating flag is set unless stopAnimation is
  // given.
  m_animating = stopAnimation ? 0 : 1;
  if (m_parent != nullptr) m_parent->OnControlUpdate(m_rect, 0, this);
}

void MControl::UpdateMemDC(HDC& hdc, int width, int height) {
  m_update = 1;
  // The surface is reused only when it exists and has the same size. The cache counts as fresh
  // even if no surface could be made.
  if (width == m_memWidth && height == m_memHeight && m_memDC != nullptr) return;
  ReleaseSurface(m_memDC, m_memBitmap);
  m_memWidth = width;
  m_memHeight = height;
  // A zero or negative size records the size but leaves no surface, so callers must check GetMemDC
  // for null.
  if (width <= 0 || height <= 0) return;
  m_memDC = gfx::CreateCompatibleDC(hdc);
  m_memBitmap = gfx::CreateCompatibleBitmap(hdc, width, height);
  gfx::SelectObject(m_memDC, m_memBitmap);
}

void MControl::UpdateAnimateDC(HDC& hdc, int width, int height) {
  m_animating = 1;
  // Unlike UpdateMemDC, the animation surface is recreated even when the size is unchanged.
  ReleaseSurface(m_animateDC, m_animateBitmap);
  m_animateWidth = width;
  m_animateHeight = height;
  if (width <= 0 || height <= 0) return;
  m_animateDC = gfx::CreateCompatibleDC(hdc);
  m_animateBitmap = gfx::CreateCompatibleBitmap(hdc, width, height);
  gfx::SelectObject(m_animateDC, m_animateBitmap);
}

void MControl::PrepareMemDC(HDC& hdc, int slots) {
  const int w = m_rect.Width(), h = m_rect.Height();
  // For a 40 × 20 rect and 4 slots the surface is 160 × 20, and the window pixels under the
  // control are copied to x = 0, 40, 80 and 120. A slot count below 1 counts as 1.
  slots = std::max(slots, 1);
  UpdateMemDC(hdc, w * slots, h);
  if (m_memDC == nullptr) return;
  for (int i = 0; i < slots; ++i) gfx::BitBlt(m_memDC, i * w, 0, w, h, hdc, m_rect.left, m_rect.top, gfx::SRCCOPY);
}

void MControl::BlitSlot(HDC& hdc, int slot) {
  if (m_memDC == nullptr) return;
  const int w = m_rect.Width(), h = m_rect.Height();
  // Slot n is read from x = n × width of the memory surface, matching the layout PrepareMemDC
  // makes.
  gfx::BitBlt(hdc, m_rect.left, m_rect.top, w, h, m_memDC, slot * w, 0, gfx::SRCCOPY);
}

void MControl::SetRunTimer(int run) {
  m_runTimer = run;
  // Clearing the run flag does not call the manager.
  if (run && m_manager != nullptr) m_manager->WakeTick();
}

void MControl::AddMTimer() {
  if (m_manager != nullptr) m_manager->AddMTimer(this);
}

void MControl::Draw(HDC& hdc, CRect clip) {
  // Areas are filtered by this control's rect; children are passed the clip and test it in their
  // own Draw.
  if (!m_visible || !m_rect.Intersects(clip)) return;
  {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    for (MControl* area : m_areas) {
      if (area->GetRect().Intersects(m_rect)) area->Draw(hdc, clip);
    }
  }
  DrawControl(hdc, clip);
  DrawSubControls(hdc, clip);
}

CPoint MControl::PointFor(const MControl* child, CPoint windowPt, CPoint contentPt) {
  const unsigned id = child->GetControlID();
  // Only these two ids get the untranslated window point.
  return id == 1 || id == 2 ? windowPt : contentPt;
}

int MControl::OnMouseMove(unsigned flags, CPoint pt) {
  if (!m_visible || !m_response) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  // This is captured before the active child is cleared, so the move that leaves a child still
  // returns 1.
  const bool hadActive = m_activeChild != nullptr;
  if (m_activeChild != nullptr) {
    const CPoint cp = PointFor(m_activeChild, pt, inner);
    // The active child keeps the move while the point is inside it and it accepts the mouse there;
    // the other children are not asked.
    if (m_activeChild->PtInRect(cp) && m_activeChild->OnCheckMouseResponse(flags, cp)) {
      return m_activeChild->OnMouseMove(flags, cp);
    }
    // The child that holds the press keeps the mouse while the button is down.
    if (m_pressedInside) return m_activeChild->OnMouseMove(flags, cp);
  }
  m_activeChild = nullptr;
  // The tooltip is set only when the manager's tooltip belongs to another control, so repeated
  // moves inside the rect do not reset it.
  if (!m_tooltip.empty() && m_rect.PtInRect(pt) && OnCheckMouseResponse(flags, pt) && m_manager != nullptr &&
      m_manager->GetTooltipCtrlID() != static_cast<int>(m_id)) {
    m_manager->SetTooltip(m_tooltip.c_str(), m_rect);
    m_manager->SetTooltipCtrlID(static_cast<int>(m_id));
  }
  OnControlSetCursor(flags, pt);
  const int own = OnControlMouseMove(flags, pt);
  // The leave state is updated before the pressed check, so it keeps tracking even while the
  // button is down.
  if (m_trackLeave) m_outside = m_rect.PtInRect(pt) ? 0 : 1;
  // While a press that began inside this control is held and no child holds it, the children get
  // no moves.
  if (m_pressedInside) return own;
  int childResult = 0;
  MControl* newActive = nullptr;
  // Every child gets the move, not just the one under the point, so children the mouse has left
  // can react.
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    const CPoint cp = PointFor(child, pt, inner);
    const int r = child->OnMouseMove(flags, cp);
    if (r != 0) childResult = r;
    // Later children replace earlier ones, so the last one in list order (drawn on top) becomes
    // active.
    if (r != 0 && child->PtInRect(cp)) newActive = child;
  }
  m_activeChild = newActive;
  if (m_activeChild != nullptr || hadActive) return 1;
  return childResult != 0 ? childResult : own;
}

void MControl::FocusThis() {
  // When the manager already holds this control but the flag is unset, the else branch sets the
  // flag. With no manager the flag is set directly.
  if (m_manager != nullptr && m_manager->GetFocusControl() != this) {
    // The previous focus control loses the focus and this one gets it.
    m_manager->SetFocusControl(this);
  } else if (!m_focused) {
    SetControlFocus(1);
  }
}

int MControl::RouteButtonDown(unsigned flags, CPoint pt, bool right) {
  if (!m_visible || !m_response) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  // This is recorded even when a child takes the press; the following up or double click clears
  // it.
  m_pressedInside = m_rect.PtInRect(pt) ? 1 : 0;
  MControl* target = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(m_childrenLock);
    // The search runs backwards, so the top-most child under the point that is visible, enabled
    // and responsive gets the press.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
      MControl* child = *it;
      const CPoint cp = PointFor(child, pt, inner);
      if (child->PtInRect(cp) && child->IsVisible() && child->IsEnabled() && child->GetRresponse()) {
        target = child;
        break;
      }
    }
  }
  // With no child under the point, the current active child still gets the press even if the point
  // is outside it.
  if (target == nullptr) target = m_activeChild;
  if (target != nullptr) {
    m_activeChild = target;
    const CPoint cp = PointFor(target, pt, inner);
    return right ? target->OnRButtonDown(flags, cp) : target->OnLButtonDown(flags, cp);
  }
  // This control takes the focus only when no child took the press.
  FocusThis();
  return right ? OnControlRButtonDown(flags, pt) : OnControlLButtonDown(flags, pt);
}

int MControl::OnLButtonDown(unsigned flags, CPoint pt) {
  return RouteButtonDown(flags, pt, false);
}
int MControl::OnRButtonDown(unsigned flags, CPoint pt) {
  return RouteButtonDown(flags, pt, true);
}

int MControl::OnLButtonUp(unsigned flags, CPoint pt) {
  if (!m_visible || !m_response) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  // The release goes to the active child wherever the point is, ending a press that was dragged
  // outside.
  m_pressedInside = 0;
  if (m_activeChild != nullptr) return m_activeChild->OnLButtonUp(flags, PointFor(m_activeChild, pt, inner));
  return OnControlLButtonUp(flags, pt);
}

int MControl::OnRButtonUp(unsigned flags, CPoint pt) {
  if (!m_visible || !m_response) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  m_pressedInside = 0;
  if (m_activeChild != nullptr) return m_activeChild->OnRButtonUp(flags, PointFor(m_activeChild, pt, inner));
  return OnControlRButtonUp(flags, pt);
}

int MControl::OnLButtonDblClk(unsigned flags, CPoint pt) {
  if (!m_visible || !m_response) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  m_pressedInside = 0;
  if (m_activeChild != nullptr) {
    MControl* child = m_activeChild;
    const CPoint cp = PointFor(child, pt, inner);
    int r = child->OnLButtonDblClk(flags, cp);
    // A child with double clicks off (GetDblClk 0) whose double-click hook returned 0 is given the
    // click as a second button down.
    if (r == 0 && child->GetDblClk() == 0) r = child->OnLButtonDown(flags, cp);
    return r;
  }
  // With double clicks off, this control treats the second click as a plain press.
  if (m_dblClk == 0) return OnControlLButtonDown(flags, pt);
  if (m_notifyDblClk && m_rect.PtInRect(pt)) {
    CPoint at = pt;
    // The notification carries the address of a local copy, which is valid only for the duration
    // of SendMessageW.
    SendMessageW(NOTIFY_DBLCLK, flags, reinterpret_cast<long>(&at));
  }
  return OnControlLButtonDblClk(flags, pt);
}

int MControl::OnRButtonDblClk(unsigned flags, CPoint pt) {
  if (!m_visible || !m_response) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  m_pressedInside = 0;
  if (m_activeChild != nullptr) {
    MControl* child = m_activeChild;
    const CPoint cp = PointFor(child, pt, inner);
    int r = child->OnRButtonDblClk(flags, cp);
    if (r == 0 && child->GetDblClk() == 0) r = child->OnRButtonDown(flags, cp);
    return r;
  }
  return m_dblClk == 0 ? OnControlRButtonDown(flags, pt) : OnControlRButtonDblClk(flags, pt);
}

int MControl::OnScroll(int bar, unsigned down, CPoint pt) {
  // Unlike the other routes, a disabled control also refuses the wheel.
  if (!m_visible || !m_response || !m_enabled) return 0;
  CPoint inner = pt;
  OnMousePointChange(inner);
  if (m_activeChild != nullptr) {
    const CPoint cp = PointFor(m_activeChild, pt, inner);
    if (m_activeChild->PtInRect(cp) && m_activeChild->OnCheckMouseResponse(0, cp)) {
      return m_activeChild->OnScroll(bar, down, cp);
    }
  }
  if (!m_rect.PtInRect(pt)) return 0;
  // The control's own handler gets the wheel before its children, the reverse of mouse moves. The
  // first child under the point, in list order, that handles it ends the search.
  if (int r = OnControlScroll(bar, down, pt)) return r;
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    const CPoint cp = PointFor(child, pt, inner);
    if (!child->PtInRect(cp)) continue;
    if (int r = child->OnScroll(bar, down, cp)) return r;
  }
  return 0;
}

int MControl::OnKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  if (!m_visible || !m_response) return 0;
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    // The first focused child gets the key alone, and its result is returned even when it is 0.
    if (child->IsFocused()) return child->OnKeyDown(vk, repeat, modifiers);
  }
  if (m_activeChild != nullptr && m_activeChild->OnKeyDown(vk, repeat, modifiers)) return 1;
  auto handled = [&] {
    // Keys handled by this control or a child are reported here; a key the active child handles is
    // not reported at this level.
    if (m_notifyKeys) SendMessageW(NOTIFY_KEY, vk, static_cast<long>(modifiers));
    return 1;
  };
  if (OnControlKeyDown(vk, repeat, modifiers)) return handled();
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (child->OnKeyDown(vk, repeat, modifiers)) return handled();
  }
  // An unhandled key is reported too, yet still returns 0 so the parent can go on looking.
  if (m_notifyKeys) SendMessageW(NOTIFY_KEY, vk, static_cast<long>(modifiers));
  return 0;
}

int MControl::OnKeyUp(unsigned, unsigned, unsigned) {
  return 0;
}

int MControl::OnTimer() {
  // The control's own tick always runs; the run and visible flags are checked by the parent, one
  // level up. Every qualifying child is ticked, even after one has returned 1.
  int result = OnControlTimer();
  for (std::size_t i = 0;; ++i) {
    MControl* child = ChildAt(i);
    if (child == nullptr) break;
    if (child->IsRunTimer() && child->IsVisible() && child->OnTimer()) result = 1;
  }
  return result ? 1 : 0;
}

int MControl::PositionItem2Value(const POSITION_ITEM& item, int low, int high) {
  switch (item.type) {
    case 0:
      // With low 100 and high 300: type 0, value 10 gives 110, or 290 with fromEnd. Type 1
      // measures from the centre 200, giving 210, or 190 with fromEnd.
      return item.fromEnd ? static_cast<int>(high - item.value) : static_cast<int>(low + item.value);
    case 1: {
      const int centre = low + (high - low) / 2;
      return item.fromEnd ? static_cast<int>(centre - item.value) : static_cast<int>(centre + item.value);
    }
    case 2:
      // The product is a float truncated to int. Value 50 gives 100 + 200 × 50 / 100 = 200, and
      // value 150 would give 400, which is capped at high, so 300.
      return std::min(high, static_cast<int>(low + (high - low) * item.value / 100));
    default:
      // Any other type yields 0 whatever the range.
      return 0;
  }
}

}  // namespace Tessel
