#include "platform/window/X11TextPaster.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/os/TextConvert.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kReadTimeoutMs = 1000;  // the earlier owner's answer with its text
constexpr int kGraceMs = 200;         // further requests of the same paste after the first
constexpr int kKeyHoldMs = 100;       // V is held this long (applied by the server)

// Xlib's default error handler ends the process.  A program that asks for our text and then
// closes its window makes our answer fail (BadWindow): such errors on our connections are
// ignored; errors of other connections (the window backend's) go to the handler that was there.
std::mutex g_displaysLock;
std::vector<Display*> g_displays;
XErrorHandler g_previousHandler = nullptr;

int IgnoreOurErrors(Display* display, XErrorEvent* error) {
  {
    std::lock_guard<std::mutex> hold(g_displaysLock);
    if (std::find(g_displays.begin(), g_displays.end(), display) != g_displays.end()) return 0;
  }
  return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

Display* OpenOurDisplay() {
  static std::once_flag installed;
  std::call_once(installed, [] { g_previousHandler = XSetErrorHandler(IgnoreOurErrors); });
  Display* display = XOpenDisplay(nullptr);
  if (display != nullptr) {
    std::lock_guard<std::mutex> hold(g_displaysLock);
    g_displays.push_back(display);
  }
  return display;
}

void CloseOurDisplay(Display* display) {
  XCloseDisplay(display);
  std::lock_guard<std::mutex> hold(g_displaysLock);
  g_displays.erase(std::remove(g_displays.begin(), g_displays.end(), display), g_displays.end());
}

bool IsWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (wayland != nullptr && *wayland != '\0') || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

struct Atoms {
  Atom clipboard, utf8, targets, text, property;
  explicit Atoms(Display* d)
      : clipboard(XInternAtom(d, "CLIPBOARD", False)),
        utf8(XInternAtom(d, "UTF8_STRING", False)),
        targets(XInternAtom(d, "TARGETS", False)),
        text(XInternAtom(d, "TEXT", False)),
        property(XInternAtom(d, "ORVEK_CLIPBOARD", False)) {}
};

// One X connection with a window of its own that owns the CLIPBOARD while text is served.
class Session {
 public:
  Session(Display* display, int stopFd) : m_d(display), m_stopFd(stopFd), m_atoms(display) {
    m_window = XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), 0, 0, 1, 1, 0, 0, 0);
  }
  ~Session() {
    XDestroyWindow(m_d, m_window);
    CloseOurDisplay(m_d);
  }

  // The clipboard's text as its owner gives it; nullopt when it has no owner or no text.
  std::optional<std::string> ReadClipboard() {
    if (XGetSelectionOwner(m_d, m_atoms.clipboard) == None) return std::nullopt;
    XConvertSelection(m_d, m_atoms.clipboard, m_atoms.utf8, m_atoms.property, m_window, CurrentTime);
    XFlush(m_d);
    std::optional<std::string> result;
    bool answered = false;
    const auto deadline = Clock::now() + milliseconds(kReadTimeoutMs);
    while (!answered && Wait(deadline)) {
      while (XPending(m_d) > 0 && !answered) {
        XEvent ev;
        XNextEvent(m_d, &ev);
        if (ev.type != SelectionNotify || ev.xselection.requestor != m_window) continue;
        answered = true;
        if (ev.xselection.property == None) break;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_d, m_window, m_atoms.property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr) {
          // Large texts come in increments (INCR); those are not kept.
          if (format == 8 && (type == m_atoms.utf8 || type == XA_STRING)) {
            result = std::string(reinterpret_cast<const char*>(data), count);
          }
          XFree(data);
        }
      }
    }
    return result;
  }

  bool TakeClipboard() {
    XSetSelectionOwner(m_d, m_atoms.clipboard, m_window, CurrentTime);
    return XGetSelectionOwner(m_d, m_atoms.clipboard) == m_window;
  }
  void GiveUpClipboard() {
    if (XGetSelectionOwner(m_d, m_atoms.clipboard) == m_window)
      XSetSelectionOwner(m_d, m_atoms.clipboard, None, CurrentTime);
    XFlush(m_d);
  }

  // Ctrl+V with XTest, with the modifiers the user holds let go first.  They are not pressed
  // again: the user may have let go meanwhile, and a modifier pressed by us would then stay
  // down.
  bool PressCtrlV() {
    const KeyCode ctrl = XKeysymToKeycode(m_d, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(m_d, XK_v);
    if (ctrl == 0 || v == 0) return false;
    char keys[32] = {};
    XQueryKeymap(m_d, keys);
    if (XModifierKeymap* map = XGetModifierMapping(m_d)) {
      std::vector<KeyCode> held;
      for (int i = 0; i < 8 * map->max_keypermod; ++i) {
        const KeyCode code = map->modifiermap[i];
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0 &&
            std::find(held.begin(), held.end(), code) == held.end()) {
          held.push_back(code);
        }
      }
      XFreeModifiermap(map);
      for (KeyCode code : held) XTestFakeKeyEvent(m_d, code, False, 0);
    }
    XTestFakeKeyEvent(m_d, ctrl, True, 0);
    XTestFakeKeyEvent(m_d, v, True, 0);
    XTestFakeKeyEvent(m_d, v, False, kKeyHoldMs);
    XTestFakeKeyEvent(m_d, ctrl, False, 0);
    XFlush(m_d);
    return true;
  }

  // Serves text until the deadline, until a stop is asked for or the clipboard is taken by
  // another program.  With untilFetched it ends kGraceMs after the first text was handed out.
  // True when text was handed out.
  bool Serve(const std::wstring& text, Clock::time_point deadline, bool untilFetched) {
    bool fetched = false;
    while (!m_lost && Wait(deadline)) {
      while (XPending(m_d) > 0) {
        XEvent ev;
        XNextEvent(m_d, &ev);
        if (ev.type == SelectionClear && ev.xselectionclear.selection == m_atoms.clipboard) {
          m_lost = true;
        } else if (ev.type == SelectionRequest) {
          if (Answer(ev.xselectionrequest, text) && untilFetched && !fetched) {
            fetched = true;
            deadline = std::min(deadline, Clock::now() + milliseconds(kGraceMs));
          }
        }
      }
    }
    return fetched;
  }

  bool Lost() const { return m_lost; }
  bool Stopped() const { return m_stopped; }

 private:
  // Waits for events or the stop signal until the deadline (time_point::max(): no deadline).
  // False when the deadline passed or a stop was asked for.
  bool Wait(Clock::time_point deadline) {
    XFlush(m_d);
    if (XPending(m_d) > 0) return true;
    pollfd fds[2] = {{ConnectionNumber(m_d), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    int timeout = -1;
    if (deadline != Clock::time_point::max()) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      timeout = static_cast<int>(left);
    }
    const int r = ::poll(fds, 2, timeout);
    if (r <= 0) return r < 0 && errno == EINTR;
    if ((fds[1].revents & POLLIN) != 0) {
      m_stopped = true;
      return false;
    }
    return (fds[0].revents & (POLLERR | POLLHUP)) == 0;
  }

  // True when the text itself was handed out.
  bool Answer(const XSelectionRequestEvent& r, const std::wstring& text) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = r.display;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None;
    const Atom property = r.property != None ? r.property : r.target;  // obsolete requestors name none
    bool handedOut = false;
    if (r.selection == m_atoms.clipboard && r.target == m_atoms.targets) {
      Atom list[] = {m_atoms.targets, m_atoms.utf8, m_atoms.text, XA_STRING};
      XChangeProperty(m_d, r.requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(list),
                      4);
      reply.property = property;
    } else if (r.selection == m_atoms.clipboard &&
               (r.target == m_atoms.utf8 || r.target == m_atoms.text || r.target == XA_STRING)) {
      std::string bytes;
      if (r.target == XA_STRING) {
        for (wchar_t c : text) bytes.push_back(c < 0x100 ? static_cast<char>(c) : '?');  // Latin-1
      } else {
        bytes = ToUtf8(text);
      }
      XChangeProperty(m_d, r.requestor, property, r.target == XA_STRING ? XA_STRING : m_atoms.utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
      reply.property = property;
      handedOut = true;
    }
    XSendEvent(m_d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_d);
    return handedOut;
  }

  Display* m_d;
  int m_stopFd;
  Atoms m_atoms;
  Window m_window = None;
  bool m_lost = false;
  bool m_stopped = false;
};

}  // namespace

