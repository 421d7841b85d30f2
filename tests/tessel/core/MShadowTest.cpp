// The drop shadow: ranges of its settings, the computed shadow's pixels, the window that
// follows the dialog, and backends without per-pixel alpha.
#include <gtest/gtest.h>

#include "platform/window/HeadlessBackend.h"
#include "platform/window/Window.h"
#include "tessel/core/MShadow.h"
#include "tessel/core/PaintManager.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class MShadowTest : public TesselTest {};

// Size, sharpness and each offset accept -35..35, and darkness accepts 0..255. A refused value
// leaves the old one in place: the size stays 0 after 36, and the x offset keeps its default 5.
TEST_F(MShadowTest, SettersRefuseValuesOutOfRange) {
  MShadow shadow;
  EXPECT_EQ(shadow.SetSize(36), 0);
  EXPECT_EQ(shadow.GetSize(), 0);
  EXPECT_EQ(shadow.SetSize(-35), 1);
  EXPECT_EQ(shadow.SetSize(35), 1);
  EXPECT_EQ(shadow.GetSize(), 35);
  EXPECT_EQ(shadow.SetSharpness(36), 0);
  EXPECT_EQ(shadow.SetSharpness(35), 1);
  EXPECT_EQ(shadow.SetDarkness(256), 0);
  EXPECT_EQ(shadow.SetDarkness(255), 1);
  EXPECT_EQ(shadow.GetDarkness(), 255u);
  EXPECT_EQ(shadow.SetPosition(36, 0), 0);
  EXPECT_EQ(shadow.SetPosition(0, -36), 0);
  EXPECT_EQ(shadow.GetOffsetX(), 5);
  EXPECT_EQ(shadow.SetPosition(-35, 35), 1);
  // A corner with a negative value is refused, and so is an image file that cannot be loaded.
  EXPECT_EQ(shadow.SetShadowCorner(plat::RECT{1, 2, -1, 4}), 0);
  EXPECT_EQ(shadow.SetImage(L"missing.png"), 0);
}

TEST_F(MShadowTest, ComputedShadowFadesOutsideAndLeavesTheWindowClear) {
  MShadow shadow;
  gfx::Surface out;
  shadow.RenderComputed(100, 80, out);
  EXPECT_TRUE(out.Empty());  // size 0: no shadow
  shadow.SetSize(10);
  shadow.SetSharpness(5);
  shadow.SetDarkness(200);
  shadow.SetPosition(4, 6);
  shadow.SetColor(0x102030);
  shadow.RenderComputed(100, 80, out);
  // The surface grows by the size on every side: 100 + 2 * 10 by 80 + 2 * 10.
  ASSERT_EQ(out.Width(), 120);
  ASSERT_EQ(out.Height(), 100);
  auto alpha = [&](int x, int y) { return static_cast<int>(out.PixelAt(x, y) >> 24); };
  // Under the window (moved by the offset) nothing; beside it the full darkness, then a fade.
  EXPECT_EQ(out.PixelAt(10 - 4 + 50, 10 - 6 + 40), 0u);
  EXPECT_EQ(alpha(112, 50), 200);
  EXPECT_LT(alpha(116, 50), 200);
  EXPECT_GT(alpha(116, 50), 0);
  EXPECT_EQ(alpha(119, 50), 200 / 6);  // at the kernel's reach: 1 - (10 - 5) / (5 + 1)
  EXPECT_EQ(alpha(0, 0), 0);           // beyond it
  // The colour is premultiplied by the alpha.
  EXPECT_EQ(out.PixelAt(112, 50), 200u << 24 | MShadow::PreMultiply(0x102030, 200));
  EXPECT_EQ(MShadow::PreMultiply(0xFF8040, 128),
            (0xFFu * 128 / 255) << 16 | (0x80u * 128 / 255) << 8 | 0x40 * 128 / 255);
}

// The shadow window is the dialog's rect moved by the offset 5 and grown by the size 8 on each
// side. After the move to (300, 250), its corner follows to (300 + 5 - 8, 250 + 5 - 8) = (297,
// 247).
TEST_F(MShadowTest, ShadowWindowFollowsTheDialog) {
  auto dialog = MakeDialog(CRect(200, 200, 400, 350));
  PaintManager& pm = dialog->GetPaintManager();
  pm.SetSize(8);
  pm.CreateShadow(1, false);
  MShadow& shadow = pm.GetShadow();
  ASSERT_NE(shadow.GetHwnd(), nullptr);
  // The status shows all three flags: enabled, visible, and the parent visible.
  EXPECT_EQ(shadow.GetStatus(), MShadow::kEnabled | MShadow::kVisible | MShadow::kParentVisible);
  CRect r;
  plat::GetWindowRect(shadow.GetHwnd(), r);
  EXPECT_EQ(r, CRect(200 + 5 - 8, 200 + 5 - 8, 400 + 5 + 8, 350 + 5 + 8));
  dialog->MoveWindow(300, 250, 200, 150);
  Pump();
  plat::GetWindowRect(shadow.GetHwnd(), r);
  EXPECT_EQ(r.TopLeft(), CPoint(297, 247));
  const plat::HWND shadowWnd = shadow.GetHwnd();
  // Destroying the dialog takes the shadow window with it and empties the shared shadow map.
  dialog->DestroyWindow();
  Pump();
  EXPECT_FALSE(plat::IsWindow(shadowWnd));
  EXPECT_TRUE(MShadow::GetShadowMap().empty());
}

class NoAlphaBackend : public plat::HeadlessBackend {
 public:
  // Reports no per-pixel alpha. Everything else is inherited from the headless backend.
  bool SupportsPerPixelAlpha() const override { return false; }
};

// The backend stays installed for the inner block only. The dialog is destroyed at the end of that
// block, before the previous backend is put back.
TEST_F(MShadowTest, NoShadowWindowWithoutPerPixelAlpha) {
  NoAlphaBackend backend;
  plat::WindowBackend* previous = plat::CurrentBackend();
  plat::InstallBackend(&backend);
  {
    auto dialog = MakeDialog(CRect(200, 200, 400, 350));
    dialog->SetSize(8);
    dialog->CreateShadow(1, false);
    EXPECT_EQ(dialog->GetPaintManager().GetShadow().GetHwnd(), nullptr);
    EXPECT_EQ(dialog->SetDarkness(100), 1);  // the settings are still kept
  }
  plat::InstallBackend(previous);
}

}  // namespace
