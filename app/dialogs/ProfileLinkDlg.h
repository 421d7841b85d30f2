// The dialog that links profiles to programs: the profiles, the programs the chosen profile is
// linked to (to unlink), and the other programs' open windows with their names and icons (to
// link).  A linked program makes its profile active while it has the focus.  On a desktop where
// the focused window cannot be seen (Wayland) the dialog says so; links can still be kept for a
// desktop where they work.  Links are stored at once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/os/FocusSource.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MImageList.h"

class SettingsStore;

class ProfileLinkDlg : public Tessel::MDialog {
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 440;

  struct Context {
    SettingsStore* store = nullptr;
    int profile = 0;                // chosen at the start
    bool followsFocus = true;       // false: the desktop does not show the focused window
    std::function<std::vector<plat::OpenWindow>()> openWindows;
  };

  explicit ProfileLinkDlg(Context context);
  ~ProfileLinkDlg() override;

  // ---- MDialog ----
  void InitUI(Tessel::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

  int ChosenProfile() const { return m_profile; }
  const std::vector<plat::OpenWindow>& Windows() const { return m_windows; }

 private:
  void FillProfiles();
  void FillLinks();
  void FillWindows();
  void LinkChosenWindow();
  void UnlinkChosenLink();
  void SetNotice();
  // The window's icon as a small picture file for the list; -1 without one.
  int AddIcon(const plat::OpenWindow& window);

  Context m_context;
  int m_profile;
  std::vector<plat::OpenWindow> m_windows;
  Tessel::MImageList m_icons;
  std::filesystem::path m_icon_folder;
};

// Creates the dialog centred over parent and runs it until it is closed.
unsigned RunProfileLinkDialog(plat::HWND parent, ProfileLinkDlg& dialog);