struct X11TextPaster::Impl {
  std::mutex lock;
  std::thread worker;
  int stopFd = -1;
  std::atomic<int> fetchTimeoutMs{2000};
  // The earlier clipboard text the worker keeps serving (it hands it to the next paste).
  std::optional<std::wstring> kept;

  void Stop() {
    if (!worker.joinable()) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopFd, &one, sizeof one);
    worker.join();
    uint64_t drained = 0;
    [[maybe_unused]] const ssize_t m = ::read(stopFd, &drained, sizeof drained);
  }

  void Run(const std::wstring& text, std::optional<std::wstring> earlier, const std::function<void(Result)>& done) {
    Display* display = IsWaylandSession() ? nullptr : OpenOurDisplay();
    int event = 0, error = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
      if (display != nullptr) CloseOurDisplay(display);
      done(Result::NoX11);
      return;
    }
    Session session(display, stopFd);
    // The text the clipboard held: from its owner, or the one our previous paste kept.
    if (!earlier) {
      if (std::optional<std::string> read = session.ReadClipboard()) earlier = FromUtf8(*read);
    }
    // A newer paste came first: this one ends before it has touched the clipboard.
    if (session.Stopped()) {
      done(Result::Failed);
      return;
    }
    if (!session.TakeClipboard() || !session.PressCtrlV()) {
      session.GiveUpClipboard();
      done(Result::Failed);
      return;
    }
    const bool fetched = session.Serve(text, Clock::now() + milliseconds(fetchTimeoutMs.load()), /*untilFetched=*/true);
    // The clipboard is as it was before the caller hears of the paste.
    if (!earlier && !session.Lost()) session.GiveUpClipboard();  // it held no text: left empty
    if (earlier && !session.Lost()) {
      std::lock_guard<std::mutex> hold(lock);
      kept = earlier;  // a paste started later takes it over
    }
    done(fetched ? Result::Pasted : Result::NotFetched);
    if (!earlier || session.Lost() || session.Stopped()) return;
    session.Serve(*earlier, Clock::time_point::max(), /*untilFetched=*/false);
    std::lock_guard<std::mutex> hold(lock);
    if (session.Lost()) kept.reset();  // another program took the clipboard
  }
};

