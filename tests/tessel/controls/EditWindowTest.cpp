// The in-place editor helper on a plain window: superclass registration, quiet programmatic
// text, change and focus reports, the reflected colours.
#include <gtest/gtest.h>

#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/EditWindow.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using Tessel::EditWindow;

class Recorder : public Tessel::EditWindowOwner {
 public:
  void OnEditChanged(EditWindow& edit) override { changes.push_back(edit.GetText()); }
  void OnEditFocusLost(EditWindow&) override { ++focusLost; }
  int OnEditKey(EditWindow&, unsigned vk) override {
    keys.push_back(vk);
    return 1;
  }
  std::vector<std::wstring> changes;
  int focusLost = 0;
  std::vector<unsigned> keys;
};

class EditWindowTest : public TesselTest {};

TEST_F(EditWindowTest, SuperclassRegistersOnceAndChainsToTheSystemEdit) {
  EXPECT_TRUE(EditWindow::RegisterSuperclass(L"EditWindow"));
  EXPECT_TRUE(EditWindow::RegisterSuperclass(L"EditWindow"));  // an existing registration is fine
  EXPECT_FALSE(EditWindow::RegisterSuperclass(L""));
  plat::WNDCLASSEXW cls;
  ASSERT_TRUE(plat::GetClassInfoExW(nullptr, L"EditWindow", &cls));
  EXPECT_NE(cls.lpfnWndProc, &plat::EditWndProc);
}

TEST_F(EditWindowTest, ShowSelectsEverythingQuietlyAndReportsTypingKeysAndFocusLoss) {
  auto dialog = MakeDialog(CRect(0, 0, 400, 200));
  Recorder owner;
  EditWindow edit(L"CNumberEditWnd");
  edit.SetOwner(&owner);
  edit.SetStyle(plat::ES_NUMBER | plat::ES_CENTER | plat::ES_AUTOHSCROLL);
  edit.SetLimit(2);
  ASSERT_TRUE(edit.Show(dialog->GetSafeHwnd(), 5, CRect(10, 10, 110, 34), nullptr, L"12", 2, 2));
  Pump();
  EXPECT_TRUE(edit.IsShown());
  EXPECT_EQ(plat::GetFocus(), edit.GetHwnd());
  EXPECT_EQ(plat::SendMessageW(edit.GetHwnd(), plat::EM_GETLIMITTEXT, 0, 0), 2);
  plat::DWORD a = 9, b = 9;
  plat::SendMessageW(edit.GetHwnd(), plat::EM_GETSEL, reinterpret_cast<plat::WPARAM>(&a),
                     reinterpret_cast<plat::LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 2u);
  EXPECT_TRUE(owner.changes.empty());  // setting the text is not the user's change

  Headless().TypeText(L"7x45");  // replaces the selection; letters refused; the limit is 2
  Pump();
  EXPECT_EQ(edit.GetText(), L"74");
  EXPECT_EQ(owner.changes, (std::vector<std::wstring>{L"7", L"74"}));
  Headless().KeyPress(plat::VK_RETURN);
  Pump();
  EXPECT_EQ(owner.keys, (std::vector<unsigned>{plat::VK_RETURN}));
  EXPECT_EQ(edit.GetText(), L"74");

  // Losing the focus is reported; hiding it ourselves is not.
  plat::SetFocus(dialog->GetSafeHwnd());
  Pump();
  EXPECT_EQ(owner.focusLost, 1);
  ASSERT_TRUE(edit.Show(dialog->GetSafeHwnd(), 5, CRect(10, 10, 110, 34), nullptr, L"3", 2, 2));
  edit.Hide();
  Pump();
  EXPECT_EQ(owner.focusLost, 1);
  EXPECT_FALSE(plat::IsWindowVisible(edit.GetHwnd()));
  EXPECT_EQ(plat::GetFocus(), dialog->GetSafeHwnd());
}

TEST_F(EditWindowTest, ColoursAnswerTheReflectedColourMessage) {
  auto dialog = MakeDialog(CRect(0, 0, 400, 200));
  EditWindow edit;
  edit.SetColors(0x0000FF, 0x00FF00);
  ASSERT_TRUE(edit.Show(dialog->GetSafeHwnd(), 5, CRect(10, 10, 110, 34), nullptr, L"abc", 0, 0));
  Pump();
  // The window the edit reports to sends the colour question back to the edit.
  gfx::HDC dc = plat::GetDC(edit.GetHwnd());
  const plat::LRESULT brush =
      plat::SendMessageW(dialog->GetSafeHwnd(), plat::WM_CTLCOLOREDIT, reinterpret_cast<plat::WPARAM>(dc),
                         reinterpret_cast<plat::LPARAM>(edit.GetHwnd()));
  EXPECT_NE(brush, 0);
  EXPECT_EQ(gfx::GetTextColor(dc), 0x0000FFu);
  plat::ReleaseDC(edit.GetHwnd(), dc);
  // The colours reach the pixels: the inside of the field is green.
  const gfx::Surface shot = Headless().Snapshot(edit.GetHwnd());
  EXPECT_EQ(shot.Row(shot.Height() - 2)[shot.Width() - 2] & 0xFFFFFFu, 0x00FF00u);
}

}  // namespace
