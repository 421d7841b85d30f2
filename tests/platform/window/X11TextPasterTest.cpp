// Typing a text by pasting it, under a virtual X server: a window of the test takes the focus,
// pastes the CLIPBOARD when it gets Ctrl+V (as X11 programs do, fetching the text after the key
// press), and owned the clipboard's earlier text before; the paster must hand over the text and
// put the earlier text back.
#include "platform/window/X11TextPaster.h"

// gtest before Xlib: Xlib's macros (None, Bool) would break gtest's names.
#include <gmock/gmock.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Result = plat::X11TextPaster::Result;
using testing::ElementsAre;

// Reads the CLIPBOARD as text over a connection of its own; nullopt when it has no owner or
// the owner gives no text.
std::optional<std::string> ReadClipboard() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return std::nullopt;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom property = XInternAtom(d, "TEST_READ", False);
  std::optional<std::string> text;
  if (XGetSelectionOwner(d, clipboard) != None) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
    XFlush(d);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (XPending(d) == 0) {
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        ::poll(&fd, 1, 50);
        continue;
      }
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != SelectionNotify) continue;
      if (ev.xselection.property != None) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data != nullptr) {
          text = std::string(reinterpret_cast<char*>(data), count);
          XFree(data);
        }
      }
      break;
    }
  }
  XCloseDisplay(d);
  return text;
}

bool ClipboardHasOwner() {
  Display* d = XOpenDisplay(nullptr);
  const bool owned = XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False)) != None;
  XCloseDisplay(d);
  return owned;
}

// The test's window: focused, pasting on Ctrl+V, and serving the earlier clipboard text it
// owns until another program takes the clipboard.
class PasteTarget {
 public:
  // pastes false: the window takes the keys but never asks for the text.
  explicit PasteTarget(const std::string& earlier, bool pastes = true) : m_earlier(earlier), m_pastes(pastes) {
    m_d = XOpenDisplay(nullptr);
    m_clipboard = XInternAtom(m_d, "CLIPBOARD", False);
    m_utf8 = XInternAtom(m_d, "UTF8_STRING", False);
    m_property = XInternAtom(m_d, "TEST_PASTE", False);
    m_window = XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(m_d, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(m_d, m_window);
    for (XEvent ev;;) {
      XNextEvent(m_d, &ev);
      if (ev.type == MapNotify) break;
    }
    XSetInputFocus(m_d, m_window, RevertToParent, CurrentTime);
    // Without an earlier text the clipboard starts empty, whatever an earlier test left.
    XSetSelectionOwner(m_d, m_clipboard, m_earlier.empty() ? None : m_window, CurrentTime);
    XSync(m_d, False);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { Loop(); });
  }
  ~PasteTarget() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_stopFd, &one, sizeof one);
    m_thread.join();
    ::close(m_stopFd);
    XDestroyWindow(m_d, m_window);
    XCloseDisplay(m_d);
  }

  std::vector<std::string> Pasted() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait_for(hold, 3s, [&] { return !m_pasted.empty(); });
    return m_pasted;
  }
  std::vector<unsigned> CtrlVStates() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_states;
  }

 private:
  void Loop() {
    for (;;) {
      if (XPending(m_d) == 0) {
        pollfd fds[2] = {{ConnectionNumber(m_d), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        ::poll(fds, 2, -1);
        if ((fds[1].revents & POLLIN) != 0) return;
        continue;
      }
      XEvent ev;
      XNextEvent(m_d, &ev);
      if (ev.type == KeyPress && XLookupKeysym(&ev.xkey, 0) == XK_v && (ev.xkey.state & ControlMask) != 0) {
        {
          std::lock_guard<std::mutex> hold(m_lock);
          m_states.push_back(ev.xkey.state);
        }
        if (m_pastes) XConvertSelection(m_d, m_clipboard, m_utf8, m_property, m_window, ev.xkey.time);
      } else if (ev.type == SelectionNotify && ev.xselection.property != None) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_d, m_window, m_property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        std::lock_guard<std::mutex> hold(m_lock);
        m_pasted.emplace_back(data != nullptr ? std::string(reinterpret_cast<char*>(data), count) : std::string());
        if (data != nullptr) XFree(data);
        m_changed.notify_all();
      } else if (ev.type == SelectionRequest) {
        const XSelectionRequestEvent& r = ev.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        reply.property = None;
        if (r.target == m_utf8) {
          XChangeProperty(m_d, r.requestor, r.property, m_utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(m_earlier.data()), static_cast<int>(m_earlier.size()));
          reply.property = r.property;
        }
        XSendEvent(m_d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
      }
      XFlush(m_d);
    }
  }

  Display* m_d = nullptr;
  Window m_window = None;
  Atom m_clipboard, m_utf8, m_property;
  std::string m_earlier;
  bool m_pastes;
  int m_stopFd = -1;
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::string> m_pasted;
  std::vector<unsigned> m_states;
};

// A virtual X server resets when its last client leaves, and refuses connections meanwhile: one
// connection stays open for the whole run.
class KeepServer : public ::testing::Environment {
 public:
  void SetUp() override {
    // The test's own windows answer programs that may be gone by then: their errors are no
    // failure (Xlib's default handler would end the test program).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    m_d = std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
  }
  void TearDown() override {
    if (m_d != nullptr) XCloseDisplay(m_d);
  }

 private:
  Display* m_d = nullptr;
};
[[maybe_unused]] ::testing::Environment* const g_keepServer = ::testing::AddGlobalTestEnvironment(new KeepServer);

class X11TextPasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(plat::X11TextPaster::Available());
  }
};

