// What the main window is built on and what it asks of the rest of the program: the parts it
// uses (device manager, settings store, folders) and the hooks through which it reaches the
// program's dialogs and the process.  The program and the tests fill them; the window's header
// takes them from here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/FocusSource.h"
#include "platform/os/GlobalInput.h"
#include "platform/window/Messages.h"
#include "tessel/core/CRect.h"

class DeviceManager;
class SettingsStore;

// What the window is built on.  Null pointers and empty folders stand for the program's own
// (DeviceManager::Instance(), SettingsStore::Instance(), the program folder, its skin folder,
// the per-user data folder).
struct MainWindowParts {
  DeviceManager* manager = nullptr;
  SettingsStore* store = nullptr;
  std::wstring programFolder;
  std::wstring skinFolder;
  std::wstring settingsFolder;
  // Where udev reads device rules; unset: the system's own folders.
  std::optional<std::vector<std::string>> udevRuleFolders;
  // Tests drive the worker's turns themselves.
  bool startWorker = true;
  // The notification-area icon on the session bus.
  bool useTrayIcon = true;
  // Profiles follow the desktop's focused application (tests without a desktop turn it off or
  // give their own source through the hooks).
  bool followDesktopFocus = true;
  // The update server: the software-update switch (the program sets it from its build; off, only
  // the catalog's firmware is offered), its debug folders, and its address ("" for the
  // program's own).
  bool softwareUpdate = false;
  bool debugServer = false;
  std::wstring updateServer;
};

// What the window asks of the rest of the program.  Each has a default; the routes of later
// dialogs (settings, profile popup, pairing) do nothing until they are given; the file choosers
// default to the desktop's dialogs and the text typing to pasting on X11.
struct MainWindowHooks {
  // Ends the process at once (after the worker has stopped and the icon is gone).
  std::function<void(int exitCode)> endProcess;
  // Whether the desktop shows the notification-area icon.
  std::function<bool()> trayHostAvailable;
  // The skinned message box: 1 (OK) or 2 (cancel), -1 when it could not be shown.
  std::function<int(plat::HWND owner, const std::wstring& title, const std::wstring& text, int style)> messageBox;
  // Shows the wait dialog over the owner and runs its modal loop until it is closed.
  std::function<void(plat::HWND owner)> runWaitDialog;
  // ShellExecute "open": a program with its parameters, or a document.
  std::function<bool(const std::wstring& file, const std::wstring& parameters)> shellOpen;
  // The settings dialog (settings button, WM_COMMAND 102).
  std::function<void(plat::HWND owner)> openSettingsDialog;
  // The profile popup, in screen coordinates; it reports with message 1705.
  std::function<void(plat::HWND owner, Tessel::CRect screenRect)> openProfileDialog;
  // The dialog that links profiles to programs, the given profile chosen first.
  std::function<void(plat::HWND owner, int profile)> openProgramLinks;
  // The pairing dialog, run modally (the pairing flag is set around it).
  std::function<void(plat::HWND owner)> runPairingDialog;
  // The firmware flashing for the mouse (2) or the receiver (3) after a newer version was found.
  std::function<void(plat::HWND owner, int which)> startFirmwareFlash;
  // Told after the upgrade dialog of a flash has closed: the progress values it showed and
  // whether the flash worked (nothing is told when the flash did not start).
  std::function<void(const std::vector<int>& progress, bool succeeded)> firmwareFlashed;
  // Told after the download dialog of a firmware package has closed: the progress values it
  // showed and whether a checked package is ready.
  std::function<void(const std::vector<int>& progress, bool ready)> packageDownloaded;
  // The file chooser of the profile import (save false) and export (save true); empty: cancelled.
  std::function<std::wstring(plat::HWND owner, bool save)> chooseProfileFile;
  // The file chooser of the macro page's import (save false) and export (save true).
  std::function<std::wstring(plat::HWND owner, bool save)> chooseMacroFile;
  // The source of the desktop's keyboard and pointer input (recording macros); null: none.
  std::function<std::unique_ptr<plat::GlobalInputSource>()> makeInputSource;
  // The file chooser of the key page's program to start; empty: cancelled.
  std::function<std::wstring(plat::HWND owner)> chooseProgramFile;
  // Types a stored text into the focused application; false when it could not.
  std::function<bool(const std::wstring& text)> typeText;
  // The tray menu: shows one item (id, text) at the cursor and returns the chosen id or 0.
  std::function<unsigned(plat::HWND owner, unsigned id, const std::wstring& text)> trayMenu;
  // The source of the focused application; empty: the desktop's (when the parts allow it).
  std::function<std::unique_ptr<plat::FocusSource>()> makeFocusSource;
  // Shows a desktop notification; empty: the desktop's notification service.
  std::function<void(const std::wstring& summary, const std::wstring& body)> notify;
};
