// ColorButtonEx: radio behaviour within its group, the keyboard check, and its value editor.
#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/ColorButtonEx.h"
#include "tessel/core/MPanel.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// Make creates the swatches through a panel that is added to the dialog's paint manager, so the
// group lookups in these tests run among the panel's children. It pumps once before returning, so
// the controls are drawn and laid out before any click.
class ColorButtonExTest : public TesselTest {
 protected:
  // A panel holding swatches 11 and 12 (group "dpi"), 13 (group "other").
  std::unique_ptr<ProbeDialog> Make() {
    auto dialog = MakeDialog(CRect(0, 0, 400, 200), [&](ProbeDialog& d, CRect) {
      auto* panel = new MPanel(&d, 50, CRect(0, 0, 400, 200));
      d.GetPaintManager().AddControl(panel, 1);
      for (unsigned i = 0; i < 3; ++i) {
        // Swatch i spans x from 20 + 80·i to 80 + 80·i. Swatch 0 therefore covers (20, 20, 80,
        // 80), which is why the click at (50, 50) lands on it.
        b[i] = static_cast<ColorButtonEx*>(
            panel->CreateControl(L"ColorButtonEx", 11 + i, CRect(20 + 80 * i, 20, 80 + 80 * i, 80), L"", 1, 1));
        b[i]->SetGroupName(i < 2 ? L"dpi" : L"other");
      }
    });
    Pump();
    return dialog;
  }
  // Collects just the codes one id sent, in the order they were sent.
  std::vector<unsigned> Codes(const ProbeDialog& d, unsigned id) {
    std::vector<unsigned> out;
    for (const auto& n : d.notes)
      if (n.id == id) out.push_back(n.code);
    return out;
  }
  ColorButtonEx* b[3] = {};
};

TEST_F(ColorButtonExTest, AClickChecksItAndUnchecksItsGroupOnly) {
  auto dialog = Make();
  ASSERT_NE(b[0], nullptr);
  EXPECT_STREQ(b[0]->GetClassNameW(), L"ColorButtonEx");
  b[1]->SetCheck(1);
  b[2]->SetCheck(1);
  EXPECT_TRUE(dialog->notes.empty()) << "SetCheck does not notify";
  // Only b[1] shares b[0]'s group "dpi", so the click unchecks b[1] alone.
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 50));
  EXPECT_EQ(b[0]->GetCheck(), 1);
  EXPECT_EQ(b[1]->GetCheck(), 0);
  EXPECT_EQ(b[2]->GetCheck(), 1) << "another group";
  EXPECT_EQ(Codes(*dialog, 11), (std::vector<unsigned>{NOTIFY_CLICKED}));

  // Space on the focused swatch checks it from the keyboard: 7 with the new check.
  EXPECT_EQ(b[1]->OnControlKeyDown(plat::VK_SPACE, 1, 0), 0) << "not focused";
  // Focus is what lets the same space press be handled, where a moment ago it was refused.
  b[1]->SetControlFocus(1);
  EXPECT_EQ(b[1]->OnControlKeyDown(plat::VK_SPACE, 1, 0), 1);
  EXPECT_EQ(b[1]->GetCheck(), 1);
  EXPECT_EQ(b[0]->GetCheck(), 0);
  // Only the keyboard path sends NOTIFY_KEY_CHECK; the mouse click above sent NOTIFY_CLICKED.
  ASSERT_EQ(dialog->Notes(NOTIFY_KEY_CHECK).size(), 1u);
  EXPECT_EQ(dialog->Notes(NOTIFY_KEY_CHECK)[0].id, 12u);
  EXPECT_EQ(dialog->Notes(NOTIFY_KEY_CHECK)[0].lParam, 1);
}

// The editor is its own window of class ValueEditWnd and takes the focus when shown. Typing "32"
// over the preset "1600" leaves "32", so the typed text replaces the old text instead of being
// appended to it.
TEST_F(ColorButtonExTest, TheEditorOpensOverTheTextReportsChangesAndKeepsTheTextWhenClosed) {
  auto dialog = Make();
  b[0]->SetValue(1600);
  EXPECT_EQ(b[0]->GetValue(), 1600);
  b[0]->SetEditText(L"1600");
  b[0]->SetShowEdit(1);
  ASSERT_EQ(b[0]->IsEditShown(), 1);
  plat::HWND editor = b[0]->GetEditWindow().GetHwnd();
  wchar_t cls[32] = {};
  plat::GetClassNameW(editor, cls, 32);
  EXPECT_STREQ(cls, L"ValueEditWnd");
  EXPECT_EQ(plat::GetFocus(), editor);
  Headless().TypeText(L"32");
  Pump();
  EXPECT_EQ(b[0]->GetEditText(), L"32");
  Headless().KeyPress(plat::VK_RETURN);
  Pump();
  EXPECT_EQ(b[0]->IsEditShown(), 0);
  EXPECT_EQ(b[0]->GetEditText(), L"32");
  const auto codes = Codes(*dialog, 11);
  // Typing two characters may send more than one NOTIFY_EDIT_CHANGED, so only the first, second
  // and last codes are pinned.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), NOTIFY_EDIT_OPENED);
  EXPECT_EQ(codes[1], NOTIFY_EDIT_CHANGED);
  EXPECT_EQ(codes.back(), NOTIFY_EDIT_CLOSED);

  // Hiding the swatch closes an open editor.
  b[0]->SetShowEdit(1);
  // Making the swatch invisible closes the open editor, and while it stays hidden SetShowEdit
  // opens none.
  b[0]->SetVisible(0);
  EXPECT_EQ(b[0]->IsEditShown(), 0);
  b[0]->SetShowEdit(1);
  EXPECT_EQ(b[0]->IsEditShown(), 0) << "no editor for a hidden swatch";
}

}  // namespace