TEST_F(X11TextPasterTest, TheFocusedWindowPastesTheTextAndTheEarlierClipboardComesBack) {
  PasteTarget target("what the user copied");
  plat::X11TextPaster paster;
  EXPECT_EQ(paster.Paste(L"gg wp, 文本 ✓"), Result::Pasted);
  EXPECT_THAT(target.Pasted(), ElementsAre("gg wp, 文本 ✓"));
  EXPECT_EQ(ReadClipboard(), std::optional<std::string>("what the user copied"));

  // A second paste while the earlier text is kept: it is kept again afterwards.
  EXPECT_EQ(paster.Paste(L"second"), Result::Pasted);
  EXPECT_EQ(ReadClipboard(), std::optional<std::string>("what the user copied"));
}

TEST_F(X11TextPasterTest, APasteStartedDuringAnotherEndsWithTheLastTextPastedAndTheClipboardBack) {
  PasteTarget target("earlier");
  plat::X11TextPaster paster;
  std::promise<Result> first;
  paster.Start(L"one", [&](Result r) { first.set_value(r); });
  EXPECT_EQ(paster.Paste(L"two"), Result::Pasted);
  first.get_future().wait();
  EXPECT_EQ(target.Pasted().back(), "two");
  EXPECT_EQ(ReadClipboard(), std::optional<std::string>("earlier"));
}

TEST_F(X11TextPasterTest, AHeldShiftDoesNotTurnThePasteIntoCtrlShiftV) {
  PasteTarget target("");
  Display* d = XOpenDisplay(nullptr);
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  XTestFakeKeyEvent(d, shift, True, 0);
  XSync(d, False);
  plat::X11TextPaster paster;
  EXPECT_EQ(paster.Paste(L"lower case"), Result::Pasted);
  ASSERT_EQ(target.CtrlVStates().size(), 1u);
  EXPECT_EQ(target.CtrlVStates()[0] & ShiftMask, 0u);
  XTestFakeKeyEvent(d, shift, False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  // The clipboard held no text before: it holds none afterwards.
  EXPECT_FALSE(ClipboardHasOwner());
}

TEST_F(X11TextPasterTest, APasteNobodyFetchesEndsAndStillGivesTheClipboardBack) {
  PasteTarget target("earlier", /*pastes=*/false);
  plat::X11TextPaster paster;
  paster.SetFetchTimeout(300);
  EXPECT_EQ(paster.Paste(L"lost"), Result::NotFetched);
  EXPECT_EQ(ReadClipboard(), std::optional<std::string>("earlier"));
}

TEST(X11TextPasterSession, WaylandSessionsAndMissingDisplaysCannotType) {
  {
    testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_FALSE(plat::X11TextPaster::Available());
    plat::X11TextPaster paster;
    EXPECT_EQ(paster.Paste(L"x"), Result::NoX11);
  }
  testing_support::ScopedEnv noDisplay("DISPLAY", ":987");
  EXPECT_FALSE(plat::X11TextPaster::Available());
  plat::X11TextPaster paster;
  EXPECT_EQ(paster.Paste(L"x"), Result::NoX11);
  EXPECT_EQ(paster.Paste(L""), Result::Pasted);  // nothing to type
}

}  // namespace
