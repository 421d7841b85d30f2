/*
 * Checks how the headless backend turns simulated mouse, wheel and keyboard input into window
 * messages. The tests cover client coordinates, capture, hover and leave tracking, double-click
 * rules, disabled windows, key translation, Alt+F4 and caption dragging. Input goes in through the
 * backend's Click, MoveMouse, ButtonDown/Up, Wheel and Key calls. Pump dispatches what they queue,
 * and Advance moves the manual clock for the cases that depend on time. Results are read back from
 * the shared Recorder.
 */
#include "platform/window/Input.h"

#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

class InputTest : public HeadlessTest {
 protected:
  // The input messages a window could get, so an empty result shows that none arrived.
  std::vector<UINT> Mouse(HWND w) {
    return Recorder::Get().Sequence(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                        WM_RBUTTONUP, WM_MOUSEWHEEL, WM_MOUSEMOVE, WM_KEYDOWN, WM_CHAR});
  }
};

TEST_F(InputTest, ClicksCarryClientCoordinatesAndKeyState) {
  HWND w = Popup(L"w", RECT{100, 100, 300, 200});
  Pump();
  Headless().Click(w, POINT{20, 30});
  Pump();
  auto downs = Recorder::Get().Of(w, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  // The click point is given in client coordinates and arrives unchanged in lParam, although the
  // window itself sits at 100,100.
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 20);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 30);
  // MK_LBUTTON is set in wParam while the button is down and cleared on the up message.
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
  auto ups = Recorder::Get().Of(w, WM_LBUTTONUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam & MK_LBUTTON, 0u);
  EXPECT_EQ(GetActiveWindow(), w);  // the click activated it
}

TEST_F(InputTest, ReleaseOutsideTheWindowStillReachesTheCapturingWindow) {
  HWND w = Popup(L"w", RECT{100, 100, 300, 200});
  HWND other = Popup(L"other", RECT{400, 100, 500, 200});
  Pump();
  Headless().MoveMouse(w, POINT{10, 10});
  Headless().ButtonDown();
  // Capture is taken after the press, so the release goes to w even though the pointer is over
  // other by then.
  SetCapture(w);
  Headless().MoveMouse(POINT{450, 150});  // over the other window
  Headless().ButtonUp();
  Pump();
  auto ups = Recorder::Get().Of(w, WM_LBUTTONUP);
  ASSERT_EQ(ups.size(), 1u);
  // Screen x 450 minus the window's left edge 100 gives client x 350.
  EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 350);
  EXPECT_TRUE(Recorder::Get().Of(other, WM_LBUTTONUP).empty());
  EXPECT_TRUE(Recorder::Get().Of(other, WM_MOUSEMOVE).empty());
  Headless().MoveMouse(POINT{50, 50});  // left of the window: negative client x
  Pump();
  // Screen x 50 minus 100 gives -50; GET_X_LPARAM keeps the sign.
  EXPECT_EQ(GET_X_LPARAM(Recorder::Get().Of(w, WM_MOUSEMOVE).back().lParam), -50);
  ReleaseCapture();
  Pump();
  // Releasing capture tells the window that lost it with exactly one WM_CAPTURECHANGED.
  ASSERT_EQ(Recorder::Get().Of(w, WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, HoverAfterTheHoverTimeAndOneLeaveWhenThePointerGoes) {
  HWND w = Popup(L"w", RECT{0, 0, 100, 100});
  Pump();
  Headless().MoveMouse(w, POINT{50, 50});
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = w;
  tme.dwHoverTime = 400;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  // 399 ms is one millisecond short of the 400 ms hover time, so no hover yet; the next
  // millisecond delivers it.
  Advance(399);
  EXPECT_TRUE(Recorder::Get().Of(w, WM_MOUSEHOVER).empty());
  Advance(1);
  ASSERT_EQ(Recorder::Get().Of(w, WM_MOUSEHOVER).size(), 1u);
  // lParam holds the client point of the pointer, 50,50.
  EXPECT_EQ(Recorder::Get().Of(w, WM_MOUSEHOVER)[0].lParam, MAKELPARAM(50, 50));
  Advance(1000);
  EXPECT_EQ(Recorder::Get().Of(w, WM_MOUSEHOVER).size(), 1u);  // once per request
  // Two moves outside the window still give only one WM_MOUSELEAVE.
  Headless().MoveMouse(POINT{500, 500});
  Headless().MoveMouse(POINT{600, 500});
  Pump();
  EXPECT_EQ(Recorder::Get().Of(w, WM_MOUSELEAVE).size(), 1u);
  // Asking while the pointer is elsewhere answers at once.
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Pump();
  EXPECT_EQ(Recorder::Get().Of(w, WM_MOUSELEAVE).size(), 2u);
}

TEST_F(InputTest, DoubleClickNeedsTheClassStyleTimeAndDistance) {
  struct Case {
    const char* name;
    bool classDbl;
    int gapMs;
    int dx;
    bool expectDbl;
  };
  // Each case clicks at 10,10 and then at 10+dx,10, gapMs apart. Only the first case is close
  // enough in both time and distance and uses the class with CS_DBLCLKS. A double click replaces
  // the second WM_LBUTTONDOWN, so there is 1 down with it and 2 without.
  const Case cases[] = {{"within time and distance", true, 300, 1, true},
                        {"too slow", true, 600, 0, false},
                        {"too far", true, 100, 5, false},
                        {"class without double clicks", false, 100, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Popup(L"w", RECT{0, 0, 100, 100}, 0, nullptr, c.classDbl);
    Pump();
    Recorder::Get().Clear();
    Headless().Click(w, POINT{10, 10});
    Advance(c.gapMs);
    Headless().Click(w, POINT{10 + c.dx, 10});
    Pump();
    EXPECT_EQ(Recorder::Get().Of(w, WM_LBUTTONDBLCLK).size(), c.expectDbl ? 1u : 0u);
    EXPECT_EQ(Recorder::Get().Of(w, WM_LBUTTONDOWN).size(), c.expectDbl ? 1u : 2u);
    DestroyWindow(w);
    // Runs the clock past any double-click interval, so the next case's first click cannot pair
    // with this one.
    Advance(1000);
  }
}

TEST_F(InputTest, WheelDeltaInTheHighWordAndScreenCoordinates) {
  HWND w = Popup(L"w", RECT{100, 100, 300, 200});
  Pump();
  Headless().MoveMouse(w, POINT{5, 6});
  // WHEEL_DELTA is 120, so -240 is two notches toward the user.
  Headless().Wheel(-240);
  Pump();
  auto wheels = Recorder::Get().Of(w, WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -240);
  // Unlike button messages, the wheel lParam holds screen coordinates: client 5,6 plus the window
  // origin 100,100 gives 105,106.
  EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), 105);
  EXPECT_EQ(GET_Y_LPARAM(wheels[0].lParam), 106);
}

