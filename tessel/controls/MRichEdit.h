// A plain text field in a container: a skinned frame (strip of 4: normal, hover, focused,
// disabled, nine-grid 6) with its text drawn in the control's font, or the tip text in grey
// while it is empty; while it has the focus a native editor ("EditWindow") covers the text
// rectangle.  It may be several lines (SetMultiLine), hold a password (shown as dots), take only
// digits, or be read-only.
//
// Notifications: 1 when the left button goes down on the field, 2 when it is released inside.
#pragma once

#include "tessel/controls/EditWindow.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class MRichEdit : public MPanel, public EditWindowOwner {
 public:
  MRichEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);
  ~MRichEdit() override;

  // The editor's text while it is open, else the field's text.
  CString GetText();
  void SetText(const wchar_t* text) { SetTitle(text); }
  void SetTipInfo(const wchar_t* tip);
  void SetMultiLine(int multiLine);
  void SetPassword(int password);
  void SetNumberOnly(int numberOnly);
  void SetReadOnly(int readOnly);
  void SetLimitText(int chars);
  void ShowEdit();
  void HideEdit();
  int IsEditShown() const { return m_edit.IsShown() ? 1 : 0; }
  EditWindow& GetEditWindow() { return m_edit; }
  // 0 normal, 1 hover, 2 focused, 3 disabled.
  int GetState() const;

  // ---- MControl ----
  void DrawControl(HDC& hdc, CRect clip) override;
  int SetControlFocus(int focus) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;
  int OnControlLButtonDblClk(unsigned flags, CPoint pt) override;
  void SetControlRect(CRect rect) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  void SetControlTitle(const wchar_t* title) override;

  // ---- EditWindowOwner ----
  void OnEditChanged(EditWindow& edit) override;
  void OnEditFocusLost(EditWindow& edit) override;
  int OnEditKey(EditWindow& edit, unsigned vk) override;

 protected:
  // Where the text is drawn and the editor goes (window coordinates); subclasses keep room.
  virtual CRect TextRect() const;
  // Called after the user changed the text (the new text is the title).
  virtual void OnTextChanged() {}
  // Called after the editor closed.
  virtual void OnEditClosed() {}
  plat::DWORD EditStyle() const;

  EditWindow m_edit;
  CString m_tip;
  int m_hover = 0;
  int m_pressed = 0;
  int m_multiLine = 0;
  int m_password = 0;
  int m_numberOnly = 0;
};

}  // namespace Tessel
