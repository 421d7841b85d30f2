// What a page asks of the main window: its controls, the settings store, the active profile
// and model, the device task queue, the connection, the skinned message box.  The main window
// implements it; the pages never see the controller itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "device/DefaultKeyAssignment.h"
#include "device/DeviceTask.h"
#include "device/DeviceView.h"
#include "platform/os/GlobalInput.h"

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

  // The key page: the model's default button functions, the place of its Default/Save row for
  // a function type, the file chooser for a program to start (empty when cancelled), and the
  // switch to the macro page.
  virtual std::vector<DefaultKeyAssignment> DefaultKeys() const = 0;
  virtual void PlaceKeyButtons(int functionType) = 0;
  virtual std::wstring ChooseProgramFile() = 0;
  virtual void ShowMacroPage() = 0;

  // The desktop's keyboard and pointer input reaches sink until StopInputCapture: false when it
  // cannot be captured.  seesOtherWindows is false where only this program's windows are seen.
  virtual bool StartInputCapture(plat::RawInputSink sink, bool& seesOtherWindows) = 0;
  virtual void StopInputCapture() = 0;
  // Whether the pointer is over the control now.
  virtual bool CursorOver(unsigned id) const = 0;
};
