// NumberEdit and NumberEdit2 inside a container page: a number-only editor of 2 characters,
// 30/26/29, and Space sending 1 then 2 with the value as typed.
#include <gtest/gtest.h>

#include "platform/window/Focus.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/NumberEdit.h"
#include "tessel/controls/NumberEdit2.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

// Puts a NumberEdit or NumberEdit2 with id 231 on a plain container page beside a probe control. A
// click opens its editor, and the tests check what it accepts, which notes it sends and how it
// closes. Make returns the dialog and stores the field in m_field, cast to NumberEdit for both
// class names, so a null m_field means the class name gave nothing of that type. Codes keeps the
// field's note codes in order. The probe control is a click target outside the field; clicking it
// closes the editor.
class NumberEditTest : public TesselTest {
 protected:
  // A page (a plain container) holding the field 231 at (20, 20, 80, 50) and a probe 8.
  std::unique_ptr<ProbeDialog> Make(const wchar_t* className) {
    auto dialog = MakeDialog(CRect(0, 0, 400, 200), [&](ProbeDialog& d, CRect) {
      auto* page = new MPanel(&d, 50, CRect(0, 0, 400, 200), 1);
      d.GetPaintManager().AddControl(page, 1);
      m_field = dynamic_cast<NumberEdit*>(page->CreateControl(className, 231, CRect(20, 20, 80, 50), nullptr, 1, 1));
      page->AddChild(new ProbeControl(page, 8, CRect(20, 100, 120, 140)));
    });
    Pump();
    return dialog;
  }
  static std::vector<unsigned> Codes(const ProbeDialog& d) {
    std::vector<unsigned> out;
    for (const auto& n : d.notes)
      if (n.id == 231) out.push_back(n.code);
    return out;
  }
  NumberEdit* m_field = nullptr;
};

TEST_F(NumberEditTest, TakesTwoDigitsReportsAndSpaceSendsTheValue) {
  // Both classes run the same steps; each pass builds a fresh dialog and destroys it at the end.
  for (const wchar_t* cls : {L"NumberEdit", L"NumberEdit2"}) {
    SCOPED_TRACE(std::string(cls, cls + std::wcslen(cls)));
    auto dialog = Make(cls);
    ASSERT_NE(m_field, nullptr);
    m_field->SetTitle(L"4");
    // (50, 35) lies inside the field (20, 20, 80, 50), so the click opens the editor and gives it
    // the focus.
    ClickAt(dialog->GetSafeHwnd(), CPoint(50, 35));
    ASSERT_TRUE(m_field->IsEditShown());
    plat::HWND editor = m_field->GetEditWindow().GetHwnd();
    wchar_t name[32] = {};
    plat::GetClassNameW(editor, name, 32);
    // The editor window's class name tells the two classes apart.
    EXPECT_STREQ(name, std::wstring(cls) == L"NumberEdit" ? L"CNumberEditWnd" : L"CNumberEditWnd2");
    EXPECT_EQ(plat::GetFocus(), editor);

    Headless().TypeText(L"a1x23");  // the selected "4" is replaced; letters and the third digit refused
    Pump();
    EXPECT_EQ(m_field->GetEditText(), L"12");
    // The editor sends one opened note when it shows, then one changed note per accepted digit,
    // two here.
    EXPECT_EQ(Codes(*dialog), (std::vector<unsigned>{NOTIFY_EDIT_OPENED, NOTIFY_EDIT_CHANGED, NOTIFY_EDIT_CHANGED}));

    dialog->notes.clear();
    // Space acts as a press and click of the field, carrying the value as typed ("12") without
    // closing the editor.
    Headless().KeyPress(plat::VK_SPACE);
    Pump();
    EXPECT_EQ(Codes(*dialog), (std::vector<unsigned>{NOTIFY_PRESSED, NOTIFY_CLICKED}));
    EXPECT_EQ(m_field->GetEditText(), L"12");
    EXPECT_TRUE(m_field->IsEditShown());

    dialog->notes.clear();
    // A click on the probe control closes the editor with one closed note and keeps the typed
    // text.
    ClickAt(dialog->GetSafeHwnd(), CPoint(50, 120));
    EXPECT_EQ(Codes(*dialog), (std::vector<unsigned>{NOTIFY_EDIT_CLOSED}));
    EXPECT_FALSE(m_field->IsEditShown());
    EXPECT_EQ(m_field->GetEditText(), L"12");
    dialog.reset();
  }
}

TEST_F(NumberEditTest, ALongerTextSetByTheProgramIsKeptButTheUserIsHeldToTheLimit) {
  auto dialog = Make(L"NumberEdit");
  m_field->SetLimitText(3);
  // The limit holds only for typing: the program's four-character title is shown whole.
  m_field->SetTitle(L"1234");
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 35));
  EXPECT_EQ(m_field->GetEditText(), L"1234");
  Headless().TypeText(L"98765");
  Pump();
  // Typing replaces the selected "1234" and stops at the three-character limit.
  EXPECT_EQ(m_field->GetEditText(), L"987");
}

}  // namespace
