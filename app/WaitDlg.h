// The small busy indicator shown over the main window while the mouse performs a factory reset:
// an animated picture in a 102 x 102 window (at 100 %; at the main window's scale) that runs
// modally until it is closed.
#pragma once

#include <atomic>

#include "tessel/core/MDialog.h"

class WaitDlg : public Tessel::MDialog {
 public:
  static constexpr unsigned kAnimationId = 30;
  static constexpr int kSize = 102;

  // Ends the modal run with result 1.  Safe from any thread (the device worker calls it when the
  // reset is done) and harmless when the window is not (or no longer) there.
  void Close();

  // ---- MDialog ----
  int OnInitDialog() override;
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void OnDestroyMessage(plat::HWND hwnd) override;

 private:
  std::atomic<plat::HWND> m_liveWindow{nullptr};
};

// The rectangle of the wait dialog: size x size (102 x 102 at 100 %), centred on the parent's
// window rectangle (at the origin without a parent).
Tessel::CRect WaitDialogRect(plat::HWND parent, int size = WaitDlg::kSize);

// Creates dialog's window over parent and runs it until somebody closes it (Close or DoOK).
// Returns the modal result: 1 after Close, (unsigned)-1 when the window could not be created.
unsigned ShowWaitDialog(plat::HWND parent, WaitDlg& dialog);
