#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/LayeredWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/WindowTimer.h"
#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

class WindowTest : public HeadlessTest {};

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInOrder) {
  HWND parent = Popup(L"parent", RECT{0, 0, 200, 100});
  HWND child = CreateWindowExW(0, L"TestWnd", L"child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent, nullptr,
                               nullptr, nullptr);
  HWND owned = Popup(L"owned", RECT{20, 20, 80, 60}, 0, parent);
  ASSERT_NE(child, nullptr);
  const std::vector<UINT> lifecycle{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY};
  EXPECT_EQ(Recorder::Get().Sequence(child, lifecycle), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetParent(owned), parent);  // the owner of a popup
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  Recorder::Get().Clear();

  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : Recorder::Get().All()) {
    if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY) order.emplace_back(s.hwnd, s.msg);
  }
  // Owned windows go first, then WM_DESTROY parent to child and WM_NCDESTROY child to parent.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                         {owned, WM_NCDESTROY},
                                                         {parent, WM_DESTROY},
                                                         {child, WM_DESTROY},
                                                         {child, WM_NCDESTROY},
                                                         {parent, WM_NCDESTROY}}));
  for (HWND h : {parent, child, owned}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, EveryCallOnADestroyedHandleFailsSafely) {
  HWND w = Popup(L"gone", RECT{0, 0, 100, 100});
  SetPropW(w, L"x", reinterpret_cast<HANDLE>(1));
  ASSERT_TRUE(DestroyWindow(w));
  RECT r{1, 2, 3, 4};
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 5), 0);
  EXPECT_FALSE(GetWindowRect(w, &r));
  EXPECT_FALSE(SetWindowPos(w, nullptr, 0, 0, 10, 10, SWP_NOZORDER));
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
  EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u);
  EXPECT_FALSE(InvalidateRect(w, nullptr, 0));
  EXPECT_EQ(GetPropW(w, L"x"), nullptr);
  EXPECT_FALSE(SetWindowTextW(w, L"t"));
  EXPECT_EQ(GetWindowTextLengthW(w), 0);
  EXPECT_FALSE(DestroyWindow(w));
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(w, &ps), nullptr);
  EXPECT_EQ(GetDC(w), nullptr);
}

TEST_F(WindowTest, PropertiesAndFindWindowFindTheMainWindowAsASecondStartWould) {
  HWND other = Popup(L"MessageBox", RECT{0, 0, 10, 10});
  HWND main = Popup(L"Main", RECT{0, 0, 10, 10});
  ASSERT_TRUE(SetPropW(main, L"Marker", reinterpret_cast<HANDLE>(1)));
  EXPECT_EQ(GetPropW(main, L"MARKER"), reinterpret_cast<HANDLE>(1));  // names ignore case
  EXPECT_EQ(GetPropW(other, L"Marker"), nullptr);

  HWND found = nullptr;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    if (GetPropW(h, L"Marker") != nullptr) {
      found = h;
      break;
    }
  }
  EXPECT_EQ(found, main);
  EXPECT_EQ(FindWindowW(L"testwnd", L"MessageBox"), other);
  EXPECT_EQ(FindWindowA("TestWnd", "Main"), main);
  EXPECT_EQ(FindWindowW(nullptr, L"Main"), main);
  EXPECT_EQ(FindWindowW(L"TestWnd", L"main"), nullptr);  // titles are exact
  EXPECT_EQ(RemovePropW(main, L"marker"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(GetPropW(main, L"Marker"), nullptr);
  DestroyWindow(other);
  EXPECT_EQ(FindWindowW(L"TestWnd", L"MessageBox"), nullptr);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureSlot) {
  HWND w = Popup(L"sub", RECT{0, 0, 10, 10});
  static WNDPROC previous = nullptr;
  static int handled = 0;
  handled = 0;
  WNDPROC sub = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 1) return ++handled, 42;
    return CallWindowProcW(previous, h, m, wp, lp);
  };
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
  EXPECT_EQ(previous, &RecordingProc);
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 42);
  SendMessageW(w, WM_USER + 2, 0, 0);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Recorder::Get().Of(w, WM_USER + 2).size(), 1u);
  SetWindowLongPtrW(w, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 77);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)) & WS_POPUP, WS_POPUP);
}

