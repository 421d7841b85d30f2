// The download dialog: a 600 x 100 window over the main window that shows a firmware package
// coming from the update server, a text line and a progress bar.  The device worker downloads;
// the main window hands the progress and the end to this dialog on its own thread.  Its close
// button ends the transfer (the main window stops it) and the dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tessel/core/MDialog.h"

class DownloadDlg : public Tessel::MDialog {
 public:
  static constexpr unsigned kTextId = 100;
  static constexpr unsigned kProgressId = 101;
  static constexpr unsigned kCloseId = 102;
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 100;

  // onCancel is called when the user closes the dialog before the download ended.
  explicit DownloadDlg(std::wstring text, std::function<void()> onCancel = {});

  // The dialog's thread.  Percent is kept within 0..100 and never goes back.
  void SetProgress(int percent);
  // The download ended: the dialog closes with result 1 (ready) or 2 (failed, or cancelled).
  void Finish(bool ready);
  std::vector<int> ProgressShown() const { return m_progress_shown; }

  // ---- MDialog ----
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

 private:
  std::wstring m_text;
  std::function<void()> m_on_cancel;
  std::vector<int> m_progress_shown;
  bool m_finished = false;
};

// Creates the dialog centred over parent and runs it until Finish or the close button; returns
// the modal result, or (unsigned)-1 when the window could not be created.
unsigned RunDownloadDialog(plat::HWND parent, DownloadDlg& dialog);
