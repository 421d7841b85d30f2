// A short numeric field: a skinned frame (strip of 4: normal, hover, focused, disabled) with the
// value centred; while it has the focus a native number-only editor ("CNumberEditWnd") of at
// most 2 characters covers it.
//
// Notifications: 30 when the editor opens, 26 for each change of the text by the user, 29 when
// the editor closes (lost focus, Enter or Escape, the field lost the focus, was hidden or
// disabled).  Space on the focused field — in the open editor or with the editor closed — sends
// 1 then 2: the owner takes the value as it stands (GetEditText).
#pragma once

#include "tessel/controls/EditWindow.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class NumberEdit : public MPanel, public EditWindowOwner {
 public:
  static constexpr int kDefaultLimit = 2;

  NumberEdit(MObject* parent, unsigned id, CRect rect, int visible);
  ~NumberEdit() override;

  // The editor's text while it is open, else the field's text.
  CString GetEditText();
  void SetEditText(const wchar_t* text) { SetTitle(text); }
  void SetLimitText(int chars);
  int GetLimitText() const { return m_edit.GetLimit(); }
  void SetEditColors(COLORREF text, COLORREF back);
  void ShowEdit();
  void HideEdit();
  int IsEditShown() const { return m_edit.IsShown() ? 1 : 0; }
  EditWindow& GetEditWindow() { return m_edit; }
  // 0 normal, 1 hover, 2 focused, 3 disabled.
  int GetState() const;

  // ---- MControl / MPanel ----
  void DrawControl(HDC& hdc, CRect clip) override;
  int SetControlFocus(int focus) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
  void SetControlRect(CRect rect) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  void SetControlTitle(const wchar_t* title) override;
  void SetTextColor(gfx::Color color) override;

  // ---- EditWindowOwner ----
  void OnEditChanged(EditWindow& edit) override;
  void OnEditFocusLost(EditWindow& edit) override;
  int OnEditKey(EditWindow& edit, unsigned vk) override;

 protected:
  NumberEdit(MObject* parent, unsigned id, CRect rect, int visible, const wchar_t* editClass);

 private:
  CRect EditorRect() const;
  void PressAndClick();

  EditWindow m_edit;
  int m_hover = 0;
  int m_ownEditColors = 0;
};

}  // namespace Tessel
