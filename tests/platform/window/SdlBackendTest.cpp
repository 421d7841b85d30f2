// Smoke test of the SDL backend on a real (virtual) X display: a borderless window is shown,
// painted, clicked and read back.
#include "platform/window/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/Clipboard.h"
#include "platform/window/DesktopScale.h"
#include "platform/window/Ime.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTimer.h"
#include "tests/platform/window/RootResources.h"

namespace {

using namespace plat;

int g_downs = 0;
POINT g_downAt;

LRESULT SmokeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    gfx::GetDCSurface(dc)->Fill(0xFF2060C0);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_LBUTTONDOWN) {
    ++g_downs;
    g_downAt = MakePoint(lParam);
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The desktop's scale comes from the X display's resources (Xft.dpi), as desktops set it; a
// process that is not DPI aware then opens its first window that much larger, within the screen.
TEST(SdlBackendTest, XftDpiOfTheDisplayIsTheMonitorsDpi) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const plat_test::RootResources resources("Xcursor.size:\t24\nXft.dpi:\t192\n");
  ASSERT_TRUE(resources.Set());

  std::string error;
  ASSERT_TRUE(InitWindowBackend(BackendKind::Sdl, &error)) << error;
  EXPECT_EQ(GetMonitorDpi(), 192);
  ASSERT_FALSE(IsProcessDPIAware());
  EXPECT_DOUBLE_EQ(GetWindowScale(), 2.0);
  // 2560 x 1560 does not fit this screen: shrunk evenly into its work area.
  RECT work;
  GetWorkArea(&work.left, &work.top, &work.right, &work.bottom);
  const RECT first = ScaledFirstWindowRect(RECT{0, 0, 1280, 780});
  EXPECT_LE(RectWidth(first), RectWidth(work));
  EXPECT_LE(RectHeight(first), RectHeight(work));
  EXPECT_NEAR(static_cast<double>(RectWidth(first)) / RectHeight(first), 1280.0 / 780.0, 0.01);
  ShutdownWindowBackend();
}

TEST(SdlBackendTest, BorderlessWindowPaintsAndReceivesAClick) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display";
  }
  std::string error;
  ASSERT_TRUE(InitWindowBackend(BackendKind::Sdl, &error)) << error;
  auto* sdl = dynamic_cast<SdlBackend*>(CurrentBackend());
  ASSERT_NE(sdl, nullptr);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);

  WNDCLASSEXW cls;
  cls.lpszClassName = L"Smoke";
  cls.lpfnWndProc = SmokeProc;
  ASSERT_NE(RegisterClassExW(&cls), 0);
  HWND w = CreateWindowExW(0, L"Smoke", L"smoke", WS_POPUP | WS_VISIBLE, 40, 40, 160, 120, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  SDL_Window* native = sdl->NativeWindow(w);
  ASSERT_NE(native, nullptr);
  EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_BORDERLESS, 0u);

  SetTimer(w, 1, 3000, nullptr);  // the loop's safety net: real time on a real display
  MSG msg;
  bool clicked = false;
  // The window was painted as it was shown: the click may go in before the first message.
  while (g_downs == 0) {
    if (!clicked && !GetUpdateRect(w, nullptr, 0)) {
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.windowID = SDL_GetWindowID(native);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.clicks = 1;
      e.button.x = 30;
      e.button.y = 20;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
      clicked = true;
    }
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0 || msg.message == WM_TIMER) break;
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(g_downs, 1);
  EXPECT_EQ(g_downAt.x, 30);
  EXPECT_EQ(g_downAt.y, 20);
  sdl->PumpEvents();  // presents what was painted
  std::uint32_t shown = 0;
  ASSERT_TRUE(sdl->ReadShownPixel(w, 80, 60, &shown));
  EXPECT_EQ(shown & 0xFFFFFF, 0x2060C0u);
  DestroyWindow(w);
  ShutdownWindowBackend();
}

TEST(SdlBackendTest, TextInputOnlyWhileWantedAndTheClipboardIsTheDesktops) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display";
  }
  std::string error;
  ASSERT_TRUE(InitWindowBackend(BackendKind::Sdl, &error)) << error;
  WNDCLASSEXW cls;
  cls.lpszClassName = L"SmokeText";
  cls.lpfnWndProc = DefWindowProcW;
  RegisterClassExW(&cls);
  HWND w = CreateWindowExW(0, L"SmokeText", L"text", WS_POPUP | WS_VISIBLE, 40, 40, 160, 120, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());  // not while no edit has the focus
  BeginTextInput(w);
  EXPECT_TRUE(SDL_IsTextInputActive());
  EndTextInput(w);
  EXPECT_FALSE(SDL_IsTextInputActive());

  SetClipboardText(L"配置 Profile 1");
  char* shown = SDL_GetClipboardText();
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown, "配置 Profile 1");
  SDL_free(shown);
  ASSERT_EQ(SDL_SetClipboardText("from the desktop"), 0);
  EXPECT_EQ(GetClipboardText(), L"from the desktop");
  DestroyWindow(w);
  ShutdownWindowBackend();
}

}  // namespace
