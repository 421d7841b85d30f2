// The main window's memory while pages come and go: a hidden page lets go of its drawing caches
// and of the skin images only it drew, a page shown again draws exactly as before, and the
// controls still shown draw the same from images that were released under them.
#include <cstring>

#include "app/MainWindowIds.h"
#include "app/pages/PerformancePageIds.h"
#include "platform/gfx/ImageCache.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Paint.h"
#include "tessel/core/MControl.h"
#include "tessel/core/PaintManager.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

constexpr unsigned kClicked = 2;

class MainWindowImagesTest : public MainWindowTest {
 protected:
  DeviceMainDlg& OpenWithMouse() {
    Plug(kWiredPid101);
    DeviceMainDlg& dlg = Open();
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    return dlg;
  }

  bool ShowPage(int tab) {
    const bool shown = dialog->ShowTabItem(tab);
    Pump();
    return shown;
  }

  gfx::Surface Shown() {
    const gfx::Surface* surface = plat::GetWindowSurface(Hwnd());
    return surface != nullptr ? *surface : gfx::Surface();
  }

  // Every control of the window forgets its cached appearance and the whole window is painted
  // again, so each visible control draws from its images.
  void RedrawEverything() {
    Tessel::PaintManager& paint = dialog->GetPaintManager();
    for (Tessel::MControl* c : paint.GetAreas()) c->ReleaseDrawingCaches();
    for (Tessel::MControl* c : paint.GetControls()) c->ReleaseDrawingCaches();
    paint.Invalidate();
    Pump();
  }
};

::testing::AssertionResult SamePixels(const gfx::Surface& actual, const gfx::Surface& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height() || actual.Empty())
    return ::testing::AssertionFailure() << "sizes differ or nothing was painted";
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.Row(y)[x] != expected.Row(y)[x])
        return ::testing::AssertionFailure() << "first difference at " << x << ", " << y;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(MainWindowImagesTest, AHiddenPageReleasesItsCachesAndImagesAndDrawsTheSameWhenShownAgain) {
  DeviceMainDlg& dlg = OpenWithMouse();
  ASSERT_TRUE(ShowPage(frame_id::kPerformanceTab));
  const gfx::Surface performance = Shown();
  Tessel::MControl* background = dlg.Control(perf_id::kBackground);
  ASSERT_NE(background, nullptr);
  EXPECT_NE(background->GetMemDC(), nullptr);
  // The DPI bar (the window's cache hands out its entry) is held by the slider's cache only.
  Tessel::ImgResInfo* bar = dlg.GetPaintManager().AddImgResInfo(L"img_dpi_bar.png", 1);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->GetImage()->HoldsPixels());
  EXPECT_EQ(bar->GetImage()->GetWidth(), static_cast<unsigned>(bar->frameWidth * bar->frameCount));

  ASSERT_TRUE(ShowPage(frame_id::kLightingTab));
  EXPECT_EQ(background->GetMemDC(), nullptr);
  const gfx::Surface lighting = Shown();
  RedrawEverything();
  EXPECT_TRUE(SamePixels(Shown(), lighting));

  // Shown again, the page draws itself afresh, decoding what it needs again.
  const std::size_t decodes = gfx::ImageCache::Shared().Decodes();
  ASSERT_TRUE(ShowPage(frame_id::kPerformanceTab));
  EXPECT_NE(background->GetMemDC(), nullptr);
  EXPECT_GT(gfx::ImageCache::Shared().Decodes(), decodes);
  EXPECT_TRUE(SamePixels(Shown(), performance));
}

TEST_F(MainWindowImagesTest, PicturesHeldOnlyByControlCachesAreDecodedAgainWhenTheyRedraw) {
  OpenWithMouse();
  const gfx::Surface home = Shown();
  // After the first paints the window keeps what its controls cached, not the pictures behind
  // (the device list's model pictures among them): drawing afresh decodes them again, and lets
  // them go again once they are in the caches.
  const std::size_t held = gfx::ImageCache::Shared().Count();
  const std::size_t decodes = gfx::ImageCache::Shared().Decodes();
  RedrawEverything();
  EXPECT_TRUE(SamePixels(Shown(), home));
  EXPECT_GT(gfx::ImageCache::Shared().Decodes(), decodes);
  EXPECT_LE(gfx::ImageCache::Shared().Count(), held);
}

}  // namespace
}  // namespace app_test
