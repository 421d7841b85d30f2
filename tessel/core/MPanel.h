// A container that scrolls its content.  Its first two children are its scroll bars
// (CScrollVertical id 1, CScrollHorizontal id 2, 5 pixels thick along the right and bottom
// edges); the others are its content.  Content controls keep window coordinates and are drawn
// at their own rect; the mouse points they receive are moved by the scroll offset.  Every
// notification of a child is passed on to the panel's parent unchanged (the child's own id
// arrives at the window) unless a subclass takes it in OnMessage (non-zero = taken).
#pragma once

#include "tessel/core/CScrollHorizontal.h"
#include "tessel/core/CScrollVertical.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class MPanel : public MControlFont {
 public:
  static constexpr unsigned kVerticalBarId = 1;
  static constexpr unsigned kHorizontalBarId = 2;

  MPanel(MObject* parent, unsigned id, CRect rect, int visible = 1);

  // ---- virtual operations added by MPanel: the container form of the control factory ----
  // A background child (kind 0) / foreground child (kind 1) of a class accepted by the
  // container form (ControlFactory.h), attached to the panel's manager; null for an empty or
  // unknown name.
  virtual MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                               int enabled);
  virtual MControl* CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                                  const wchar_t* title, int visible, int enabled);
  virtual MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                                  int enabled);
  virtual int OnControlKeyUp(unsigned vk, unsigned repeat, unsigned modifiers);

  long OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  long OnControlUpdate(CRect rect, int markOverlaps, MControl* control) override;
  void InitControl(PaintManager* manager) override;
  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rect) override;
  int OnMousePointChange(CPoint& pt) override;
  int OnControlScroll(int bar, unsigned down, CPoint pt) override;
  void SetControlEnabled(int enabled) override;
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;

  CScrollVertical* GetScrollVertical() const { return m_scrollV; }
  CScrollHorizontal* GetScrollHorizontal() const { return m_scrollH; }
  void SetVirtualHeight(int height);
  void SetVirtualWidth(int width);
  int GetVirtualHeight() const { return m_virtualHeight; }
  int GetVirtualWidth() const { return m_virtualWidth; }
  void SetEnableScroll(int enable) { m_enableScroll = enable; }
  int GetEnableScroll() const { return m_enableScroll; }
  // The content offset the scroll bars give now (what OnMousePointChange adds).
  CPoint GetScrollOffset() const;
  // Children and their subtrees only.
  MControl* GetControl(unsigned id);

 protected:
  // Lays the scroll bars out for the panel's rect and virtual size.
  void LayoutScrollBars();

  int m_checkOverlap = 0;
  int m_enableScroll = 1;
  int m_scrollThickness = 5;
  CScrollVertical* m_scrollV = nullptr;
  CScrollHorizontal* m_scrollH = nullptr;
  int m_virtualHeight = 0;
  int m_virtualWidth = 0;
};

}  // namespace Tessel
