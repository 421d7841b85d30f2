// The desktop's focus source on X11.  A window manager names the active window in the root
// window's _NET_ACTIVE_WINDOW property; without one the input focus is the truth.  Both are
// watched by events only: property changes of the root window, and, only where no window
// manager names the active window, focus changes of the top-level windows (each new one is
// watched as it is created).  The connection is our own;
// the event loop's watcher tells us when it has something to read, so an idle desktop costs
// nothing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/FocusSource.h"
#include "platform/os/TextConvert.h"
#include "platform/window/FdWatcher.h"

namespace plat {
namespace {

// Windows go away while we look at them (BadWindow): on our connections that is no error worth
// ending the program for.  Errors of other connections go to the handler that was there.
std::mutex g_ourLock;
std::vector<Display*> g_ours;
XErrorHandler g_previous = nullptr;

int IgnoreOurErrors(Display* display, XErrorEvent* error) {
  {
    std::lock_guard<std::mutex> hold(g_ourLock);
    if (std::find(g_ours.begin(), g_ours.end(), display) != g_ours.end()) return 0;
  }
  return g_previous != nullptr ? g_previous(display, error) : 0;
}

bool IsWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (wayland != nullptr && *wayland != '\0') || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

// A property's items (format 32 items come as longs); empty when it is missing or of another
// type (AnyPropertyType: any type of format 32).
std::vector<unsigned long> LongProperty(Display* d, Window w, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(d, w, property, 0, LONG_MAX / 4, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && (actual == type || type == AnyPropertyType) && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

std::string TextProperty(Display* d, Window w, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) == Success &&
      data != nullptr && actual == type && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

std::wstring ExecutableOf(unsigned long pid) {
  if (pid == 0) return std::wstring();
  const std::string proc = "/proc/" + std::to_string(pid);
  char target[4096];
  const ssize_t n = readlink((proc + "/exe").c_str(), target, sizeof target - 1);
  std::string path;
  if (n > 0) {
    path.assign(target, static_cast<std::size_t>(n));
    // A program replaced while it runs reads "<path> (deleted)".
    constexpr const char* kDeleted = " (deleted)";
    if (path.size() > std::strlen(kDeleted) && path.ends_with(kDeleted)) path.resize(path.size() - std::strlen(kDeleted));
  }
  const std::size_t slash = path.rfind('/');
  return FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

class X11FocusSource : public FocusSource {
 public:
  ~X11FocusSource() override { Stop(); }

  bool Start(FocusSink sink) override {
    Stop();
    if (!Open()) return false;
    const Window root = DefaultRootWindow(m_d);
    if (!LongProperty(m_d, root, m_active, AnyPropertyType).empty()) {
      // A window manager names the active window: its property changes are all there is to hear.
      XSelectInput(m_d, root, PropertyChangeMask);
    } else {
      // Without one, the focus changes of every top-level window, each new one as it appears.
      XSelectInput(m_d, root, PropertyChangeMask | SubstructureNotifyMask);
      Window parent = None, rootReturn = None, *children = nullptr;
      unsigned count = 0;
      if (XQueryTree(m_d, root, &rootReturn, &parent, &children, &count) != 0 && children != nullptr) {
        for (unsigned i = 0; i < count; ++i) XSelectInput(m_d, children[i], FocusChangeMask);
        XFree(children);
      }
    }
    XFlush(m_d);
    m_watch = WatchFileDescriptor(ConnectionNumber(m_d), [this] { Drain(); });
    if (m_watch == 0) {
      Stop();
      return false;
    }
    m_sink = std::move(sink);
    m_last = Focused();
    if (m_sink) m_sink(m_last);
    return true;
  }

  void Stop() override {
    if (m_watch != 0) UnwatchFileDescriptor(m_watch);
    m_watch = 0;
    m_sink = nullptr;
    if (m_d == nullptr) return;
    XCloseDisplay(m_d);
    std::lock_guard<std::mutex> hold(g_ourLock);
    g_ours.erase(std::remove(g_ours.begin(), g_ours.end(), m_d), g_ours.end());
    m_d = nullptr;
  }

  std::vector<OpenWindow> ListWindows() override {
    const bool opened = m_d != nullptr || Open();
    std::vector<OpenWindow> windows;
    if (!opened) return windows;
    const Window root = DefaultRootWindow(m_d);
    std::vector<unsigned long> clients = LongProperty(m_d, root, m_clientList, XA_WINDOW);
    if (clients.empty()) {
      // No window manager lists them: the mapped top-level windows.
      Window parent = None, rootReturn = None, *children = nullptr;
      unsigned count = 0;
      if (XQueryTree(m_d, root, &rootReturn, &parent, &children, &count) != 0 && children != nullptr) {
        for (unsigned i = 0; i < count; ++i) {
          XWindowAttributes a;
          if (XGetWindowAttributes(m_d, children[i], &a) != 0 && a.map_state == IsViewable) {
            clients.push_back(children[i]);
          }
        }
        XFree(children);
      }
    }
    for (unsigned long w : clients) {
      OpenWindow window;
      window.app = AppOf(w);
      if (window.app.own || window.app.LinkName().empty()) continue;
      std::string title = TextProperty(m_d, w, m_wmName, m_utf8);
      if (title.empty()) title = TextProperty(m_d, w, XA_WM_NAME, XA_STRING);
      window.title = FromUtf8(title);
      ReadIcon(w, window);
      windows.push_back(std::move(window));
    }
    // Events read meanwhile wait in the connection's queue, where the watcher cannot see them.
    if (m_watch != 0) Drain();
    return windows;
  }

 private:
  bool Open() {
    static std::once_flag installed;
    std::call_once(installed, [] { g_previous = XSetErrorHandler(IgnoreOurErrors); });
    m_d = XOpenDisplay(nullptr);
    if (m_d == nullptr) return false;
    {
      std::lock_guard<std::mutex> hold(g_ourLock);
      g_ours.push_back(m_d);
    }
    m_active = XInternAtom(m_d, "_NET_ACTIVE_WINDOW", False);
    m_clientList = XInternAtom(m_d, "_NET_CLIENT_LIST", False);
    m_pid = XInternAtom(m_d, "_NET_WM_PID", False);
    m_wmName = XInternAtom(m_d, "_NET_WM_NAME", False);
    m_icon = XInternAtom(m_d, "_NET_WM_ICON", False);
    m_utf8 = XInternAtom(m_d, "UTF8_STRING", False);
    return true;
  }

  void Drain() {
    // Reading the focused window's properties can queue events that arrive meanwhile; the
    // watcher sees only the socket, so they are handled here before returning.
    while (DrainOnce() && m_d != nullptr && XQLength(m_d) > 0) {
    }
  }

  // True when the focused application was looked up again.
  bool DrainOnce() {
    bool changed = false;
    while (m_d != nullptr && XPending(m_d) > 0) {
      XEvent ev;
      XNextEvent(m_d, &ev);
      switch (ev.type) {
        case PropertyNotify:
          if (ev.xproperty.atom == m_active) changed = true;
          break;
        case CreateNotify:
          XSelectInput(m_d, ev.xcreatewindow.window, FocusChangeMask);
          break;
        case FocusIn:
        case FocusOut:
        case DestroyNotify:
          changed = true;
          break;
        default:
          break;
      }
    }
    if (!changed || m_d == nullptr) return false;
    const FocusedApp now = Focused();
    if (now == m_last) return true;
    m_last = now;
    // The sink may stop the source: it is called last.
    if (m_sink) {
      FocusSink sink = m_sink;
      sink(now);
    }
    return true;
  }

  FocusedApp Focused() {
    const Window root = DefaultRootWindow(m_d);
    const std::vector<unsigned long> active = LongProperty(m_d, root, m_active, AnyPropertyType);
    if (!active.empty()) return active[0] != None ? AppOf(active[0]) : FocusedApp{};
    // No window manager names the active window: the input focus, up to a window with a class.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_d, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == root) return FocusedApp{};
    return AppOf(focus);
  }

  FocusedApp AppOf(Window w) {
    const Window root = DefaultRootWindow(m_d);
    FocusedApp app;
    for (int depth = 0; w != None && w != root && depth < 32; ++depth) {
      XClassHint hint{nullptr, nullptr};
      if (XGetClassHint(m_d, w, &hint) != 0) {
        if (hint.res_name != nullptr) app.instance = FromUtf8(hint.res_name);
        if (hint.res_class != nullptr) app.className = FromUtf8(hint.res_class);
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
        const std::vector<unsigned long> pid = LongProperty(m_d, w, m_pid, XA_CARDINAL);
        if (!pid.empty()) {
          app.own = pid[0] == static_cast<unsigned long>(getpid());
          app.executable = ExecutableOf(pid[0]);
        }
        return app;
      }
      Window parent = None, rootReturn = None, *children = nullptr;
      unsigned count = 0;
      if (XQueryTree(m_d, w, &rootReturn, &parent, &children, &count) == 0) break;
      if (children != nullptr) XFree(children);
      w = parent;
    }
    return app;
  }

  // The icon nearest to 32 pixels of the window's _NET_WM_ICON list (width, height, pixels ...).
  void ReadIcon(Window w, OpenWindow& window) {
    const std::vector<unsigned long> data = LongProperty(m_d, w, m_icon, XA_CARDINAL);
    std::size_t best = data.size();
    long bestDistance = LONG_MAX;
    for (std::size_t at = 0; at + 2 <= data.size();) {
      const unsigned long width = data[at], height = data[at + 1];
      if (width == 0 || height == 0 || width > 1024 || height > 1024 || width * height > data.size() - at - 2) break;
      const long distance = std::labs(static_cast<long>(width) - 32);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = at;
      }
      at += 2 + width * height;
    }
    if (best >= data.size()) return;
    window.iconWidth = static_cast<int>(data[best]);
    window.iconHeight = static_cast<int>(data[best + 1]);
    const std::size_t pixels = data[best] * data[best + 1];
    window.iconArgb.reserve(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      window.iconArgb.push_back(static_cast<std::uint32_t>(data[best + 2 + i] & 0xFFFFFFFFu));
    }
  }

  Display* m_d = nullptr;
  int m_watch = 0;
  FocusSink m_sink;
  FocusedApp m_last;
  Atom m_active = None, m_clientList = None, m_pid = None, m_wmName = None, m_icon = None, m_utf8 = None;
};

}  // namespace

bool CanFollowFocus() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0' && !IsWaylandSession();
}

std::unique_ptr<FocusSource> MakeDesktopFocusSource() {
  if (!CanFollowFocus()) return nullptr;
  return std::make_unique<X11FocusSource>();
}

}  // namespace plat
