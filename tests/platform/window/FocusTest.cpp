/*
 * Checks focus and activation in the headless window backend. Each test makes recording popups
 * through the fixture, then changes activation with the backend's simulated input and focus
 * switches or with direct calls. It then compares the per-window message record and the global
 * foreground, active and focus windows with what is expected. The record is cleared just before
 * the action under test, so each expected sequence holds only that action's messages.
 */
#include "platform/window/Focus.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/window/Paint.h"
#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

class FocusTest : public HeadlessTest {};

// The filter for Sequence. Other messages the windows get, such as painting, are left out, so the
// expected lists hold only activation and focus traffic.
const std::vector<UINT> kActivation{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS};

TEST_F(FocusTest, AnotherProgramTakingTheFocusDeactivatesTheWindow) {
  HWND w = Popup(L"w", RECT{0, 0, 100, 100});
  Pump();
  ASSERT_EQ(GetForegroundWindow(), w);
  ASSERT_EQ(GetFocus(), w);
  Recorder::Get().Clear();

  // Losing to another program sends the deactivation half in this order and leaves no foreground
  // or focus window. wParam 0 on WM_NCACTIVATE and WM_ACTIVATEAPP, and WA_INACTIVE on WM_ACTIVATE,
  // mark the deactivation.
  Headless().FocusToOtherProgram();
  EXPECT_EQ(Recorder::Get().Sequence(w, kActivation),
            (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  auto nc = Recorder::Get().Of(w, WM_NCACTIVATE);
  EXPECT_EQ(nc[0].wParam, 0u);
  EXPECT_EQ(LOWORD(Recorder::Get().Of(w, WM_ACTIVATE)[0].wParam), WA_INACTIVE);
  EXPECT_EQ(Recorder::Get().Of(w, WM_ACTIVATEAPP)[0].wParam, 0u);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  Recorder::Get().Clear();

  // Coming back reverses the order: the program-level WM_ACTIVATEAPP comes first, then window
  // activation, then WM_SETFOCUS.
  Headless().FocusBackTo(w);
  EXPECT_EQ(Recorder::Get().Sequence(w, kActivation),
            (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(GetForegroundWindow(), w);
  EXPECT_EQ(GetFocus(), w);
}

TEST_F(FocusTest, ClosingAnOwnedPopupGivesTheActivationBackToTheOwner) {
  HWND owner = Popup(L"owner", RECT{0, 0, 300, 300});
  HWND popup = Popup(L"popup", RECT{10, 10, 100, 100}, WS_EX_TOOLWINDOW, owner);
  Pump();
  EXPECT_EQ(GetActiveWindow(), popup);
  Recorder::Get().Clear();
  Headless().Click(owner, POINT{250, 250});  // outside the popup: the owner is activated
  Pump();
  ASSERT_FALSE(Recorder::Get().Of(popup, WM_NCACTIVATE).empty());
  EXPECT_EQ(Recorder::Get().Of(popup, WM_NCACTIVATE)[0].wParam, 0u);
  EXPECT_EQ(GetActiveWindow(), owner);
  // The popup is made active again just before it is destroyed, so the check below shows that
  // destroying it hands activation to its owner.
  SetActiveWindow(popup);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(FocusTest, FocusMovesBetweenWindowsWithKillAndSet) {
  HWND a = Popup(L"a", RECT{0, 0, 10, 10});
  HWND b = Popup(L"b", RECT{0, 0, 10, 10});
  Pump();
  // b was created last and so holds the focus; SetFocus returns the window that had the focus
  // before.
  EXPECT_EQ(SetFocus(a), b);
  Recorder::Get().Clear();
  EXPECT_EQ(SetFocus(b), a);
  auto kill = Recorder::Get().Of(a, WM_KILLFOCUS);
  ASSERT_EQ(kill.size(), 1u);
  // WM_KILLFOCUS carries in wParam the window that receives the focus next.
  EXPECT_EQ(kill[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(Recorder::Get().Of(b, WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(FocusTest, BringingAHiddenWindowForwardFromAnotherThread) {
  HWND main = Popup(L"main", RECT{0, 0, 100, 100});
  HWND other = Popup(L"other", RECT{0, 0, 100, 100});
  ShowWindow(main, SW_HIDE);
  Pump();
  ASSERT_EQ(GetActiveWindow(), other);
  // This thread does not own main. The WM_NULL it posts last marks the end of its calls for the
  // loop below.
  std::thread listener([main] {
    SetForegroundWindow(main);
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    BringWindowToTop(main);
    PostMessageW(main, WM_NULL, 0, 0);
  });
  MSG msg;
  // The owning thread keeps dispatching until main is visible, is in the foreground and the
  // WM_NULL posted last has been read.
  while (!(IsWindowVisible(main) && GetForegroundWindow() == main && msg.message == WM_NULL)) {
    ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
    DispatchMessageW(&msg);
  }
  listener.join();
  // The desktop's first child is the top of the z-order, so main must now lie above other.
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), main);
}

}  // namespace
}  // namespace window_test
