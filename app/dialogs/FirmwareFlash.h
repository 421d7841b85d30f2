// Flashing the firmware the catalog check found newer: asks the user, makes sure the device can
// be flashed (a mouse only by cable), runs the flashing tool of the program folder's BurnTool/
// in the upgrade dialog, and afterwards has the device read again so the pages show the version
// it runs now.  A failure is said plainly; nothing is ever reported as flashed that was not.
//
// On Linux the udev rule of the program gives the logged-in user access to the devices, so no
// helper runs with administrator rights; only when the device manager found devices this user
// may not open does the tool start through the elevation helper, and the user is told why.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/FirmwareCheck.h"
#include "platform/window/Messages.h"

class DeviceLink;
class DeviceManager;

class FirmwareFlash {
 public:
  enum class Outcome { Declined, NeedsCable, NoFile, Flashed, Failed };

  struct Context {
    plat::HWND owner = nullptr;
    std::function<int(plat::HWND, const std::wstring&, const std::wstring&, int)> messageBox;
    DeviceLink* link = nullptr;
    DeviceManager* manager = nullptr;
    std::wstring programFolder;  // ends with "/"
    // Told when the upgrade dialog has closed (may be empty).
    std::function<void(const std::vector<int>& progress, bool succeeded)> flashed;
  };

  explicit FirmwareFlash(Context context) : m_context(std::move(context)) {}

  // Flashes target (what the check found for the mouse or the receiver).
  Outcome Run(bool receiver, const FirmwareTarget& target);
  // Flashes a package downloaded from the update server for the model devType (the user agreed
  // to it before the download).  The package is read and checked again first.
  Outcome RunPackage(bool receiver, int devType, const std::wstring& packagePath);
  // The product id a model's mouse or receiver shows in its recovery state (vendor 0x7768), as
  // the tool's argument writes it ("6d2E"); empty for an unknown model.
  static std::wstring RecoveryProductId(int devType, bool receiver);

  // "<program folder>firmware/<vid>_<pid>_<version>.fwpkg", ids as four lower-case hex digits.
  static std::wstring FirmwareFile(const std::wstring& programFolder, int vid, int pid, const std::wstring& version);
  static std::wstring ToolPath(const std::wstring& programFolder);
  // The tool's arguments: product id first, then vendor id (the mouse's without leading zeros,
  // the receiver's with four digits), the flashing collection, the file.
  static std::vector<std::wstring> ToolArguments(bool receiver, int vid, int pid, const std::wstring& file);

 private:
  int Ask(int titleId, const std::wstring& text, int style);
  // Starts the tool in the upgrade dialog and tells how it went.
  Outcome Flash(std::wstring program, std::vector<std::wstring> arguments);

  Context m_context;
};