X11TextPaster::X11TextPaster() : m_impl(std::make_unique<Impl>()) {
  m_impl->stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

X11TextPaster::~X11TextPaster() {
  m_impl->Stop();
  if (m_impl->stopFd >= 0) ::close(m_impl->stopFd);
}

bool X11TextPaster::Available() {
  if (IsWaylandSession()) return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool xtest = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
  XCloseDisplay(display);
  return xtest;
}

void X11TextPaster::SetFetchTimeout(int milliseconds) {
  m_impl->fetchTimeoutMs = milliseconds;
}

void X11TextPaster::Start(const std::wstring& text, std::function<void(Result)> done) {
  if (!done) done = [](Result) {};
  if (text.empty()) {
    done(Result::Pasted);
    return;
  }
  Impl& d = *m_impl;
  d.Stop();
  std::optional<std::wstring> earlier;
  {
    std::lock_guard<std::mutex> hold(d.lock);
    earlier = std::move(d.kept);
    d.kept.reset();
  }
  d.worker = std::thread([&d, text, earlier, done = std::move(done)] { d.Run(text, earlier, done); });
}

X11TextPaster::Result X11TextPaster::Paste(const std::wstring& text) {
  auto result = std::make_shared<std::promise<Result>>();
  std::future<Result> answer = result->get_future();
  Start(text, [result](Result r) { result->set_value(r); });
  return answer.get();
}

}  // namespace plat
