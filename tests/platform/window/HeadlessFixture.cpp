/*
 * Keeps one process-wide record of the messages the test windows receive, and gives each test a
 * fresh headless backend. RecordingProc is the procedure of both test classes. It appends each
 * message to the Recorder under its mutex and then leaves it to default handling. Of and Sequence
 * filter the copy that All returns, so other threads can keep adding while they scan. SetUp
 * installs the manual clock before it starts the backend and registers the classes; TearDown shuts
 * the backend down before it drops the clock.
 */
#include "tests/platform/window/HeadlessFixture.h"

#include <string>

#include "platform/window/WindowStyles.h"

namespace window_test {

using namespace plat;

// A function-local static, so every test and thread shares one record, created on first use.
Recorder& Recorder::Get() {
  static Recorder recorder;
  return recorder;
}

void Recorder::Add(const Seen& s) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_seen.push_back(s);
}

std::vector<Seen> Recorder::All() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_seen;
}

std::vector<Seen> Recorder::Of(HWND hwnd, UINT msg) {
  std::vector<Seen> out;
  // Scans the copy from All, so the lock is not held during the loop.
  for (const Seen& s : All()) {
    if (s.hwnd == hwnd && s.msg == msg) out.push_back(s);
  }
  return out;
}

std::vector<UINT> Recorder::Sequence(HWND hwnd, const std::vector<UINT>& only) {
  std::vector<UINT> out;
  for (const Seen& s : All()) {
    // A null hwnd matches every window, and the result keeps arrival order. For example, with only
    // {WM_SETFOCUS}, a record of WM_PAINT then WM_SETFOCUS gives {WM_SETFOCUS}.
    if ((hwnd == nullptr || s.hwnd == hwnd) && std::find(only.begin(), only.end(), s.msg) != only.end()) {
      out.push_back(s.msg);
    }
  }
  return out;
}

void Recorder::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_seen.clear();
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message is recorded before DefWindowProcW runs, so messages that default handling sends in
  // turn appear after the one that caused them.
  Recorder::Get().Add(Seen{hwnd, msg, wParam, lParam});
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void HeadlessTest::SetUp() {
  // The scoped clock is set before the backend starts and released only after it shuts down, so
  // the backend runs on the manual clock throughout.
  m_scopedClock = std::make_unique<ScopedClock>(m_clock);
  std::string error;
  ASSERT_TRUE(InitWindowBackend(BackendKind::Headless, &error)) << error;
  // TestWnd has CS_DBLCLKS and TestWndNoDbl has no style; Popup chooses between them by its
  // doubleClicks argument.
  for (auto [name, style] : {std::pair{L"TestWnd", CS_DBLCLKS}, std::pair{L"TestWndNoDbl", 0u}}) {
    WNDCLASSEXW cls;
    cls.style = style;
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = name;
    RegisterClassExW(&cls);  // already there from an earlier test: fine
  }
  Recorder::Get().Clear();
}

void HeadlessTest::TearDown() {
  ShutdownWindowBackend();
  Recorder::Get().Clear();
  m_scopedClock.reset();
}

// The size comes from the rectangle: RECT{100,100,300,200} gives a 200 by 100 window at 100,100.
HWND HeadlessTest::Popup(const wchar_t* title, RECT r, DWORD exStyle, HWND owner, bool doubleClicks) {
  return CreateWindowExW(exStyle, doubleClicks ? L"TestWnd" : L"TestWndNoDbl", title, WS_POPUP | WS_VISIBLE, r.left,
                         r.top, RectWidth(r), RectHeight(r), owner, nullptr, nullptr, nullptr);
}

}  // namespace window_test
