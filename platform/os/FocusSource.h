// Which application has the desktop's focus, and which windows are open: what lets a profile
// follow the application in front.  On X11 it is read from the root window's active-window
// property (or, without a window manager, from the input focus) on a display connection of its
// own, only when the desktop reports a change.  On Wayland no client may see other clients'
// windows, and the source says so.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The application of a window, by every name a link may use.
struct FocusedApp {
  std::wstring instance;    // WM_CLASS instance name
  std::wstring className;   // WM_CLASS class name (or the application id)
  std::wstring executable;  // the file name of the process's executable, when known
  bool own = false;         // a window of this program
  // The name a new link to this application is given.
  std::wstring LinkName() const {
    if (!className.empty()) return className;
    return !instance.empty() ? instance : executable;
  }
  bool operator==(const FocusedApp&) const = default;
};

// An open top-level window, for the user to pick an application from.
struct OpenWindow {
  FocusedApp app;
  std::wstring title;
  int iconWidth = 0, iconHeight = 0;
  std::vector<std::uint32_t> iconArgb;  // ARGB, rows top down; empty without an icon
};

using FocusSink = std::function<void(const FocusedApp&)>;

class FocusSource {
 public:
  virtual ~FocusSource() = default;
  // The sink hears, on the thread that started the source, the focused application now and
  // after each change of the focus, until Stop.  False when the desktop cannot be watched.
  virtual bool Start(FocusSink sink) = 0;
  virtual void Stop() = 0;
  // The open windows of other programs that have a name (for linking).
  virtual std::vector<OpenWindow> ListWindows() = 0;
};

// False where the focused window of other programs cannot be seen (a Wayland session).
bool CanFollowFocus();
// The desktop's source (X11); null where there is none.
std::unique_ptr<FocusSource> MakeDesktopFocusSource();

}  // namespace plat
