// The upgrade dialog: a 600 x 100 window over the main window that runs the flashing tool on its
// own worker and shows what the tool reports, a text line and a progress bar.  It closes by
// itself when the tool has ended: after a flash that worked with text 612 shown for a second,
// after a failure with the failure left readable for a few seconds (the caller tells the user
// again afterwards).
//
// Threads: the worker runs the tool and reads its output; it never touches a control but hands
// each change to the dialog's own thread with a posted message.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/DialogHandOff.h"
#include "device/CThreadBasic.h"
#include "device/FlashToolSession.h"
#include "tessel/core/MDialog.h"

class UpgradeDlg : public Tessel::MDialog {
 public:
  static constexpr unsigned kTextId = 100;
  static constexpr unsigned kProgressId = 101;
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 100;
  static constexpr int kToolTask = 2;
  static constexpr int kWorkerIntervalMs = 30;
  static constexpr unsigned kDoneShownMs = 1000;
  static constexpr unsigned kFailureShownMs = 4000;
  // Carries the worker's changes to the dialog's thread (private).
  static constexpr unsigned kMsgWorkerChanges = plat::WM_APP + 0x41;

  UpgradeDlg(std::wstring tool, std::vector<std::wstring> arguments,
             std::vector<std::pair<std::string, std::string>> environment = {});
  ~UpgradeDlg() override;
  UpgradeDlg(const UpgradeDlg&) = delete;
  UpgradeDlg& operator=(const UpgradeDlg&) = delete;

  // After the run: how the tool went.
  FlashToolResult Result() const;
  // Every progress value the bar was set to, in order, and the texts the text line showed.
  std::vector<int> ProgressShown() const;
  std::vector<std::wstring> TextsShown() const;

  // ---- MDialog ----
  int OnInitDialog() override;
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;

 private:
  class Worker : public CThreadBasic {
   public:
    explicit Worker(UpgradeDlg& dialog) : m_dialog(dialog) {}
    ~Worker() override { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    void Queue(int task);

   protected:
    void Run() override;

   private:
    UpgradeDlg& m_dialog;
    std::mutex m_lock;
    std::deque<int> m_tasks;
  };

  void RunTool();  // on the worker
  void ShowText(const std::wstring& text);
  void ShowProgress(int percent);
  void ShowProgressBar();

  std::wstring m_tool;
  std::vector<std::wstring> m_arguments;
  std::vector<std::pair<std::string, std::string>> m_environment;

  DialogHandOff m_hand_off{kMsgWorkerChanges};
  mutable std::mutex m_lock;  // guards what follows
  FlashToolResult m_result;
  std::vector<int> m_progress_shown;
  std::vector<std::wstring> m_texts_shown;

  Worker m_worker{*this};
};

// Creates the dialog centred over parent and runs it until the tool has ended; returns the modal
// result (1), or (unsigned)-1 when the window could not be created.
unsigned RunUpgradeDialog(plat::HWND parent, UpgradeDlg& dialog);