TEST_F(WindowTest, CloseDestroysByDefaultAndTextRoundTrips) {
  HWND w = Popup(L"first", RECT{0, 0, 10, 10});
  ASSERT_TRUE(SetWindowTextW(w, L"ORVEK 驱动"));
  wchar_t buf[8];
  EXPECT_EQ(GetWindowTextW(w, buf, 8), 7);
  EXPECT_EQ(std::wstring(buf), L"ORVEK 驱");
  EXPECT_EQ(GetWindowTextString(w), L"ORVEK 驱动");
  PostMessageW(w, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, MinimiseMaximiseAndRestore) {
  Headless().SetScreen(1920, 1080, 96, RECT{0, 0, 1920, 1040});
  HWND w = Popup(L"main", RECT{100, 50, 1380, 830});
  EXPECT_TRUE(IsWindowVisible(w));
  ShowWindow(w, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_EQ(r.right - r.left, 1920);
  EXPECT_EQ(r.bottom - r.top, 1040);
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 1380);
  Recorder::Get().Clear();
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  ASSERT_FALSE(Recorder::Get().Of(w, WM_SIZE).empty());
  EXPECT_EQ(Recorder::Get().Of(w, WM_SIZE).back().wParam, SIZE_MINIMIZED);
  GetClientRect(w, &r);
  EXPECT_TRUE(IsRectEmpty(&r));
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_FALSE(IsIconic(w));
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 1280);
  ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(WindowTest, SetWindowPosSendsMoveAndSizeOnlyForRealChanges) {
  HWND w = Popup(L"pos", RECT{0, 0, 100, 100});
  Recorder::Get().Clear();
  SetWindowPos(w, nullptr, 10, 20, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Recorder::Get().Sequence(w, {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_MOVE}));
  Recorder::Get().Clear();
  SetWindowPos(w, nullptr, 10, 20, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);  // nothing changes
  EXPECT_TRUE(Recorder::Get().All().empty());
  MoveWindow(w, 10, 20, 50, 40, 1);
  ASSERT_EQ(Recorder::Get().Of(w, WM_SIZE).size(), 1u);
  EXPECT_EQ(Recorder::Get().Of(w, WM_SIZE)[0].lParam, MAKELPARAM(50, 40));
  EXPECT_EQ(GetWindowSurface(w)->Width(), 50);
}

TEST_F(WindowTest, TopmostWindowsStayInFrontInTheZOrder) {
  HWND a = Popup(L"a", RECT{0, 0, 10, 10});
  HWND top = Popup(L"top", RECT{0, 0, 10, 10}, WS_EX_TOPMOST);
  HWND b = Popup(L"b", RECT{0, 0, 10, 10});
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), top);
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  BringWindowToTop(a);
  EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), a);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), top);
}

TEST_F(WindowTest, LayeredContentScalesByConstantAlphaAndLetsClicksThroughClearPixels) {
  HWND below = Popup(L"below", RECT{0, 0, 100, 100});
  HWND layered = Popup(L"layered", RECT{0, 0, 100, 100}, WS_EX_LAYERED);
  gfx::Surface source(100, 100);
  source.Fill(0xFF204080);
  for (int y = 0; y < 100; ++y) source.Row(y)[0] = 0;  // a clear column at x = 0
  gfx::HDC dc = gfx::CreateSurfaceDC(&source);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
  POINT origin{0, 0};
  SIZE size{100, 100};
  EXPECT_FALSE(UpdateLayeredWindow(below, nullptr, &origin, &size, dc, &origin, 0, &blend, ULW_ALPHA));
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &origin, &size, dc, &origin, 0, &blend, ULW_ALPHA));
  gfx::DeleteSurfaceDC(dc);
  EXPECT_EQ(GetWindowSurface(layered)->PixelAt(50, 50), 0x80102040u);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), layered);
  EXPECT_EQ(WindowFromPoint(POINT{0, 50}), below);
  EXPECT_TRUE(LayeredWindowsHavePerPixelAlpha());
}

}  // namespace
}  // namespace window_test
