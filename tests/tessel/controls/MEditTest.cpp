// MEdit: the editor opens over the field with the whole text selected and reports 30, 26, 29;
// Space on the focused field; the tip text; the drawn states.
#include <gtest/gtest.h>

#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/MEdit.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class MEditTest : public TesselTest {
 protected:
  // A dialog with the field 7 at (20, 20, 220, 50) and a probe 8 to click away to.
  std::unique_ptr<ProbeDialog> Make(const wchar_t* text) {
    auto dialog = MakeDialog(CRect(0, 0, 400, 200), [&](ProbeDialog& d, CRect) {
      m_edit = static_cast<MEdit*>(d.GetPaintManager().CreateControl(L"MEdit", 7, CRect(20, 20, 220, 50), text, 1, 1));
      d.GetPaintManager().AddControl(new ProbeControl(&d, 8, CRect(20, 100, 120, 140)), 1);
    });
    Pump();
    return dialog;
  }
  static std::vector<unsigned> Codes(const ProbeDialog& d, unsigned id) {
    std::vector<unsigned> out;
    for (const auto& n : d.notes)
      if (n.id == id) out.push_back(n.code);
    return out;
  }
  MEdit* m_edit = nullptr;
};

// Pixels of the rectangle that are not the background colour.
int Ink(const gfx::Surface& s, CRect r, std::uint32_t background) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += (s.Row(y)[x] | 0xFF000000u) != background ? 1 : 0;
  return n;
}

TEST_F(MEditTest, ClickOpensTheEditorWithEverythingSelectedTypingReportsAndLeavingCloses) {
  auto dialog = Make(L"hello");
  ASSERT_NE(m_edit, nullptr);
  EXPECT_FALSE(m_edit->IsEditShown());
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
  ASSERT_TRUE(m_edit->IsEditShown());
  plat::HWND editor = m_edit->GetEditWindow().GetHwnd();
  EXPECT_EQ(plat::GetFocus(), editor);
  EXPECT_TRUE(plat::IsWindowVisible(editor));
  EXPECT_EQ(plat::GetParent(editor), dialog->GetSafeHwnd());
  wchar_t cls[32] = {};
  plat::GetClassNameW(editor, cls, 32);
  EXPECT_STREQ(cls, L"EditWindow");
  plat::DWORD a = 9, b = 9;
  plat::SendMessageW(editor, plat::EM_GETSEL, reinterpret_cast<plat::WPARAM>(&a), reinterpret_cast<plat::LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 5u);
  // The editor lies inside the field.
  plat::RECT r{};
  plat::GetWindowRect(editor, &r);
  plat::POINT tl{r.left, r.top};
  plat::ScreenToClient(dialog->GetSafeHwnd(), &tl);
  EXPECT_GE(tl.x, 20);
  EXPECT_GE(tl.y, 20);
  EXPECT_LE(tl.x + (r.right - r.left), 220);
  EXPECT_LE(tl.y + (r.bottom - r.top), 50);
  EXPECT_EQ(Codes(*dialog, 7), (std::vector<unsigned>{NOTIFY_EDIT_OPENED}));

  Headless().TypeText(L"ab");
  Pump();
  EXPECT_EQ(m_edit->GetEditText(), L"ab");
  EXPECT_EQ(m_edit->GetTitleEx(), L"ab");
  // A text set by the program while open is no change of the user's.
  m_edit->SetTitle(L"ab");
  Pump();
  EXPECT_EQ(Codes(*dialog, 7), (std::vector<unsigned>{NOTIFY_EDIT_OPENED, NOTIFY_EDIT_CHANGED, NOTIFY_EDIT_CHANGED}));

  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 120));  // the probe takes the focus
  EXPECT_FALSE(m_edit->IsEditShown());
  EXPECT_FALSE(plat::IsWindowVisible(editor));
  const auto codes = Codes(*dialog, 7);
  ASSERT_EQ(codes.size(), 4u);  // closed once, though both the window and the field lost the focus
  EXPECT_EQ(codes.back(), NOTIFY_EDIT_CLOSED);
  EXPECT_EQ(m_edit->GetEditText(), L"ab");
  EXPECT_EQ(m_edit->GetTitle(), L"ab");

  // Opened again: the same window, the stored text selected.
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
  EXPECT_EQ(m_edit->GetEditWindow().GetHwnd(), editor);
  EXPECT_EQ(plat::GetWindowTextString(editor), L"ab");
}

TEST_F(MEditTest, EnterClosesTheEditorAndSpaceOnTheFocusedFieldThenPressesAndClicks) {
  auto dialog = Make(L"1");
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
  ASSERT_TRUE(m_edit->IsEditShown());
  Headless().KeyPress(plat::VK_RETURN);
  Pump();
  EXPECT_FALSE(m_edit->IsEditShown());
  EXPECT_EQ(m_edit->GetTitle(), L"1");  // Enter typed nothing
  dialog->notes.clear();
  Headless().KeyPress(plat::VK_SPACE);
  Pump();
  EXPECT_EQ(Codes(*dialog, 7), (std::vector<unsigned>{NOTIFY_PRESSED, NOTIFY_CLICKED}));
  // A click on the field that kept the focus opens the editor again.
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
  EXPECT_TRUE(m_edit->IsEditShown());
}

TEST_F(MEditTest, HidingOrDisablingAnOpenFieldClosesItsEditor) {
  auto dialog = Make(L"x");
  for (int hide : {1, 0}) {
    ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
    ASSERT_TRUE(m_edit->IsEditShown());
    dialog->notes.clear();
    if (hide) {
      m_edit->SetVisible(0);
    } else {
      m_edit->SetEnabled(0);
    }
    EXPECT_FALSE(m_edit->IsEditShown());
    EXPECT_EQ(Codes(*dialog, 7), (std::vector<unsigned>{NOTIFY_EDIT_CLOSED}));
    m_edit->SetVisible(1);
    m_edit->SetEnabled(1);
    ClickAt(dialog->GetSafeHwnd(), CPoint(50, 120));
  }
  // A disabled field opens no editor.
  m_edit->SetEnabled(0);
  ClickAt(dialog->GetSafeHwnd(), CPoint(60, 35));
  EXPECT_FALSE(m_edit->IsEditShown());
}

TEST_F(MEditTest, TipTextShowsWhileEmptyAndTheFrameFollowsTheState) {
  // A 4-frame skin: red, green, blue, grey; the tip in grey, the text in white.
  const std::uint32_t frames[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF404040u};
  WriteSkin("edit.png", 4 * 20, 20, [&](int x, int) { return frames[x / 20]; });
  auto dialog = Make(L"");
  m_edit->SetImage(L"edit.png", 4);
  m_edit->SetTipInfo(L"WWWW");
  Pump();
  const gfx::Surface blank = Headless().Snapshot(dialog->GetSafeHwnd());
  EXPECT_EQ(blank.Row(25)[110] & 0xFFFFFFu, 0xFF0000u);            // frame 0
  EXPECT_GT(Ink(blank, CRect(24, 22, 216, 48), 0xFFFF0000u), 20);  // the tip is drawn
  m_edit->SetTitle(L"");
  m_edit->SetTipInfo(L"");
  Pump();
  EXPECT_EQ(Ink(Headless().Snapshot(dialog->GetSafeHwnd()), CRect(24, 22, 216, 48), 0xFFFF0000u), 0);
  m_edit->SetEnabled(0);
  Pump();
  EXPECT_EQ(Headless().Snapshot(dialog->GetSafeHwnd()).Row(25)[110] & 0xFFFFFFu, 0x404040u);  // frame 3
}

}  // namespace
