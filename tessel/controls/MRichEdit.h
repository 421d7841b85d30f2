// A plain text field in a container: a skinned frame (strip of 4: normal, hover, focused,
// disabled, nine-grid 6) with its text drawn in the control's font, or the tip text in grey
// while it is empty; while it has the focus a native editor ("EditWindow") covers the text
// rectangle.  It may be several lines (SetMultiLine), hold a password (shown as dots), take only
// digits, or be read-only.
//
// Notifications: 1 when the left button goes down on the field, 2 when it is released inside.
#pragma once

#include "tessel/controls/EditHost.h"
#include "tessel/core/MPanel.h"

namespace Tessel {

class MRichEdit : public MPanel, public EditHost {
 public:
  MRichEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);
  ~MRichEdit() override;

  // The editor's text while it is open, else the field's text.
  CString GetText() { return GetEditText(); }
  void SetText(const wchar_t* text) { SetTitle(text); }
  void SetTipInfo(const wchar_t* tip);
  void SetMultiLine(int multiLine);
  void SetPassword(int password);
  void SetNumberOnly(int numberOnly);
  void SetReadOnly(int readOnly);
  // ShowEdit, HideEdit, IsEditShown, GetEditWindow, SetLimitText, GetState and the
  // EditWindowOwner callbacks come from EditHost.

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

 protected:
  // Where the text is drawn and the editor goes (window coordinates); subclasses keep room.
  virtual CRect TextRect() const;
  // ---- EditHost: the field sends none of 30, 26 and 29 ----
  // The text rectangle; a single line covers the inside of the frame.
  CRect EditorRect() const override;
  plat::DWORD EditStyle() const override;
  void OnEditOpened() override {}
  // Called after the user changed the text (the new text is the title).
  void OnTextChanged() override {}
  // Called after the editor closed.
  void OnEditClosed() override {}

  CString m_tip;
  int m_pressed = 0;
  int m_multiLine = 0;
  int m_password = 0;
  int m_numberOnly = 0;
};

}  // namespace Tessel
