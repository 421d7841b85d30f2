// The program's settings dialog: the language, starting when the user logs in (and minimised),
// what the main window's close button does, and on the about page the version, the update check
// and the maker's websites.  Its values live in the application's settings key, not in the
// mouse's settings file; a language change is applied at once and told to the main window.
#pragma once

#include <functional>
#include <string>

#include "app/dialogs/Autostart.h"
#include "app/dialogs/DialogHandOff.h"
#include "device/CThreadBasic.h"
#include "device/ServerUpdate.h"
#include "tessel/core/MDialog.h"

class SettingDlg : public Tessel::MDialog {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 500;
  // Told to the main window after the language changed (it re-reads all its texts).
  static constexpr unsigned kMsgLanguageChanged = 2022;

  struct Context {
    plat::HWND mainWindow = nullptr;  // receives kMsgLanguageChanged
    std::wstring version;             // the catalog's software version
    bool trayHost = true;             // whether the desktop shows the notification-area icon
    std::wstring executable;          // what the autostart entry runs
    std::wstring autostartFolder;     // empty: the user's own
    std::wstring websites[3];         // website, store, downloads; empty: the link is hidden
    std::function<int(plat::HWND, const std::wstring&, const std::wstring&, int)> messageBox;
    std::function<bool(const std::wstring&, const std::wstring&)> shellOpen;
    // The program's update check on the update server, run on the dialog's worker: the result
    // and the server's version.  Empty while checking is switched off.
    std::function<ServerUpdate::SoftwareResult(std::wstring& remote)> checkSoftware;
    std::function<void()> stopCheck;  // ends a check in progress (the dialog is closing)
    std::wstring downloadPage;        // where a newer program version is fetched from
  };

  explicit SettingDlg(Context context);
  ~SettingDlg() override;
  SettingDlg(const SettingDlg&) = delete;
  SettingDlg& operator=(const SettingDlg&) = delete;

  const Autostart& AutostartEntry() const { return m_autostart; }

  // ---- MDialog ----
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;

  // Carries the update check's answer from the worker to the dialog's thread (private).
  static constexpr unsigned kMsgWorkerChanges = plat::WM_APP + 0x51;

 private:
  // Runs the update check once per request.
  class CheckWorker : public CThreadBasic {
   public:
    explicit CheckWorker(SettingDlg& dialog) : m_dialog(dialog) {}
    ~CheckWorker() override { Stop(); }
    CheckWorker(const CheckWorker&) = delete;
    CheckWorker& operator=(const CheckWorker&) = delete;

   protected:
    void Run() override;

   private:
    SettingDlg& m_dialog;
  };

  void OnSoftwareChecked(ServerUpdate::SoftwareResult result, const std::wstring& remote);
  void StopCheck();
  void ApplyTexts();
  void ShowTab(int tab);
  void OnLanguageChosen();
  void OnAutostartToggled();
  void OnStartMinimizedToggled();
  void OnCloseModeChosen(unsigned id);
  void OnUpdateCheck();
  void Tell(int title, const std::wstring& text);
  void SetCheck(unsigned id, bool check);
  bool Checked(unsigned id);

  Context m_context;
  Autostart m_autostart;
  std::wstring m_version_shown;  // the version line's version (the server's once it is newer)
  DialogHandOff m_hand_off{kMsgWorkerChanges};
  CheckWorker m_worker{*this};
};

// Creates the dialog centred over parent and runs it until it is closed; the modal result, or
// (unsigned)-1 when the window could not be created.
unsigned RunSettingDialog(plat::HWND parent, SettingDlg& dialog);
