// A skinned dialog on the SDL backend under a virtual display: it opens with its first frame,
// paints its background and a control, answers a click with the control's notifications, and
// what the display shows is the dialog.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/os/Folders.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/SdlBackend.h"
#include "platform/window/WindowTimer.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/Notifications.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Tessel;

// Fills its memory DC once with orange while GetUpdate is false and blits the cached slot on every
// paint. A press sends NOTIFY_PRESSED, and a release inside the rect sends NOTIFY_CLICKED.
class ColourButton : public MControl {
 public:
  ColourButton(MObject* parent, unsigned id, CRect rect) : MControl(parent, id, rect) {}
  void DrawControl(gfx::HDC& hdc, CRect) override {
    if (!GetUpdate()) {
      PrepareMemDC(hdc, 1);
      gfx::Graphics g(GetMemDC());
      gfx::SolidBrush brush{gfx::Color(0xFFE0A020u)};
      g.FillRectangle(&brush, 0, 0, m_rect.Width(), m_rect.Height());
    }
    BlitSlot(hdc, 0);
  }
  int OnControlLButtonDown(unsigned, CPoint) override {
    SendMessageW(NOTIFY_PRESSED, 0, 0);
    return 1;
  }
  int OnControlLButtonUp(unsigned, CPoint pt) override {
    if (m_rect.PtInRect(pt)) SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
  }
};

// Frames its background with 6 pixels of bk.png and hosts the button with id 33 at
// (40,40)-(120,90). It keeps only that button's codes, in arrival order.
class ClickDialog : public MDialog {
 public:
  void InitUI(CRect) override {
    LoadBKImage(L"bk.png");
    SetBackMode(BACK_MODE_FRAME, 6);
    GetPaintManager().AddControl(new ColourButton(this, 33, CRect(40, 40, 120, 90)), 1);
  }
  long OnMessage(unsigned id, unsigned code, unsigned, long) override {
    if (id == 33) codes.push_back(code);
    return 0;
  }
  std::vector<unsigned> codes;
};

// Queues a synthetic SDL event for the given window. Motion and button events fill different
// members of the event union, and windowID routes the event to that window.
void Push(SDL_Window* window, Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(SdlDialog, SkinnedDialogPaintsAndAnswersAClick) {
  // A real SDL window needs an X11 or Wayland display, so the test is skipped without one.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  testing_support::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "skins/theme1");
  // A 24×24 image with a 6-pixel frame, matching the frame width 6 that InitUI gives SetBackMode.
  gfx::Surface bk(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool frame = x < 6 || y < 6 || x >= 18 || y >= 18;
      bk.Row(y)[x] = frame ? 0xFF49A0E6u : 0xFF202830u;
    }
  ASSERT_TRUE(bk.SavePng((folder.Path() / "skins/theme1/bk.png").string()));
  // Makes bk.png resolvable as skins/theme1/bk.png relative to the app folder.
  plat::SetAppFolder(folder.Folder());

  std::string error;
  ASSERT_TRUE(plat::InitWindowBackend(plat::BackendKind::Sdl, &error)) << error;
  auto* sdl = dynamic_cast<plat::SdlBackend*>(plat::CurrentBackend());
  ASSERT_NE(sdl, nullptr);
  {
    ClickDialog dialog;
    const plat::HWND hwnd = dialog.Create(nullptr, L"SDL dialog", 0x96000000, 0, CRect(60, 60, 300, 220));
    ASSERT_NE(hwnd, nullptr);
    SDL_Window* native = sdl->NativeWindow(hwnd);
    ASSERT_NE(native, nullptr);
    // Shown with its first frame: the window is up, its control in it, before the loop runs.
    EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN, 0u);
    std::uint32_t first = 0;
    // (80,60) lies inside the button, so the first frame already holds the control's colour.
    ASSERT_TRUE(sdl->ReadShownPixel(hwnd, 80, 60, &first));
    EXPECT_EQ(first & 0xFFFFFF, 0xE0A020u);
    plat::SetTimer(hwnd, 4242, 5000, nullptr);  // the loop's safety net: real time on a real display
    bool clicked = false;
    plat::MSG msg;
    // The loop stops on both codes, when GetMessageW ends, or when the 4242 timer fires after 5
    // seconds.
    while (dialog.codes.size() < 2 && plat::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == plat::WM_TIMER && msg.wParam == 4242) break;
      plat::DispatchMessageW(&msg);
      // The click is queued once, after the first paint is finished (no update rect is left), so
      // the button is drawn and ready.
      if (!clicked && !plat::GetUpdateRect(hwnd, nullptr, 0)) {
        // The move comes first so the pointer sits over the button at (70,60) before the press.
        Push(native, SDL_MOUSEMOTION, 70, 60);
        Push(native, SDL_MOUSEBUTTONDOWN, 70, 60);
        Push(native, SDL_MOUSEBUTTONUP, 70, 60);
        clicked = true;
      }
    }
    EXPECT_EQ(dialog.codes, (std::vector<unsigned>{NOTIFY_PRESSED, NOTIFY_CLICKED}));
    sdl->PumpEvents();  // presents what was painted
    std::uint32_t frame = 0, middle = 0, button = 0;
    ASSERT_TRUE(sdl->ReadShownPixel(hwnd, 2, 2, &frame));
    // In the 240×160 client, (2,2) falls in the 6-pixel frame and (200,120) in the middle, while
    // (80,60) falls on the button.
    ASSERT_TRUE(sdl->ReadShownPixel(hwnd, 200, 120, &middle));
    ASSERT_TRUE(sdl->ReadShownPixel(hwnd, 80, 60, &button));
    EXPECT_EQ(frame & 0xFFFFFF, 0x49A0E6u);
    EXPECT_EQ(middle & 0xFFFFFF, 0x202830u);
    EXPECT_EQ(button & 0xFFFFFF, 0xE0A020u);
    std::set<std::uint32_t> colours;
    // Samples every 8 pixels over the 240×160 client.
    for (int y = 0; y < 160; y += 8)
      for (int x = 0; x < 240; x += 8) {
        std::uint32_t p = 0;
        if (sdl->ReadShownPixel(hwnd, x, y, &p)) colours.insert(p & 0xFFFFFF);
      }
    EXPECT_GE(colours.size(), 3u);  // not a blank window
    // The window is destroyed and the dialog goes out of scope before the backend is shut down.
    dialog.DestroyWindow();
  }
  plat::ShutdownWindowBackend();
  // Clears the app folder before the temporary folder is deleted.
  plat::SetAppFolder(L"");
}

}  // namespace
