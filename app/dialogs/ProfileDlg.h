// The profile popup above the main window's profile button: the four profiles to pick from, each
// renamed in place, and the buttons that import into or export the current profile.  It never
// switches profiles itself: it posts the main window's message 1705 and closes.  Clicking
// anywhere else closes it too; a profile renamed meanwhile becomes the active one then.  The
// programs button asks the main window for the dialog that links profiles to programs; the
// list's tooltip tells which programs each profile follows.
#pragma once

#include "tessel/core/MDialog.h"

class SettingsStore;

class ProfileDlg : public Tessel::MDialog {
 public:
  // To the main window: wParam kSwitch (lParam the profile), kImport or kExport.
  static constexpr unsigned kMsgProfileResult = 1705;
  static constexpr unsigned kSwitch = 0;
  static constexpr unsigned kImport = 1;
  static constexpr unsigned kExport = 2;
  static constexpr unsigned kPrograms = 3;
  // Above the main window's profile button: from this far above its top edge to 5 pixels above.
  static constexpr int kHeightAboveButton = 244;
  static constexpr int kFontWidth = 18;

  ProfileDlg(SettingsStore& store, int currentProfile, plat::HWND mainWindow);

  // ---- MDialog ----
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  int OnNcActivate(int active) override;

 private:
  int SelectedProfile();
  std::wstring LinksSummary();
  void OnRenamed(int row);
  // Posts what the popup ends with and closes it; later deactivation is the popup's own.
  void Finish(unsigned action);
  void Post(unsigned action, int profile);

  SettingsStore& m_store;
  int m_current;
  plat::HWND m_main;
  bool m_renamed = false;
  int m_edited = 0;
  bool m_closing = false;
};

// Creates the popup at screenRect (screen coordinates) and runs it until it closes; the modal
// result, or (unsigned)-1 when the window could not be created.
unsigned RunProfileDialog(plat::HWND parent, Tessel::CRect screenRect, ProfileDlg& dialog);
