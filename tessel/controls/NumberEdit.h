// A short numeric field: a skinned frame (strip of 4: normal, hover, focused, disabled) with the
// value centred; while it has the focus a native number-only editor ("CNumberEditWnd") of at
// most 2 characters covers it.
//
// Notifications: 30 when the editor opens, 26 for each change of the text by the user, 29 when
// the editor closes (lost focus, Enter or Escape, the field lost the focus, was hidden or
// disabled).  Space on the focused field — in the open editor or with the editor closed — sends
// 1 then 2: the owner takes the value as it stands (GetEditText).
#pragma once

#include "tessel/controls/EditHost.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class NumberEdit : public MPanel, public EditHost {
 public:
  static constexpr int kDefaultLimit = 2;

  NumberEdit(MObject* parent, unsigned id, CRect rect, int visible);
  ~NumberEdit() override;

  // The editor's text while it is open, else the field's text.
  using EditHost::GetEditText;
  void SetEditText(const wchar_t* text) { SetTitle(text); }
  int GetLimitText() const { return m_edit.GetLimit(); }
  using EditHost::SetEditColors;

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

  // ---- EditWindowOwner (the rest, and ShowEdit, HideEdit, IsEditShown, GetEditWindow,
  // SetLimitText and GetState, come from EditHost) ----
  // Space sends 1 then 2; Enter and Escape close the editor.
  int OnEditKey(EditWindow& edit, unsigned vk) override;

 protected:
  NumberEdit(MObject* parent, unsigned id, CRect rect, int visible, const wchar_t* editClass);

 private:
  CRect EditorRect() const override;
};

}  // namespace Tessel
