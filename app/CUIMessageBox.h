// The program's own skinned message box: a title, a message and one (OK), two (OK, Cancel) or no
// buttons.  Every question and notice of the program goes through ShowMessageBox.
#pragma once

#include "tessel/core/MDialog.h"

class CUIMessageBox : public Tessel::MDialog {
 public:
  // Button styles.  Any other value shows no buttons.
  static constexpr int kStyleOk = 0;
  static constexpr int kStyleOkCancel = 4;

  // Control ids.
  static constexpr unsigned kTitleId = 31;
  static constexpr unsigned kTextId = 32;
  static constexpr unsigned kOkId = 33;
  static constexpr unsigned kCancelId = 34;

  void SetTitleText(const Tessel::CString& title) { m_title = title; }
  void SetMessageText(const Tessel::CString& text) { m_text = text; }
  void SetButtonStyle(int style) { m_style = style; }

  // ---- MDialog ----
  int OnInitDialog() override;
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  int OnDestroy() override { return 0; }

 private:
  Tessel::CString m_title;
  Tessel::CString m_text;
  int m_style = kStyleOk;
};

// Shows the message box over parent (may be null) and waits for it: 1 when OK was pressed, 2 for
// Cancel or when the box was closed from outside with the cancel result; 0 when it was closed
// without a result, -1 when its window could not be created.
int ShowMessageBox(plat::HWND parent, const Tessel::CString& title, const Tessel::CString& text, int style);
