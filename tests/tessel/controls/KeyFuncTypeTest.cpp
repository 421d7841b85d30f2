// The key function lists (categories with icons, and values): selection by data, presses and
// releases, item access.  Both lists behave alike; only their rows differ.
#include "tessel/controls/KeyFuncType.h"
#include "tessel/controls/KeyFuncValue.h"
#include "tessel/core/Notifications.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/tessel/controls/MouseControlsTestSupport.h"

namespace mouse_controls_test {
namespace {

using Tessel::KeyFuncType;

constexpr CRect kRect(100, 20, 400, 380);

struct Kind {
  const wchar_t* className;
  int rowHeight;
};

class KeyFuncListTest : public MouseControlsTest, public ::testing::WithParamInterface<Kind> {
 protected:
  KeyFuncType* MakeList() {
    WriteSkin("key_icon.png", 40, 20, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; });
    KeyFuncType* list = Make<KeyFuncType>(GetParam().className, kRect);
    list->AddItem(L"Mouse", 1, L"key_icon.png");
    list->AddItem(L"Keyboard", 2, L"missing.png");
    list->AddItem(L"Macro", 5, L"");
    Pump();
    return list;
  }
  static CPoint Row(int i) { return CPoint(kRect.left + 120, kRect.top + GetParam().rowHeight * i + 10); }
};

TEST_P(KeyFuncListTest, SetCurDataKeepsTheSelectionForUnknownDataAndRedraws) {
  KeyFuncType* list = MakeList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCurData(), 0);
  list->SetCurData(5);
  EXPECT_EQ(list->GetSelectItem(), 2);
  EXPECT_EQ(list->GetCurData(), 5);
  Pump();
  list->SetCurData(77);
  EXPECT_EQ(list->GetSelectItem(), 2);
  EXPECT_EQ(list->GetUpdate(), 0);
}

TEST_P(KeyFuncListTest, ItemAccess) {
  KeyFuncType* list = MakeList();
  EXPECT_EQ(list->GetItemData(1), 2);
  EXPECT_EQ(list->GetItemData(3), 0);
  EXPECT_EQ(list->SetItemText(1, L"Keys"), 1);
  EXPECT_EQ(list->SetItemText(3, L"x"), 0);
  EXPECT_EQ(list->GetItemText(1), L"Keys");
  EXPECT_EQ(list->GetItemText(-1), L"");
  list->SetSelectItem(1);
  list->ClearList();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(list->GetSelectItem(), -1);
}

TEST_P(KeyFuncListTest, PressSelectsSilentlyAndReleaseSendsTheIndexInLParam) {
  KeyFuncType* list = MakeList();
  Press(Row(1));
  EXPECT_EQ(list->GetSelectItem(), 1);
  EXPECT_TRUE(m_dialog->notes.empty());
  Release(Row(1));
  ASSERT_EQ(Notes(Tessel::NOTIFY_CLICKED).size(), 1u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].wParam, 0u);
  EXPECT_EQ(Notes(Tessel::NOTIFY_CLICKED)[0].lParam, 1);
  ClearNotes();
  Click(Row(5));  // below the last row
  EXPECT_TRUE(m_dialog->notes.empty());
  EXPECT_EQ(list->GetSelectItem(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, KeyFuncListTest,
                         ::testing::Values(Kind{L"KeyFuncType", 40}, Kind{L"KeyFuncValue", 30}));

class KeyFuncTypeTest : public MouseControlsTest {};

// The program's type table names its icons the Windows way ("icon\\keytype_0.png"); the list
// finds them in the skin folder's icon/ folder all the same.
TEST_F(KeyFuncTypeTest, TheIconShowsItsSelectedFrameOnTheSelectedRow) {
  WriteSkin("icon/key_icon.png", 40, 20, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; });
  KeyFuncType* list = Make<KeyFuncType>(L"KeyFuncType", kRect);
  list->AddItem(L"Mouse", 1, L"icon\\key_icon.png");
  list->AddItem(L"Keys", 2, L"icon/key_icon.png");
  list->SetSelectItem(1);
  Pump();
  // Icons at x = 10, centred in their 40-pixel rows.
  EXPECT_TRUE(gfx_test::Near(Pixel(CPoint(kRect.left + 15, kRect.top + 20)), 0xFFFF0000, 2));
  EXPECT_TRUE(gfx_test::Near(Pixel(CPoint(kRect.left + 15, kRect.top + 60)), 0xFF0000FF, 2));
}

}  // namespace
}  // namespace mouse_controls_test
