// What a page asks of the main window: its controls, the settings store, the active profile
// and model, the device task queue, the connection, the skinned message box.  The main window
// implements it; the pages never see the controller itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "device/DeviceTask.h"
#include "device/DeviceView.h"

namespace Tessel {
class MControl;
}
class SettingsStore;

class PageHost {
 public:
  virtual ~PageHost() = default;

  // The first control built with that id (null when its class is not available), and every
  // control built with it (several rows may share an id).
  virtual Tessel::MControl* Control(unsigned id) const = 0;
  virtual std::vector<Tessel::MControl*> Controls(unsigned id) const = 0;

  virtual SettingsStore& Store() = 0;
  virtual int GetProfileId() const = 0;
  virtual int GetDeviceType() const = 0;
  virtual ConnectionView Connection() const = 0;
  // Client height / 780.
  virtual float GetScale() const = 0;

  virtual void QueueDeviceTask(DeviceTask task) = 0;
  // Which page task 20 restores (the device protocol's reset selector).
  virtual void SetRefreshFlags(int flags) = 0;
  // The stage the page selected is the one the mouse's stage reports are compared with.
  virtual void RememberDpiStage(int stage) = 0;
  // The lighting mode the lighting page shows.
  virtual int GetLightMode() const = 0;
  virtual void SetLightMode(int mode) = 0;

  // The skinned message box with language texts: 1 (OK) or 2 (cancel); -1 when it could not be
  // shown.
  virtual int AskMessageBox(int titleId, int textId, int style) = 0;

  // The macro or text library changed: the key page refills the lists it offers for buttons.
  virtual void LibraryChanged() = 0;
  // The file chooser for macro files (open, or save with save true); empty when cancelled.
  virtual std::wstring ChooseMacroFile(bool save) = 0;
  // A context menu at the cursor: items of (item id, language text).  The choice arrives at the
  // page as notifyMsg with the item id in lParam.
  virtual void ShowMenu(unsigned notifyMsg, const std::vector<std::pair<long, int>>& items) = 0;
};
