// The pairing dialog: puts the selected model's receiver into pairing mode and watches, on a
// worker of its own, until the receiver reports a linked mouse.  Success is only ever the link
// itself (a link-state report C0 01, the mouse's online notification FA 1/1, or a receiver that
// re-enumerates with its mouse linked); a receiver that does not answer the command, or finds no
// mouse within kPairingTimeoutMs, is told in the dialog.
//
// Threads: the worker talks to the devices (the main window's worker stands still meanwhile)
// and hands every change of the controls to the dialog's thread with a posted message; closing
// stops it without a pause of its own.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "app/dialogs/DialogHandOff.h"
#include "device/CThreadBasic.h"
#include "device/DeviceManager.h"
#include "platform/os/Clock.h"
#include "tessel/core/MDialog.h"

class DonglePairDlg : public Tessel::MDialog {
 public:
  static constexpr unsigned kHeadingId = 30;
  static constexpr unsigned kCloseId = 31;
  static constexpr unsigned kStep1Id = 32;
  static constexpr unsigned kStep2Id = 33;
  static constexpr unsigned kStep3Id = 34;
  static constexpr unsigned kStatusId = 35;
  static constexpr unsigned kSuccessId = 36;
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 780;

  // The worker's tasks.
  static constexpr int kTaskStartPairing = 200;
  static constexpr int kTaskReceiverArrived = 100;
  static constexpr int kWorkerIntervalMs = 2000;
  static constexpr unsigned kSettleMs = 100;  // before enumerating, and after success is shown
  // How long the receiver is watched for a linked mouse after the command.
  static constexpr unsigned kPairingTimeoutMs = 30000;
  // Carries the worker's changes to the dialog's thread (private).
  static constexpr unsigned kMsgWorkerChanges = plat::WM_APP + 0x42;

  enum class Outcome {
    Waiting,     // not started, or the receiver is still looking
    Paired,      // a mouse linked after the command
    NoReceiver,  // no receiver of the selected model is plugged in: no command was sent
    NoAnswer,    // the receiver did not answer the pairing command
    TimedOut,    // the receiver answered, but no mouse linked in time
  };

  explicit DonglePairDlg(DeviceManager& manager = DeviceManager::Instance());
  ~DonglePairDlg() override;
  DonglePairDlg(const DonglePairDlg&) = delete;
  DonglePairDlg& operator=(const DonglePairDlg&) = delete;

  // Tests run the worker's passes themselves (on their clock): the dialog then starts no thread.
  void SetStartWorker(bool start) { m_start_worker = start; }
  // One pass of the worker: the first queued task, or else one look at the receiver's reports.
  void WorkerPass();
  void QueueTask(int code);
  bool HasQueuedTask() const;

  Outcome GetOutcome() const { return m_outcome.load(); }
  bool IsSuccessShown();

  // ---- MDialog ----
  int OnInitDialog() override;
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;

 private:
  class Worker : public CThreadBasic {
   public:
    explicit Worker(DonglePairDlg& dialog) : m_dialog(dialog) {}
    ~Worker() override { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

   protected:
    void Run() override { m_dialog.WorkerPass(); }

   private:
    DonglePairDlg& m_dialog;
  };

  // On the worker.
  void Reenumerate();
  bool ReceiverOpen() const;
  bool ReceiverLinked() const;  // its status reply said the mouse is reachable
  bool LinkStateUp() const;     // its link state, as link reports set it
  void StartPairing();
  void Watch();
  void Succeed();
  void Fail(Outcome outcome, int textId);
  // On the dialog's thread.
  void Close();

  DeviceManager& m_manager;
  bool m_start_worker = true;
  std::atomic<Outcome> m_outcome{Outcome::Waiting};
  // Set once the command went out: from then on the receiver is watched.
  std::atomic<bool> m_commanded{false};
  plat::Clock::time_point m_deadline{};
  plat::HDEVNOTIFY m_notify = nullptr;

  DialogHandOff m_hand_off{kMsgWorkerChanges};
  mutable std::mutex m_lock;  // guards what follows
  std::deque<int> m_tasks;

  Worker m_worker{*this};
};

// Creates the dialog centred over parent (its worker starts unless told not to); false when the
// window could not be created.
bool CreateDonglePairDialog(plat::HWND parent, DonglePairDlg& dialog);
// Creates the dialog centred over parent and runs it until the user closes it; returns the modal
// result, or (unsigned)-1 when the window could not be created.
unsigned RunDonglePairDialog(plat::HWND parent, DonglePairDlg& dialog);
