// Keyboard and pointer input of the whole desktop, not only of the program's windows: what the
// macro recorder and the key capture fields listen to.  On X11 it is read from the X input
// extension's raw events on a connection of its own; on Wayland only the program's own windows
// can be seen, and the source says so.
#pragma once

#include <functional>
#include <memory>

namespace plat {

// One input event as the desktop reports it.
struct RawInput {
  enum class Device { Keyboard, Mouse, Other };
  Device device = Device::Other;
  bool down = true;
  // Keyboard: the virtual-key code.  Mouse: the pointer button number (1 left, 2 middle,
  // 3 right, 4/5 wheel forward/backward, 6/7 sideways, 8 back, 9 forward).
  int code = 0;
};

using RawInputSink = std::function<void(const RawInput&)>;

class GlobalInputSource {
 public:
  virtual ~GlobalInputSource() = default;
  // Events reach sink on the user-interface thread until Stop; false when the desktop refused
  // (nothing will arrive).
  virtual bool Start(RawInputSink sink) = 0;
  virtual void Stop() = 0;
  // False where only the program's own windows are seen (Wayland).
  virtual bool SeesOtherWindows() const = 0;
};

// The desktop's source: the X input extension on X11; null where there is none.
std::unique_ptr<GlobalInputSource> MakeDesktopInputSource();

}  // namespace plat
