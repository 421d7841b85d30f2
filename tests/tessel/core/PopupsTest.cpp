// The generic popup, the loading window and the image list.
#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "tessel/core/LoadingWnd.h"
#include "tessel/core/MImageList.h"
#include "tessel/core/MPopupWnd.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// Adds nothing to TesselTest: headless backend, manual clock and temporary skin folder.
class PopupsTest : public TesselTest {};

// The control that opens the popup hears from it.
class Opener : public ProbeControl {
 public:
  using ProbeControl::ProbeControl;
  // Answers 5 so that a reply passed back through the popup can be told apart from the 0 returned
  // while no parent is set.
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long) override {
    heard.push_back({id, code, wParam});
    return 5;
  }
  struct Heard {
    unsigned id, code, wParam;
  };
  std::vector<Heard> heard;
};

TEST_F(PopupsTest, PopupReportsToItsOpenerAndClosesWhenItLosesTheActivation) {
  Opener* opener = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 600, 400), [&](ProbeDialog& d, CRect) {
    opener = new Opener(&d, 9, CRect(10, 10, 100, 40));
    d.GetPaintManager().AddControl(opener, 1);
  });
  MPopupWnd popup;
  EXPECT_EQ(popup.SendMessageToParent(2, 1, 0), 0);  // no parent yet
  popup.SetParent(opener);
  for (int round = 0; round < 2; ++round) {  // the opener keeps the popup and opens it again
    // Create runs in every round because the closing click destroys the window and nulls
    // GetSafeHwnd; the second round shows the same MPopupWnd object can be created again.
    ASSERT_NE(popup.Create(dialog->GetSafeHwnd(), L"Popup", 0x86000000, 0, CRect(10, 40, 210, 200)), nullptr);
    popup.ShowWindow(plat::SW_SHOWNORMAL);
    Pump();
    // The 5 is Opener's own answer, passed back through the popup.
    EXPECT_EQ(popup.SendMessageToParent(2, 3, 0), 5);
    // The point (400,300) lies outside the opener (10,10)-(100,40) and the popup
    // (10,40)-(210,200), so the dialog is activated away from the popup.
    ClickAt(dialog->GetSafeHwnd(), CPoint(400, 300));
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
  }
  // There is one entry per round, and none from the parentless call. The first argument of
  // SendMessageToParent arrives as the code and the second as wParam, while id is 0, not the
  // opener's 9.
  ASSERT_EQ(opener->heard.size(), 2u);
  EXPECT_EQ(opener->heard[0].id, 0u);
  EXPECT_EQ(opener->heard[0].code, 2u);
  EXPECT_EQ(opener->heard[0].wParam, 3u);
}

TEST_F(PopupsTest, LoadingWindowAnimatesOnItsTimerAndClosesWithItsButton) {
  // Three 10-pixel columns (red, green, blue), split by LoadAnimateImage into three frames 10
  // wide.
  WriteSkin("strip.png", 30, 10,
            [](int x, int) { return x < 10 ? 0xFFFF0000u : (x < 20 ? 0xFF00FF00u : 0xFF0000FFu); });
  WriteSkin("img_sys_close.png", 80, 20, [](int, int) { return 0xFFFFFFFFu; });
  LoadingWnd loading;
  ASSERT_EQ(loading.LoadAnimateImage(L"strip.png", 3), 1);
  ASSERT_NE(loading.Create(nullptr, L"Loading Window", 0x96000000, 0, CRect(100, 100, 300, 250)), nullptr);
  EXPECT_EQ(loading.IsAnimating(), 1);
  // The close rect is 20×20, the close image's height, with its right edge at 181 in a window 200
  // wide.
  EXPECT_EQ(loading.GetCloseRect(), CRect(161, 10, 181, 30));
  EXPECT_EQ(loading.GetCurrentFrame(), 0);
  // The frame steps once per tick and wraps after three: 0→1→2→0→1.
  Advance(4 * static_cast<int>(LoadingWnd::kTickMs));
  EXPECT_EQ(loading.GetCurrentFrame(), 1);  // four ticks, three frames
  const gfx::Surface shot = Headless().Snapshot(loading.GetSafeHwnd());
  // (100,75) is the centre of the 200×150 window, and green is the strip's second column.
  EXPECT_EQ(shot.PixelAt(100, 75), 0xFF00FF00u);  // the second frame in the middle
  // (170,20) falls inside the close rect 161..181 × 10..30.
  ClickAt(loading.GetSafeHwnd(), CPoint(170, 20));
  EXPECT_FALSE(plat::IsWindow(loading.GetSafeHwnd()));
}

TEST_F(PopupsTest, ImageListIndicesAndFrames) {
  const std::wstring folder = m_programFolder->Folder() + L"skins/theme1/";
  WriteSkin("icons.png", 40, 10, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; });
  MImageList list;
  EXPECT_EQ(list.AddImage(nullptr, 1, 2), -1);
  EXPECT_EQ(list.AddImage(L"icons.png", 1, 2), -1);  // taken literally: not found relative to the skins
  // The argument after the path is the id and the last is the frame count: id 1 with 2 frames of a
  // 40-wide image gives frameWidth 20.
  EXPECT_EQ(list.AddImage((folder + L"icons.png").c_str(), 1, 2), 0);
  // Index 5 is past the single stored image, so the insert is refused.
  EXPECT_EQ(list.InsertImage(5, (folder + L"icons.png").c_str(), 2, 2), -1);
  // Inserting at 0 moves the id-1 image to index 1.
  EXPECT_EQ(list.InsertImage(0, (folder + L"icons.png").c_str(), 3, 4), 0);
  // -1 appends, so the id-4 image lands at index 2.
  EXPECT_EQ(list.InsertImage(-1, (folder + L"icons.png").c_str(), 4, 1), 2);
  EXPECT_EQ(list.GetImageCount(), 3);
  EXPECT_EQ(list.GetImageDataByID(1)->frameWidth, 20);
  EXPECT_EQ(list.GetItemImageData(0)->id, 3);
  EXPECT_EQ(list.GetImagePathByID(4), folder + L"icons.png");
  gfx::Surface surface(40, 20);
  gfx::Graphics g(&surface);
  // The id-1 image has 2 frames of 20×10, and its frame 1 is the blue right half. Centred in 40×20
  // it covers x 10..30 and y 5..15, so (20,10) is blue and (5,10) stays untouched.
  list.DrawItemIcon(g, CRect(0, 0, 40, 20), 1, 1);  // frame 1 of item 1, centred
  EXPECT_EQ(surface.PixelAt(20, 10), 0xFF0000FFu);
  EXPECT_EQ(surface.PixelAt(5, 10), 0u);
  list.DelAllImages();
  EXPECT_EQ(list.GetImageCount(), 0);
}

}  // namespace
