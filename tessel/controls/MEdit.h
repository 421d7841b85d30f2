// A text field: a skinned frame (strip of 4: normal, hover, focused, disabled, nine-grid 6), an
// optional icon at the left and the text (or, while it is empty, the tip text in grey).  While
// the field has the focus a native editor of class "EditWindow" covers its text rectangle.
//
// Notifications: 30 when the editor opens; 26 for each change of the text by the user; 29 when
// the editor closes (it lost the focus, Enter or Escape, the field lost the focus, was hidden
// or disabled); Space on the focused field while the editor is closed sends 1 then 2.
#pragma once

#include "tessel/controls/EditHost.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class MEdit : public MControlFont, public EditHost {
 public:
  MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);
  ~MEdit() override;

  // An icon strip from the skin folder drawn at the left (frame = the field's state, the last
  // frame when the strip has fewer); 1 on success.
  int SetIconImage(const wchar_t* file, int frameCount);
  // Shown in grey while the text is empty and the editor closed.
  void SetTipInfo(const wchar_t* tip);
  CString GetTipInfo() const { return m_tip; }
  // The editor's text while it is open, else the field's text.
  using EditHost::GetEditText;
  // The field's text (kept up to date while the user types).
  CString GetTitleEx() const { return m_title; }
  void SetEditText(const wchar_t* text) { SetTitle(text); }
  // Several lines (Enter starts a new one; the text wraps).
  void SetMultiLine(int multiLine);
  int IsMultiLine() const { return m_multiLine; }
  void SetReadOnly(int readOnly);
  void SetNumberOnly(int numberOnly);
  // COLORREF colours of the open editor; the text colour follows SetTextColor until set here.
  using EditHost::SetEditColors;
  // The rectangle the text is drawn in and the editor covers (window coordinates).
  CRect GetTextRect() const;

  // ---- MControl / MControlFont ----
  void DrawControl(HDC& hdc, CRect clip) override;
  int SetControlFocus(int focus) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) override;
  void SetControlRect(CRect rect) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  void SetControlTitle(const wchar_t* title) override;
  void SetTextColor(gfx::Color color) override;

  // ShowEdit, HideEdit, IsEditShown, GetEditWindow, SetLimitText, GetState and the
  // EditWindowOwner callbacks come from EditHost.

 private:
  // ---- EditHost ----
  plat::DWORD EditStyle() const override;
  // The inside of the frame from the text's left edge; margins line its text up with the drawn one.
  CRect EditorRect() const override;

  CString m_tip;
  gfx::Image* m_icon = nullptr;
  int m_iconFrames = 1;
  int m_iconWidth = 0;
  int m_iconHeight = 0;
  int m_multiLine = 0;
  int m_numberOnly = 0;
};

}  // namespace Tessel
