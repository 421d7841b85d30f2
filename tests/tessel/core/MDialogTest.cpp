// Dialogs: closing with a result, the modal loop and WM_QUIT, centring, the style fix-up and
// the window form of the factory.
#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Manager.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// The fixture adds nothing to TesselTest.
class MDialogTest : public TesselTest {};

// Each close runs from a task posted before ShowModal, so it runs inside the modal loop. That loop
// returns the close's result: OK 1, Cancel and Close 2, Yes 6, No 7.
TEST_F(MDialogTest, CloseOperationsEndTheModalLoopWithTheirResult) {
  struct Case {
    void (MDialog::*close)();
    unsigned result;
  } cases[] = {
      {&MDialog::DoOK, 1}, {&MDialog::DoCancel, 2}, {&MDialog::DoClose, 2}, {&MDialog::DoYes, 6}, {&MDialog::DoNo, 7}};
  auto owner = MakeDialog(CRect(0, 0, 600, 400));
  for (const Case& c : cases) {
    ProbeDialog dialog;
    ASSERT_NE(
        dialog.Create(owner->GetSafeHwnd(), L"Modal", 0x86000000, plat::WS_EX_TOOLWINDOW, CRect(50, 50, 250, 150)),
        nullptr);
    bool ownerDisabledMeanwhile = false;
    // The task runs only once the modal loop pumps. By then the owner must already be disabled.
    plat::PostThreadTask(plat::GetCurrentThreadId(), [&] {
      ownerDisabledMeanwhile = !plat::IsWindowEnabled(owner->GetSafeHwnd());
      (dialog.*c.close)();
    });
    EXPECT_EQ(dialog.ShowModal(plat::SW_SHOWNORMAL), c.result);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    // Ending the loop destroys the dialog window and enables the owner again.
    EXPECT_FALSE(plat::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_TRUE(plat::IsWindowEnabled(owner->GetSafeHwnd()));
  }
}

// A quit inside the modal loop ends it with 0, not with the quit code 3. The quit is then posted
// again, so the outer GetMessageW returns 0 with wParam 3. Unlike a close, this leaves the dialog
// window alive.
TEST_F(MDialogTest, QuitDuringAModalLoopEndsItAndIsPostedAgain) {
  auto owner = MakeDialog(CRect(0, 0, 600, 400));
  ProbeDialog dialog;
  dialog.Create(owner->GetSafeHwnd(), L"Modal", 0x86000000, 0, CRect(50, 50, 250, 150));
  plat::PostThreadTask(plat::GetCurrentThreadId(), [] { plat::PostQuitMessage(3); });
  EXPECT_EQ(dialog.ShowModal(plat::SW_SHOWNORMAL), 0u);
  EXPECT_TRUE(plat::IsWindowEnabled(owner->GetSafeHwnd()));
  // The loop outside sees the quit too.
  plat::MSG msg;
  ASSERT_EQ(plat::GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(plat::IsWindow(dialog.GetSafeHwnd()));
}

// MessageLoop dispatches the posted task once and then returns at the quit. PreTranslateMessage
// returns 1, so the message is dropped, only while Alt and F4 are both held.
TEST_F(MDialogTest, ManagerLoopRunsUntilQuitAndDropsMessagesWhileAltF4IsHeld) {
  auto dialog = MakeDialog(CRect(0, 0, 200, 100));
  int dispatched = 0;
  plat::PostThreadTask(plat::GetCurrentThreadId(), [&] {
    ++dispatched;
    plat::PostQuitMessage(0);
  });
  Manager::MessageLoop();
  EXPECT_EQ(dispatched, 1);
  plat::MSG msg;
  EXPECT_EQ(Manager::PreTranslateMessage(&msg), 0);
  Headless().KeyDown(plat::VK_MENU);
  Headless().KeyDown(plat::VK_F4);
  EXPECT_EQ(Manager::PreTranslateMessage(&msg), 1);
  Headless().KeyUp(plat::VK_F4);
  Headless().KeyUp(plat::VK_MENU);
  EXPECT_EQ(Manager::PreTranslateMessage(&msg), 0);
  Pump();
  EXPECT_TRUE(plat::IsWindow(dialog->GetSafeHwnd()));  // Alt+F4 closed nothing
}

// The inner DoOK is queued before the inner ShowModal, so the inner loop ends at once with 1. The
// owner must still be disabled at that point because the outer loop is still running. Only the end
// of the outer loop enables it again.
TEST_F(MDialogTest, NestedModalDialogsLeaveTheOwnerDisabledUntilTheOuterOneEnds) {
  auto owner = MakeDialog(CRect(0, 0, 600, 400));
  ProbeDialog outer, inner;
  outer.Create(owner->GetSafeHwnd(), L"Outer", 0x86000000, 0, CRect(50, 50, 250, 150));
  inner.Create(owner->GetSafeHwnd(), L"Inner", 0x86000000, 0, CRect(60, 60, 260, 160));
  bool disabledAfterInner = false;
  plat::PostThreadTask(plat::GetCurrentThreadId(), [&] {
    inner.DoOK();
    EXPECT_EQ(inner.ShowModal(plat::SW_SHOWNORMAL), 1u);
    disabledAfterInner = !plat::IsWindowEnabled(owner->GetSafeHwnd());
    outer.DoCancel();
  });
  EXPECT_EQ(outer.ShowModal(plat::SW_SHOWNORMAL), 2u);
  EXPECT_TRUE(disabledAfterInner);
  EXPECT_TRUE(plat::IsWindowEnabled(owner->GetSafeHwnd()));
}

// With no window, ShowModal returns -1 cast to unsigned, and DoOK leaves the queue empty.
TEST_F(MDialogTest, ShowModalWithoutAWindowAndCloseWithoutAWindow) {
  ProbeDialog dialog;
  EXPECT_EQ(dialog.ShowModal(plat::SW_SHOWNORMAL), static_cast<unsigned>(-1));
  dialog.DoOK();  // nothing to post to
  plat::MSG msg;
  EXPECT_FALSE(plat::PeekMessageW(&msg, nullptr, 0, 0, plat::PM_NOREMOVE));
}

// Create clears the caption and thick frame bits it was given and sets every bit of 0x06000008. A
// second Create returns the window that already exists instead of making another one.
TEST_F(MDialogTest, CreateFixesTheStyleAndReturnsTheLiveWindow) {
  ProbeDialog dialog;
  const plat::HWND hwnd = dialog.Create(nullptr, L"Styled", plat::WS_POPUP | plat::WS_CAPTION | plat::WS_THICKFRAME, 0,
                                        CRect(0, 0, 100, 100));
  ASSERT_NE(hwnd, nullptr);
  const plat::DWORD style = dialog.GetStyle();
  EXPECT_EQ(style & (plat::WS_CAPTION | plat::WS_THICKFRAME), 0u);
  EXPECT_EQ(style & 0x06000008u, 0x06000008u);
  EXPECT_EQ(dialog.Create(nullptr, L"Again", 0, 0, CRect(0, 0, 10, 10)), hwnd);
  EXPECT_EQ(std::wstring(dialog.GetClassNameW()), L"MDialog");
}

// A window asked for visible is built hidden and shown with its first frame: nothing shows
// while its controls are made, and nothing is left to paint once it shows.  (Not activated:
// taking the activation repaints a dialog for its active look, which is another matter.)
TEST_F(MDialogTest, AVisibleDialogIsShownOnlyOnceBuiltWithItsFirstFrame) {
  ProbeDialog dialog;
  bool visibleWhileBuilt = true;
  // onInitUI runs during Create, so it sees the window while it is still being built.
  dialog.onInitUI = [&](ProbeDialog& d, CRect) {
    visibleWhileBuilt = plat::IsWindowVisible(d.GetSafeHwnd()) != 0;
    d.GetPaintManager().AddControl(new ProbeControl(&d, 1001, CRect(10, 10, 60, 60), 0xFF00FF00u), 1);
  };
  ASSERT_NE(dialog.Create(nullptr, L"First", 0x96000000, plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE,
                          CRect(0, 0, 100, 80)),
            nullptr);
  EXPECT_FALSE(visibleWhileBuilt);
  EXPECT_TRUE(dialog.IsWindowVisible());
  plat::RECT pending;
  EXPECT_FALSE(plat::GetUpdateRect(dialog.GetSafeHwnd(), &pending, 0));
  EXPECT_EQ(Headless().Snapshot(dialog.GetSafeHwnd()).PixelAt(30, 30), 0xFF00FF00u);
}

// The work area runs from y 40 to 1040. On the owner: its centre is (400, 300), minus half of
// 200x100, giving (300, 250). With the owner minimised: the work area's centre (960, 540) minus
// (100, 50) gives (860, 490). A dialog of 2400x1200 cannot fit, so it is pinned at the work area's
// left and top edge, (0, 40).
TEST_F(MDialogTest, CenterWindowStaysInsideTheWorkArea) {
  Headless().SetScreen(1920, 1080, 96, plat::RECT{0, 40, 1920, 1040});
  auto owner = MakeDialog(CRect(100, 100, 700, 500));
  struct Case {
    CRect dialog;
    bool ownerMinimised;
    plat::POINT expected;
  } cases[] = {
      // On the owner.
      {CRect(0, 0, 200, 100), false, {300, 250}},
      // The owner minimised: on the work area.
      {CRect(0, 0, 200, 100), true, {860, 490}},
      // Larger than the work area: at its left and top edge.
      {CRect(0, 0, 2400, 1200), true, {0, 40}},
  };
  for (const Case& c : cases) {
    // SW_RESTORE brings the owner back up for any case that does not want it minimised.
    plat::ShowWindow(owner->GetSafeHwnd(), c.ownerMinimised ? plat::SW_MINIMIZE : plat::SW_RESTORE);
    ProbeDialog dialog;
    dialog.Create(owner->GetSafeHwnd(), L"Centred", 0x86000000, 0, c.dialog);
    dialog.CenterWindow();
    CRect r;
    dialog.GetWindowRect(r);
    EXPECT_EQ(r.TopLeft(), CPoint(c.expected)) << c.dialog.Width() << (c.ownerMinimised ? " minimised" : "");
    // Centring moves the dialog but never resizes it.
    EXPECT_EQ(r.Size(), c.dialog.Size());
  }
}

// A stand-in for a container-only class, used when the real one has not been registered.
class ContainerOnly : public ProbeControl {
 public:
  ContainerOnly(MObject* parent, unsigned id, CRect rect, int) : ProbeControl(parent, id, rect) {}
};

// The dialog's own CreateControl and CreateArea both refuse this class and add nothing, so only
// the page remains. Made inside the page, the control gets the dialog's paint manager and can be
// found by id from the dialog.
TEST_F(MDialogTest, DPIControlIsRefusedByTheWindowAndMadeInsideAContainer) {
  ControlFactory::Register(L"DPIControl", &ConstructControl<ContainerOnly>);  // false once the real one exists
  ASSERT_TRUE(ControlFactory::IsRegistered(L"DPIControl"));
  MPanel* page = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) {
    page = new MPanel(&d, 50, CRect(0, 0, 400, 300));
    d.GetPaintManager().AddControl(page, 1);
  });
  EXPECT_EQ(dialog->CreateControl(L"DPIControl", 103, CRect(10, 10, 100, 100)), nullptr);
  EXPECT_EQ(dialog->CreateArea(L"DPIControl", 103, CRect(10, 10, 100, 100)), nullptr);
  EXPECT_EQ(dialog->GetControls().size(), 1u);
  MControl* made = page->CreateControl(L"DPIControl", 103, CRect(10, 10, 100, 100), L"", 1, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetManager(), &dialog->GetPaintManager());
  EXPECT_EQ(made->GetRresponse(), 1);
  EXPECT_EQ(made->IsEnabled(), 1);  // its row fixes enabled at 1
  EXPECT_EQ(dialog->GetControl(103), made);
  // An empty class name makes nothing. The lowercase name is not matched either, so class names
  // are looked up case-sensitively.
  EXPECT_EQ(dialog->CreateControl(L"", 1, CRect()), nullptr);
  EXPECT_EQ(dialog->CreateControl(L"dpicontrol", 1, CRect()), nullptr);
}

// A point with x or y equal to 0 is refused, and no balloon window is made. (200, 200) makes one
// and shows it.
TEST_F(MDialogTest, BalloonNeedsAPointOffTheAxes) {
  auto dialog = MakeDialog(CRect(100, 100, 400, 300));
  EXPECT_EQ(dialog->SetAirBladderMsg(L"tip", plat::POINT{0, 200}, AIRBLADDER_TYPE_NORMAL), 0);
  EXPECT_EQ(dialog->SetAirBladderMsg(L"tip", plat::POINT{200, 0}, AIRBLADDER_TYPE_NORMAL), 0);
  EXPECT_EQ(dialog->GetPaintManager().GetAirBladder(), nullptr);
  EXPECT_EQ(dialog->SetAirBladderMsg(L"tip", plat::POINT{200, 200}, AIRBLADDER_TYPE_NORMAL), 1);
  ASSERT_NE(dialog->GetPaintManager().GetAirBladder(), nullptr);
  EXPECT_TRUE(plat::IsWindowVisible(dialog->GetPaintManager().GetAirBladder()->GetSafeHwnd()));
}

}  // namespace
