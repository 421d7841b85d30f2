// The desktop's input source on X11: raw key and button events of the X input extension (2.0),
// read on a display connection of its own whose descriptor the event loop's watcher reports.
// Raw events reach the root window whichever window has the focus.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/GlobalInput.h"
#include "platform/window/FdWatcher.h"

namespace plat {
namespace {

struct KeysymVk {
  KeySym sym;
  int vk;
};
constexpr KeysymVk kKeys[] = {
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Escape, 27},
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_space, 32},
    {XK_Shift_L, 160},
    {XK_Shift_R, 161},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Alt_R, 165},
    {XK_ISO_Level3_Shift, 165},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Home, 36},
    {XK_End, 35},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Caps_Lock, 20},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    {XK_Pause, 19},
    {XK_Print, 44},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    {XK_minus, 189},
    {XK_equal, 187},
    {XK_bracketleft, 219},
    {XK_bracketright, 221},
    {XK_backslash, 220},
    {XK_semicolon, 186},
    {XK_apostrophe, 222},
    {XK_grave, 192},
    {XK_comma, 188},
    {XK_period, 190},
    {XK_slash, 191},
};

int VkOfKeysym(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return static_cast<int>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<int>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<int>('0' + (sym - XK_0));
  if (sym >= XK_F1 && sym <= XK_F24) return static_cast<int>(0x70 + (sym - XK_F1));
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<int>(96 + (sym - XK_KP_0));
  for (const KeysymVk& k : kKeys) {
    if (k.sym == sym) return k.vk;
  }
  return 0;
}

bool OnWayland() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return std::getenv("WAYLAND_DISPLAY") != nullptr || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

class X11InputSource : public GlobalInputSource {
 public:
  ~X11InputSource() override { Stop(); }

  bool Start(RawInputSink sink) override {
    Stop();
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) return false;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
    if (!XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(m_display, &major, &minor) != Success) {
      Stop();
      return false;
    }
    m_opcode = opcode;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    if (XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1) != Success) {
      Stop();
      return false;
    }
    XFlush(m_display);
    m_sink = std::move(sink);
    m_watch = WatchFileDescriptor(ConnectionNumber(m_display), [this] { Drain(); });
    if (m_watch == 0) {
      Stop();
      return false;
    }
    return true;
  }

  void Stop() override {
    if (m_watch != 0) UnwatchFileDescriptor(m_watch);
    m_watch = 0;
    if (m_display != nullptr) XCloseDisplay(m_display);
    m_display = nullptr;
    m_sink = nullptr;
  }

  bool SeesOtherWindows() const override { return !OnWayland(); }

 private:
  void Drain() {
    while (m_display != nullptr && XPending(m_display) > 0) {
      XEvent ev;
      XNextEvent(m_display, &ev);
      XGenericEventCookie* cookie = &ev.xcookie;
      if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie)) continue;
      const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
      RawInput input;
      switch (cookie->evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
          input.device = RawInput::Device::Keyboard;
          input.down = cookie->evtype == XI_RawKeyPress;
          input.code = VkOfKeysym(XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(raw->detail), 0, 0));
          break;
        default:
          input.device = RawInput::Device::Mouse;
          input.down = cookie->evtype == XI_RawButtonPress;
          input.code = raw->detail;
          break;
      }
      XFreeEventData(m_display, cookie);
      // The sink may stop the capture: it is called last.
      if (input.code != 0 && m_sink) {
        RawInputSink sink = m_sink;
        sink(input);
      }
    }
  }

  Display* m_display = nullptr;
  int m_opcode = 0;
  int m_watch = 0;
  RawInputSink m_sink;
};

}  // namespace

std::unique_ptr<GlobalInputSource> MakeDesktopInputSource() {
  if (std::getenv("DISPLAY") == nullptr) return nullptr;
  return std::make_unique<X11InputSource>();
}

}  // namespace plat
