// The program's settings dialog: the language, starting when the user logs in (and minimised),
// what the main window's close button does, and on the about page the version, the update check
// and the maker's websites.  Its values live in the application's settings key, not in the
// mouse's settings file; a language change is applied at once and told to the main window.
#pragma once

#include <functional>
#include <string>

#include "app/dialogs/Autostart.h"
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
    // The program's update check; empty while checking is switched off.
    std::function<void(plat::HWND owner)> checkSoftware;
  };

  explicit SettingDlg(Context context);

  const Autostart& AutostartEntry() const { return m_autostart; }

  // ---- MDialog ----
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

 private:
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
};

// Creates the dialog centred over parent and runs it until it is closed; the modal result, or
// (unsigned)-1 when the window could not be created.
unsigned RunSettingDialog(plat::HWND parent, SettingDlg& dialog);
