// The base of every control: a rectangle in the window's client coordinates that draws itself,
// reacts to the mouse and keyboard and reports to its owner (parent).  Controls form a tree: a
// control owns its background children (areas, drawn before it) and its foreground children
// (drawn after it, later ones on top).  The window's PaintManager feeds the top level of the
// tree with input, ticks and paint requests; each level passes them on as described with the
// routing functions below.
//
// A control never paints on its own initiative: it asks its parent to redraw a rectangle
// (UpdateControl), which ends in an invalidation of the window; the paint then calls Draw.  A
// control that caches its appearance renders into its memory surface when the cache is stale
// (GetUpdate() == 0) and copies from it otherwise:
//
//   void MyButton::DrawControl(HDC& hdc, CRect clip) {
//     if (!GetUpdate()) {
//       PrepareMemDC(hdc, 4);            // fresh cache of 4 slots, background under the control copied in
//       for (int i = 0; i < 4; ++i) ...  // draw state i into slot i (x offset i * width)
//     }
//     BlitSlot(hdc, m_state);            // copy the current state's slot to the window
//   }
//
// Everything here runs on the window's thread.  The two child lists have their own locks
// (multimedia ticks walk the tree).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Image.h"
#include "platform/window/Cursor.h"
#include "tessel/core/CPoint.h"
#include "tessel/core/CRect.h"
#include "tessel/core/MObject.h"

namespace Tessel {

using gfx::HBITMAP;
using gfx::HDC;
using plat::COLORREF;
using plat::CString;
using plat::HCURSOR;

class PaintManager;

// A layout value: type 0 offset from the low end (or from the high end with fromEnd), type 1
// offset from the centre (minus with fromEnd), type 2 percentage of the span.
struct POSITION_ITEM {
  int type = 0;
  int fromEnd = 0;
  float value = 0;
};

class MControl : public MObject {
 public:
  MControl(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1, int response = 1);
  // Deletes the areas and children, releases the cached surfaces and tells the window that the
  // control is gone (its hover, focus, timers and tick registration end with it).
  ~MControl() override;
  MControl(const MControl&) = delete;
  MControl& operator=(const MControl&) = delete;

  const wchar_t* GetClassNameW() override;

