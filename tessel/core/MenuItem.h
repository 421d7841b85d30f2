// An entry of a MenuWnd: a title on the menu's background, a highlight while hovered (an image
// stretched over the item, or a solid colour), a checked look for checkable items, or a thin
// separator line.  A release inside the item after a press sends notification 2 (wParam 0) to
// the menu.  Class name "MenuItem".
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MenuWnd;

class MenuItem : public MControlFont {
 public:
  // Visual states (cache slots).
  static constexpr int kNormal = 0;
  static constexpr int kHover = 1;
  static constexpr int kPressed = 2;  // also the checked look
  static constexpr int kDisabled = 3;

  MenuItem(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled = 1);

  const wchar_t* GetClassNameW() override;
  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  int GetCheck() const { return m_check; }
  // Only for checkable, enabled items; returns the resulting check.
  int SetCheck(int check);
  // Sets the check whatever the item is (the menu's pending changes use it).
  void SetControlCheck(int check);
  void SetCheckable(int checkable) { m_checkable = checkable; }
  int IsCheckable() const { return m_checkable; }
  int IsSeparator() const { return m_separator; }
  void SetSeparator(int separator);
  int IsPopup() const { return m_popupMenu != nullptr ? 1 : 0; }
  int IsHover() const { return m_state == kHover ? 1 : 0; }
  int GetState() const { return m_state; }
  CString GetGroupName() const { return m_groupName; }
  void SetGroupName(const CString& name) { m_groupName = name; }
  CString GetValue() const { return m_value; }
  void SetValue(const CString& value) { m_value = value; }
  CString GetGroupValue() const { return CString(); }
  int ResetGroupCheck() { return 1; }
  void SetFrameWidth(int width);
  void SetTextIndent(int indent);
  void SetHighlightColor(gfx::Color color);
  void SetHighlightImage(gfx::Image* image, int width, int height);
  void SetIconImage(gfx::Image* image, int width, int height);
  // A sub-menu is kept but never opened.
  void SetPopupMenu(MenuWnd* menu) { m_popupMenu = menu; }
  MenuWnd* GetPopupMenu() const { return m_popupMenu; }
  MenuWnd* GetParentMenu() const { return nullptr; }
  void ShowPopupMenu() {}

 private:
  void SetState(int state);

  int m_state = kNormal;
  int m_check = 0;
  int m_pressedOutside = 0;
  int m_checkable = 0;
  int m_separator = 0;
  CString m_groupName = L"Menu Group";
  CString m_value;
  gfx::Color m_highlightColor{0xFFDCDCDCu};
  gfx::Image* m_highlightImage = nullptr;
  int m_highlightWidth = 0;
  int m_highlightHeight = 0;
  gfx::Image* m_iconImage = nullptr;
  int m_iconWidth = 0;
  int m_iconHeight = 0;
  int m_textIndent = 5;
  int m_frameWidth = 0;
  MenuWnd* m_popupMenu = nullptr;
};

}  // namespace Tessel
