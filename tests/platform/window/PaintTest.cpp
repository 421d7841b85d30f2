/*
 * Checks painting in the headless backend. It covers how invalid areas merge into one WM_PAINT,
 * when the first frame is drawn, and where WM_PAINT sits among posted messages. It also checks
 * that a handler that does not paint cannot keep the loop busy, and how child surfaces compose
 * into snapshots and PNG files. PaintingProc fills the update rectangle of its window's surface
 * with one pixel value and logs the rectangle in g_painted. PaintTest's SetUp clears the log after
 * registering the class.
 */
#include "platform/window/Paint.h"

#include <gtest/gtest.h>

#include "tests/platform/window/HeadlessFixture.h"
#include "tests/support/TempDir.h"

namespace window_test {
namespace {

using namespace plat;

// Each rcPaint that PaintingProc received, in order; tests clear it so they count only later
// paints.
std::vector<RECT> g_painted;

LRESULT PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    g_painted.push_back(ps.rcPaint);
    gfx::Surface* surface = gfx::GetDCSurface(dc);
    // Writes straight into the surface rows, only inside rcPaint, so pixels outside the update
    // area keep their earlier value.
    for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
      for (int x = ps.rcPaint.left; x < ps.rcPaint.right; ++x) surface->Row(y)[x] = 0xFF00FF00;
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class PaintTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSEXW cls;
    cls.lpszClassName = L"Painter";
    cls.lpfnWndProc = PaintingProc;
    RegisterClassExW(&cls);
    g_painted.clear();
  }
  HWND Painter() {
    return CreateWindowExW(0, L"Painter", L"p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr, nullptr,
                           nullptr);
  }
};

TEST_F(PaintTest, InvalidationsMergeIntoOnePaintOfTheUnion) {
  HWND w = Painter();
  Pump();
  ASSERT_EQ(g_painted.size(), 1u);  // the first paint after showing covers the window
  // A right edge of 100 is the full width of the 100 by 60 window.
  EXPECT_EQ(g_painted[0].right, 100);
  g_painted.clear();
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15}, outside{200, 200, 300, 300};
  InvalidateRect(w, &a, 0);
  InvalidateRect(w, &b, 0);
  // This area lies wholly outside the 100 by 60 window and adds nothing to the paint below.
  InvalidateRect(w, &outside, 0);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, 0));
  Pump();
  ASSERT_EQ(g_painted.size(), 1u);
  // The union of 10,10,20,20 and 30,5,40,15 is 10,5,40,20.
  EXPECT_EQ(g_painted[0].left, 10);
  EXPECT_EQ(g_painted[0].top, 5);
  EXPECT_EQ(g_painted[0].right, 40);
  EXPECT_EQ(g_painted[0].bottom, 20);
  // The paint validated the area, so no update is left.
  EXPECT_FALSE(GetUpdateRect(w, &update, 0));
  // Point 15,15 lies inside a, which the handler filled.
  EXPECT_EQ(Headless().Snapshot(w).PixelAt(15, 15), 0xFF00FF00u);
}

// The first frame comes with the window: showing it paints it at once, ahead of what waits in
// the queue, and the loop does not paint it again.
TEST_F(PaintTest, AWindowIsShownWithItsFirstFrame) {
  HWND w = CreateWindowExW(0, L"Painter", L"p", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(g_painted.empty());  // hidden: nothing painted yet
  // This message is posted before showing, yet the paint happens inside ShowWindow, before the
  // message is read.
  PostMessageW(w, WM_USER, 0, 0);
  ShowWindow(w, SW_SHOWNORMAL);
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(g_painted[0].right, 100);
  EXPECT_EQ(g_painted[0].bottom, 60);
  EXPECT_EQ(Headless().Snapshot(w).PixelAt(50, 30), 0xFF00FF00u);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, 0));
  Pump();
  // No second WM_PAINT follows for the frame already drawn.
  EXPECT_EQ(g_painted.size(), 1u);
}

TEST_F(PaintTest, PaintWaitsBehindPostedMessagesAndHiddenWindowsAreNotPainted) {
  HWND w = Painter();
  Pump();
  g_painted.clear();
  InvalidateRect(w, nullptr, 0);
  PostMessageW(w, WM_USER, 0, 0);
  MSG msg;
  // The posted message comes out before WM_PAINT, even though the invalidation came first.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ShowWindow(w, SW_HIDE);
  // A hidden window is not painted, neither by the loop nor by UpdateWindow.
  InvalidateRect(w, nullptr, 0);
  Pump();
  EXPECT_TRUE(g_painted.empty());
  UpdateWindow(w);
  EXPECT_TRUE(g_painted.empty());
}

TEST_F(PaintTest, AHandlerThatDoesNotPaintCannotMakeTheLoopSpin) {
  HWND w = Popup(L"lazy", RECT{0, 0, 50, 50});
  WNDPROC lazy = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return m == WM_PAINT ? 0 : DefWindowProcW(h, m, wp, lp);
  };
  // The new procedure returns from WM_PAINT without BeginPaint, so the area stays invalid.
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(lazy));
  InvalidateRect(w, nullptr, 0);
  // Pump's return value must stay under 10 even though the window is left invalid.
  EXPECT_LT(Pump(), 10);
}

TEST_F(PaintTest, ChildrenAreComposedAndTheWindowSavesAsPng) {
  HWND w = Painter();
  HWND child = CreateWindowExW(0, L"TestWnd", L"c", WS_CHILD | WS_VISIBLE, 70, 20, 10, 10, w, nullptr, nullptr,
                               nullptr);
  Pump();
  // The child's own surface is filled directly after the paints and then read back through the
  // parent's snapshot.
  GetWindowSurface(child)->Fill(0xFFFF0000);
  gfx::Surface shot = Headless().Snapshot(w);
  // The child sits at 70,20 with size 10, so parent point 75,25 shows the child's fill and 5,5
  // shows the parent's.
  EXPECT_EQ(shot.PixelAt(75, 25), 0xFFFF0000u);
  EXPECT_EQ(shot.PixelAt(5, 5), 0xFF00FF00u);
  testing_support::TempDir dir;
  const std::string path = (dir.Path() / "w.png").string();
  // SavePng writes the composed window; the test checks only that the file is not empty.
  ASSERT_TRUE(Headless().SavePng(w, path));
  EXPECT_FALSE(testing_support::ReadFileBytes(path).empty());
}

}  // namespace
}  // namespace window_test