  // ---- virtual operations added by MControl ----
  // Called once when the control is attached to a window (SetManager).
  virtual void InitControl(PaintManager* manager);
  // The point lies in rect and the control is visible.
  virtual int PtInRect(CPoint pt);
  virtual void DrawControl(HDC& hdc, CRect clip) = 0;
  // Draws every visible child in list order; returns 1.
  virtual int DrawSubControls(HDC& hdc, CRect clip);
  virtual int IsDraw(CPoint pt);
  // Marks the cache fresh (1) or stale (0), for this control and every child overlapping it.
  virtual void SetUpdate(int update, COLORREF background);
  // Stores the focus flag; losing the focus (0) takes it from every child too.  Returns 0.
  virtual int SetControlFocus(int focus);
  virtual void InitUI(CRect rect);
  // Containers translate a window point into content coordinates; 1 when they did.
  virtual int OnMousePointChange(CPoint& pt);
  // 0 lets the mouse fall through at that point.
  virtual int OnCheckMouseResponse(unsigned flags, CPoint pt);
  virtual long OnWindowMessage(unsigned msg, unsigned wParam, long lParam);
  virtual long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam);
  virtual void SetControlRect(CRect rect);
  virtual void SetControlVisible(int visible);
  virtual void SetControlWndVisible(int visible);
  virtual void SetControlEnabled(int enabled);
  virtual int OnControlTimer();
  // A picture of the control for dragging; the caller deletes it.
  virtual HBITMAP GetControlDropBitmap();
  virtual int OnControlMouseMove(unsigned flags, CPoint pt);
  // Shows the control's cursor (SetCursorEx) while the point is in rect; 1 when it did.
  virtual int OnControlSetCursor(unsigned flags, CPoint pt);
  virtual int OnControlLButtonDown(unsigned flags, CPoint pt);
  virtual int OnControlLButtonUp(unsigned flags, CPoint pt);
  virtual int OnControlLButtonDblClk(unsigned flags, CPoint pt);
  // bar 1 = the vertical wheel; down = 1 for a wheel turned towards the user.
  virtual int OnControlScroll(int bar, unsigned down, CPoint pt);
  virtual int OnControlRButtonDown(unsigned flags, CPoint pt);
  virtual int OnControlRButtonUp(unsigned flags, CPoint pt);
  virtual int OnControlRButtonDblClk(unsigned flags, CPoint pt);
  // 1 when a hot key is set and vk and modifiers equal it.
  virtual int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers);
  virtual void OnPositionChange();
  // Asks the window to repaint this control's rect (the whole window when it is layered); the
  // argument is not used.
  virtual void InvalidateRect(const plat::RECT* rect, int erase);

  // ---- accessors ----
  unsigned GetControlID() const { return m_id; }
  CRect GetRect() const { return m_rect; }
  MObject* GetParantObject() const { return m_parent; }
  PaintManager* GetManager() const { return m_manager; }
  // The window's scale (PaintManager::GetScale), 1 before the control has a window.  Controls
  // that draw themselves from fixed measures draw at 100 % under this scale.
  float DrawScale() const;
  // A text size in pixels given at 100 %, at the window's scale.
  int ScaledTextSize(int pixels) const;
  // A skin image file (a full path) at the window's scale (PaintManager::OpenScaledImage), or as
  // it is before the control has a window; null when it cannot be read.
  gfx::Image* LoadScaledImage(const CString& path, int frameCount = 1) const;
  // A copy of the foreground children (list order).
  std::vector<MControl*> GetControls();
  std::vector<MControl*> GetAreas();
  void SetParent(MObject* parent) { m_parent = parent; }
  // Stores the manager, then calls InitControl with it.
  void SetManager(PaintManager* manager);

  // Moves the control; the union of old and new rect is redrawn when visible.
  void SetRect(CRect rect);
  // left = x, top = y, right = x + width, bottom = y + height.
  void SetRect(int x, int y, int width, int height);
  // Nothing when unchanged; otherwise the rect is redrawn (SetVisible(v, 0): not redrawn).  A
  // control that is hidden releases its drawing caches and those of its children.
  void SetVisible(int visible);
  void SetVisible(int visible, int redraw);
  int IsVisible() const { return m_visible; }
  // 0 without a parent, 1 when the parent is the dialog (or another window), else the parent's
  // visible flag and the parent's own IsParentVisible.
  int IsParentVisible();
  void SetEnabled(int enabled);
  int IsEnabled() const { return m_enabled; }

  void SetTabStop(int tabStop) { m_tabStop = tabStop; }
  int IsTabStop() const { return m_tabStop; }
  void SetDragDrop(int dragDrop) { m_dragDrop = dragDrop; }
  int IsDragDrop() const { return m_dragDrop; }
  void SetRresponse(int response) { m_response = response; }
  int GetRresponse() const { return m_response; }
  void SetDblClk(int dblClk) { m_dblClk = dblClk; }
  int GetDblClk() const { return m_dblClk; }
  int IsFocused() const { return m_focused; }
  int IsKeyDown() const { return m_keyDown; }
  int UseImageECM() const { return m_imageECM; }
  // Setting the run flag wakes the window's paused tick.
  void SetRunTimer(int run);
  int IsRunTimer() const { return m_runTimer; }
  int GetUpdate() const { return m_update; }
  int IsAnimating() const { return m_animating; }
  // The hot key (virtual key) and the modifier value (KeyModifierValue) that must accompany it.
  void SetHotKey(unsigned vk, unsigned modifiers = 0) {
    m_hotKey = vk;
    m_hotKeyModifiers = modifiers;
  }
  unsigned GetHotKey() const { return m_hotKey; }
  // Track leave: IsOutside() is 0 while the mouse is inside rect, 1 after it left.
  void SetTrackLeave(int track) { m_trackLeave = track; }
  int IsOutside() const { return m_outside; }
  // Send notification 3 on a double click / 14 for every key that reaches the control.
  void SetNotifyDblClk(int notify) { m_notifyDblClk = notify; }
  void SetNotifyKeys(int notify) { m_notifyKeys = notify; }

  // 1 when the manager's focus control is this control.
  int IsFocusControl() const;
  void OnFocus(int focus) { SetControlFocus(focus); }

  void SetTooltip(const wchar_t* text) { m_tooltip = text != nullptr ? text : L""; }
  // Shows text for area through the manager at once, with this control as the tooltip owner.
  void SetTooltip(const CString& text, CRect area);
  CString GetTooltip() const { return m_tooltip; }
  // Hides the manager's tooltip and clears its owner.
  void ClearTooltip();
  void SetTooltipCtrlID(int) {}
  int GetTooltipCtrlID() const { return 0; }
  // "arrow", "wait", "cross", "sizewe", "sizens", "hand", "help": the system cursor shown while
  // the mouse is over the control; any other name leaves it unchanged.  Returns 0.
  long SetCursorEx(const wchar_t* name);

  // parent->OnBaseMessage(id, code, wParam, lParam).
  long SendMessageW(unsigned code, unsigned wParam, long lParam);

  // Depth first: each child (itself, then its subtree), then each area likewise.
  MControl* GetControl(unsigned id);
  // Deletes a foreground child (it loses the window's focus first).  Returns 0.
  int RemoveControl(MControl* control);
  void RemoveAllControl();
  // Appends a control this one now owns: kind 1 = foreground child, 0 = area.  The factory
  // (MPanel::CreateControl) does this; a container may also adopt controls it constructs itself.
  void AddChild(MControl* control, int kind = 1);

  // Redraw requests to the parent: when visible (or forced).
  void UpdateControl(int markOverlaps, int force = 0);
  void UpdateControl(CRect rect, int markOverlaps, int force);
  void UpdateAControl(int stopAnimation, int force);

  // The drawing caches.  UpdateMemDC marks the cache fresh and (re)creates the memory surface
  // when the size changed; UpdateAnimateDC always recreates the animation surface.
  void UpdateMemDC(HDC& hdc, int width, int height);
  void UpdateAnimateDC(HDC& hdc, int width, int height);
  HDC GetMemDC() const { return m_memDC; }
  HDC GetAnimateDC() const { return m_animateDC; }
  // Lets go of the cached appearance of the control and of everything it holds (the memory
  // surfaces; an animation in progress keeps its own).  Hiding a control does this: a page that
  // is not shown costs no pixels, and it draws itself afresh when shown again.
  void ReleaseDrawingCaches();

  // Registers the control with its window's multimedia tick.
  void AddMTimer();

  // Draws the areas overlapping the control, the control, then its children.
  void Draw(HDC& hdc, CRect clip);

  // ---- routing entry points (called by the parent or the paint manager) ----
  int OnMouseMove(unsigned flags, CPoint pt);
  int OnLButtonDown(unsigned flags, CPoint pt);
  int OnLButtonUp(unsigned flags, CPoint pt);
  int OnLButtonDblClk(unsigned flags, CPoint pt);
  int OnRButtonDown(unsigned flags, CPoint pt);
  int OnRButtonUp(unsigned flags, CPoint pt);
  int OnRButtonDblClk(unsigned flags, CPoint pt);
  int OnScroll(int bar, unsigned down, CPoint pt);
  int OnKeyDown(unsigned vk, unsigned repeat, unsigned modifiers);
  int OnKeyUp(unsigned vk, unsigned repeat, unsigned modifiers);
  int OnTimer();

  static int PositionItem2Value(const POSITION_ITEM& item, int low, int high);

  // The window forgets a control that is being deleted (hover, focus, active child).
  void ForgetChild(MControl* control);

 protected:
  // Cache helpers for controls that keep their states side by side: a fresh memory surface of
  // slots × the control's size with the window background under the control (what hdc shows
  // there now) copied into each slot, and the copy of one slot back to the control's rect.
  void PrepareMemDC(HDC& hdc, int slots);
  void BlitSlot(HDC& hdc, int slot);

  // Children with the press point: ids 1 and 2 (a panel's scroll bars) get the window point,
  // all others the translated one.
  static CPoint PointFor(const MControl* child, CPoint windowPt, CPoint contentPt);
  MControl* ChildAt(std::size_t index);
  MControl* AreaAt(std::size_t index);
  void FocusThis();

  MObject* m_parent = nullptr;
  PaintManager* m_manager = nullptr;
  unsigned m_id = 0;
  CRect m_rect;
  int m_visible = 0;
  int m_enabled = 0;
  int m_dragDrop = 0;
  int m_response = 0;
  int m_tabStop = 0;
  int m_dblClk = 0;
  int m_pressedInside = 0;
  int m_keyDown = 0;
  int m_focused = 0;
  unsigned m_hotKey = 0;
  unsigned m_hotKeyModifiers = 0;
  int m_update = 0;
  int m_animating = 0;
  int m_runTimer = 0;
  int m_imageECM = 0;
  std::recursive_mutex m_areasLock;
  std::vector<MControl*> m_areas;
  std::recursive_mutex m_childrenLock;
  std::vector<MControl*> m_children;
  MControl* m_activeChild = nullptr;
  int m_memWidth = 0;
  int m_memHeight = 0;
  HBITMAP m_memBitmap = nullptr;
  HDC m_memDC = nullptr;
  int m_animateWidth = 0;
  int m_animateHeight = 0;
  HBITMAP m_animateBitmap = nullptr;
  HDC m_animateDC = nullptr;
  CString m_tooltip;
  HCURSOR m_cursor = nullptr;
  int m_trackLeave = 0;
  int m_notifyDblClk = 0;
  int m_notifyKeys = 0;
  int m_outside = 1;

 private:
  void ReleaseSurface(HDC& dc, HBITMAP& bitmap);
  int RouteButtonDown(unsigned flags, CPoint pt, bool right);
};

}  // namespace Tessel
