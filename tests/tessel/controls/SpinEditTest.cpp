// The container text fields: MRichEdit (press 1, release 2, editor over the text), CLogonEdit
// (a password editor), and the spin boxes (28 with the new value, clamped to the range).
#include <gtest/gtest.h>

#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/controls/CLogonEdit.h"
#include "tessel/controls/CSpinButton.h"
#include "tessel/controls/MRichEdit.h"
#include "tessel/core/Notifications.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class SpinEditTest : public TesselTest {
 protected:
  // Add gives a directly constructed control to the paint manager at layer 1 and returns it under
  // its own type.
  template <class T>
  T* Add(ProbeDialog& d, T* control) {
    d.GetPaintManager().AddControl(control, 1);
    return control;
  }
};

TEST_F(SpinEditTest, RichEditPressesClicksAndEditsItsText) {
  MRichEdit* edit = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) {
    edit = static_cast<MRichEdit*>(
        d.GetPaintManager().CreateControl(L"MRichEdit", 9, CRect(10, 10, 310, 110), L"one", 1, 1));
    edit->SetMultiLine(1);
    // The probe control gives a target outside the editor, so clicking it ends editing.
    d.GetPaintManager().AddControl(new ProbeControl(&d, 8, CRect(10, 200, 110, 240)), 1);
  });
  ASSERT_NE(edit, nullptr);
  // One click inside the field sends a press note and then a click note, and opens the editor
  // window over the text.
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 50));
  ASSERT_EQ(dialog->notes.size(), 2u);
  EXPECT_EQ(dialog->notes[0].code, NOTIFY_PRESSED);
  EXPECT_EQ(dialog->notes[1].code, NOTIFY_CLICKED);
  ASSERT_TRUE(edit->IsEditShown());
  EXPECT_NE(plat::GetWindowLongPtrW(edit->GetEditWindow().GetHwnd(), plat::GWL_STYLE) & plat::ES_MULTILINE, 0);
  // The final text contains no "one", so typing replaced the starting title.
  Headless().TypeText(L"two");
  Pump();
  // In a multiline editor Return inserts a CRLF line break and keeps the editor open.
  Headless().KeyPress(plat::VK_RETURN);  // a new line, not the end
  Pump();
  Headless().TypeText(L"lines");
  Pump();
  EXPECT_TRUE(edit->IsEditShown());
  EXPECT_EQ(edit->GetText(), L"two\r\nlines");
  // Clicking the probe closes the editor, and the typed text stays as the control's text.
  ClickAt(dialog->GetSafeHwnd(), CPoint(50, 220));
  EXPECT_FALSE(edit->IsEditShown());
  EXPECT_EQ(edit->GetText(), L"two\r\nlines");
}

TEST_F(SpinEditTest, LogonEditHidesItsText) {
  CLogonEdit* logon = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) {
    logon = Add(d, new CLogonEdit(&d, 9, CRect(10, 10, 210, 40), L"secret", 1, 1));
  });
  ClickAt(dialog->GetSafeHwnd(), CPoint(100, 25));
  ASSERT_TRUE(logon->IsEditShown());
  // A nonzero EM_GETPASSWORDCHAR means the editor masks its characters, while GetText still
  // returns the plain text.
  EXPECT_NE(plat::SendMessageW(logon->GetEditWindow().GetHwnd(), plat::EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_EQ(logon->GetText(), L"secret");
}

TEST_F(SpinEditTest, SpinArrowsWheelAndTypingMoveTheValueWithinTheRange) {
  CSpinButton* spin = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 400, 300), [&](ProbeDialog& d, CRect) {
    spin = static_cast<CSpinButton*>(
        d.GetPaintManager().CreateControl(L"MSpinButton", 12, CRect(10, 10, 110, 40), nullptr, 1, 1));
    d.GetPaintManager().AddControl(new ProbeControl(&d, 8, CRect(10, 200, 110, 240)), 1);
  });
  ASSERT_NE(spin, nullptr);
  spin->SetRange(1, 3);
  // SetValue clamps 0 up to the minimum 1, returns the clamped value and writes it into the title
  // without sending NOTIFY_SPIN.
  EXPECT_EQ(spin->SetValue(0), 1);
  EXPECT_EQ(spin->GetTitle(), L"1");
  EXPECT_TRUE(dialog->Notes(NOTIFY_SPIN).empty());
  const CPoint up = spin->GetUpRect().CenterPoint(), down = spin->GetDownRect().CenterPoint();
  // Three up presses from 1 give 2 and 3; the third press is at the maximum, so it sends nothing,
  // and the down press gives 2 again.
  for (int i = 0; i < 3; ++i) {
    ClickAt(dialog->GetSafeHwnd(), up);
    Advance(1000);
  }
  ClickAt(dialog->GetSafeHwnd(), down);
  Advance(1000);
  std::vector<unsigned> values;
  for (const auto& n : dialog->Notes(NOTIFY_SPIN)) values.push_back(n.wParam);
  EXPECT_EQ(values, (std::vector<unsigned>{2, 3, 2}));  // the third press stopped at the maximum

  struct Case {
    const wchar_t* typed;
    int value;
  };
  // Typed text is applied when focus leaves the editor: "9" clamps to 3, an empty text keeps the
  // current 3, and "1" sets 1; the title always shows the result.
  for (const Case& c : {Case{L"9", 3}, Case{L"", 3}, Case{L"1", 1}}) {
    // The point (40, 25) lies inside the spin box and opens its editor.
    ClickAt(dialog->GetSafeHwnd(), CPoint(40, 25));
    ASSERT_TRUE(spin->IsEditShown());
    plat::SetWindowTextW(spin->GetEditWindow().GetHwnd(), c.typed);
    Advance(1000);
    ClickAt(dialog->GetSafeHwnd(), CPoint(50, 220));
    Advance(1000);
    EXPECT_EQ(spin->GetValue(), c.value) << c.typed;
    EXPECT_EQ(spin->GetTitle(), std::to_wstring(c.value));
  }
  // One wheel notch up (120) over the box raises 1 to 2 and sends NOTIFY_SPIN with 2.
  Headless().MoveMouse(dialog->GetSafeHwnd(), CPoint(40, 25));
  Headless().Wheel(120);
  Pump();
  EXPECT_EQ(spin->GetValue(), 2);
  EXPECT_EQ(dialog->Notes(NOTIFY_SPIN).back().wParam, 2u);
}

}  // namespace