TEST_F(InputTest, ADisabledWindowGetsNoInput) {
  HWND w = Popup(L"w", RECT{0, 0, 100, 100});
  SetFocus(w);
  Pump();
  // After this, the click, wheel and key press, even with SetFocus called again, must produce none
  // of the messages Mouse lists.
  EnableWindow(w, 0);
  EXPECT_FALSE(IsWindowEnabled(w));
  Recorder::Get().Clear();
  Headless().Click(w, POINT{10, 10});
  Headless().Wheel(120);
  SetFocus(w);
  Headless().KeyPress('A');
  Pump();
  EXPECT_TRUE(Mouse(w).empty());
  // Enabling the window again restores click delivery.
  EnableWindow(w, 1);
  Headless().Click(w, POINT{10, 10});
  Pump();
  EXPECT_EQ(Recorder::Get().Of(w, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputTest, KeysGoToTheFocusWindowAndTranslateToCharacters) {
  HWND w = Popup(L"w", RECT{0, 0, 100, 100});
  SetFocus(w);
  Pump();
  Headless().KeyPress('A');
  Headless().KeyDown(VK_SHIFT);
  Headless().KeyPress('B');
  Headless().KeyUp(VK_SHIFT);
  Pump();  // TranslateMessage queues the characters of the keys behind what is queued
  Headless().TypeText(L"中");
  Pump();
  std::wstring typed;
  for (const Seen& s : Recorder::Get().Of(w, WM_CHAR)) typed += static_cast<wchar_t>(s.wParam);
  // 'A' pressed without shift becomes 'a', 'B' with shift held stays 'B', and the typed character
  // follows them.
  EXPECT_EQ(typed, L"aB中");
  EXPECT_EQ(Recorder::Get().Of(w, WM_KEYDOWN).front().wParam, static_cast<WPARAM>('A'));
  // After KeyUp the high bit, which means pressed, is clear.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, AltF4IsSeenThroughTheKeyStateAndClosesTheWindow) {
  HWND w = Popup(L"w", RECT{0, 0, 100, 100});
  SetFocus(w);
  Pump();
  Headless().KeyDown(VK_MENU);
  // Both the thread key state and the async key state report Alt pressed before any message is
  // pumped.
  EXPECT_NE(GetKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
  Headless().KeyDown(VK_F4);
  Pump();
  // With Alt held, both the Alt key and F4 arrive as WM_SYSKEYDOWN, which gives two.
  ASSERT_EQ(Recorder::Get().Of(w, WM_SYSKEYDOWN).size(), 2u);
  EXPECT_FALSE(IsWindow(w));  // SC_CLOSE, then WM_CLOSE's default
  Headless().KeyUp(VK_F4);
  Headless().KeyUp(VK_MENU);
}

TEST_F(InputTest, CaptionPressMovesTheWindowUntilRelease) {
  HWND w = Popup(L"w", RECT{100, 100, 300, 200});
  Pump();
  Headless().MoveMouse(w, POINT{10, 10});
  Headless().ButtonDown();
  Pump();
  // WM_NCLBUTTONDOWN with HTCAPTION starts a move that follows the pointer until the button goes
  // up, so the later move to 400,400 must leave the window where it is.
  SendMessageW(w, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);
  Headless().MoveMouse(POINT{160, 130});
  Headless().ButtonUp();
  Headless().MoveMouse(POINT{400, 400});
  RECT r;
  GetWindowRect(w, &r);
  // The press was at screen 110,110 and the release at 160,130. That is a 50,20 drag, so the
  // top-left corner moves from 100,100 to 150,120.
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 120);
}

}  // namespace
}  // namespace window_test
