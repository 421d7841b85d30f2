// A colour swatch that carries a value and an editable text (the DPI stages: a stage colour
// with its value).  Swatches with the same group name among the siblings of class
// "ColorButtonEx" behave as radio buttons: the one the user checks unchecks the others.
//
// Drawing: the swatch in its colour (rounded, ring in the accent colour while checked, lighter
// while hovered), and the edit text centred in the text rectangle (the lower part of the
// control by default).  SetShowEdit(1) opens an in-place editor (window class "ValueEditWnd")
// over the text rectangle; SetShowEdit(0), Enter, Escape or the loss of the focus closes it and
// keeps its text.
//
// Notifications: 2 when a click checks it (or clicks it again), 7 (lParam = 1) when the hot key
// or Space checks it, 30 when the editor opens, 26 while its text changes, 29 when it closes.
#pragma once

#include "tessel/controls/EditWindow.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class ColorButtonEx : public MControlFont, public EditWindowOwner {
 public:
  static constexpr const wchar_t* kEditClass = L"ValueEditWnd";
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

  ColorButtonEx(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);
  ~ColorButtonEx() override;

  const wchar_t* GetClassNameW() override;

  void SetColor(gfx::Color color);
  gfx::Color GetColor() const { return m_color; }
  void SetValue(int value) { m_value = value; }
  int GetValue() const { return m_value; }
  int GetCheck() const { return m_check; }
  // Sets the check and redraws; no notification, the group is left as it is.
  void SetCheck(int check);
  // 1 opens the editor (nothing when hidden or disabled), 0 closes it.
  void SetShowEdit(int show);
  int IsEditShown() const { return m_edit.IsShown() ? 1 : 0; }
  // Window coordinates; an empty rectangle = the lower 24 pixels of the control.
  void SetTextRect(CRect rect);
  CRect GetTextRect() const;
  void SetEditText(const wchar_t* text);
  CString GetEditText() const;
  void SetGroupName(CString name) { m_groupName = std::move(name); }
  CString GetGroupName() const { return m_groupName; }
  int GetState() const { return m_state; }
  EditWindow& GetEditWindow() { return m_edit; }

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;

  void OnEditChanged(EditWindow& edit) override;
  void OnEditFocusLost(EditWindow& edit) override;
  int OnEditKey(EditWindow& edit, unsigned vk) override;

 private:
  void SetState(int state);
  void CheckByUser();
  CRect SwatchRect() const;
  void Redraw();

  gfx::Color m_color{0xFFFFFFFFu};
  int m_value = 0;
  int m_check = 0;
  CString m_groupName;
  CString m_editText;
  CRect m_textRect;
  int m_state = kNormal;
  EditWindow m_edit{kEditClass};
};

}  // namespace Tessel
