// The text page on the headless window with a real settings file behind it: the samples of a
// new library, each button of the page, renaming (also on the buttons that type the text), and
// a SendText button of the mouse typing the stored text.
#include <gmock/gmock.h>

#include "app/MainWindowIds.h"
#include "app/pages/MacroPageIds.h"
#include "app/pages/TextPage.h"
#include "app/pages/TextPageIds.h"
#include "keys/KeyFunctionType.h"
#include "tessel/controls/CRecordList.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MText.h"
#include "tessel/controls/MacroList.h"
#include "tessel/core/Notifications.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;

// Message codes passed to OnMessage: one for a click, and one for the end of name editing in the
// list.
constexpr unsigned kClicked = 2;
constexpr unsigned kEditClosed = 29;

class TextPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Every message box is recorded as "title: text" and answered with 1. The page never blocks,
    // and tests can check what the user was told.
    hooks.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int) {
      boxes.push_back(title + L": " + text);
      return 1;
    };
  }

  // Plugs the wired 101 mouse, selects it from the device list and shows the text tab. Tasks are
  // run and messages pumped so the page has loaded from the store.
  DeviceMainDlg& OpenPage() {
    mouse = Plug(kWiredPid101);
    DeviceMainDlg& dlg = Open();
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    EXPECT_TRUE(dlg.ShowTabItem(frame_id::kTextTab));
    Pump();
    return dlg;
  }

  // The accessors look up the page's controls by id on the current dialog. Counter reads the label
  // that shows "length/500".
  Tessel::MacroList* List() { return dynamic_cast<Tessel::MacroList*>(dialog->Control(text_id::kList)); }
  Tessel::MEdit* Content() { return dynamic_cast<Tessel::MEdit*>(dialog->Control(text_id::kContent)); }
  std::wstring Counter() { return dynamic_cast<Tessel::MControlFont*>(dialog->Control(text_id::kCounter))->GetTitle(); }
  // ListNames reads the page and StoredNames reads the store, so tests can check that both agree.
  std::vector<std::wstring> ListNames() {
    std::vector<std::wstring> names;
    for (int i = 0; i < List()->GetItemCount(); ++i) names.push_back(List()->GetItemText(i));
    return names;
  }
  std::vector<std::wstring> StoredNames() {
    std::vector<TextInfo> texts;
    store.ListTexts(texts);
    std::vector<std::wstring> names;
    for (const TextInfo& t : texts) names.push_back(t.name);
    return names;
  }
  // Sends a click for a control id, then pumps.
  void Press(unsigned id) {
    dialog->OnMessage(id, kClicked, 0, 0);
    Pump();
  }
  // Setting the list selection is not enough: the list's click is what makes the page show that
  // row's content.
  void Select(int row) {
    List()->SetCurSel(row);
    Press(text_id::kList);
  }
  // Each row carries its text's store id as item data.
  int IdOf(int row) { return static_cast<int>(List()->GetItemData(row)); }
  std::wstring StoredContent(int id) {
    std::wstring content;
    store.GetTextContent(id, content);
    return content;
  }
  // Stores a button assignment for one profile and key code straight into the store. SaveKeyMacro
  // must return a positive value.
  void Assign(int profile, int keyCode, KeyFunctionType type, int value, const std::wstring& desc) {
    KeyMacroData key;
    key.profile = profile;
    key.key_code = keyCode;
    key.macro_type = static_cast<int>(type);
    key.macro_value = value;
    key.macro_desc = desc;
    ASSERT_GT(store.SaveKeyMacro(key), 0);
  }
  std::wstring DescOf(int profile, int keyCode) {
    KeyMacroData key;
    store.GetKeyMacro(profile, keyCode, key);
    return key.macro_desc;
  }

  std::shared_ptr<sim::SimDevice> mouse;
  std::vector<std::wstring> boxes;
};

TEST_F(TextPageTest, ANewLibraryShowsTheTwoSamplesAndNewAddsAThird) {
  OpenPage();
  // A new library holds the two sample texts. The first is selected, and its content is shown with
  // its length in the counter.
  EXPECT_THAT(ListNames(), ElementsAre(plat::LanText(460), plat::LanText(461)));
  EXPECT_THAT(StoredNames(), ElementsAre(plat::LanText(460), plat::LanText(461)));
  EXPECT_EQ(List()->GetCurSel(), 0);
  EXPECT_EQ(std::wstring(Content()->GetEditText()), plat::LanText(470));
  EXPECT_EQ(Counter(), std::to_wstring(plat::LanText(470).size()) + L"/500");

  // The New button, clicked where it is drawn.
  const Tessel::CPoint at = dialog->Control(text_id::kNew)->GetRect().CenterPoint();
  plat::GetHeadlessBackend()->Click(Hwnd(), plat::POINT{at.x, at.y});
  Pump();
  EXPECT_THAT(StoredNames(), ElementsAre(plat::LanText(460), plat::LanText(461), L"3 Text"));
  EXPECT_EQ(List()->GetCurSel(), 2);
  EXPECT_EQ(std::wstring(Content()->GetEditText()), L"");
  EXPECT_EQ(Counter(), L"0/500");
}

TEST_F(TextPageTest, NewTextsAreNamedInTheActiveLanguage) {
  // The language is set before the page opens, so the samples and the new text get the Chinese
  // names. It is set back to English at the end.
  plat::CurrentLanguage = plat::kLangChinese;
  OpenPage();
  EXPECT_THAT(StoredNames(), ElementsAre(L"1 实例 - 祝福", L"2 实例 - 问候"));
  Press(text_id::kNew);
  EXPECT_EQ(StoredNames().back(), L"3 文本");
  plat::CurrentLanguage = plat::kLangEnglish;
}

TEST_F(TextPageTest, TheSampleContentsAreShownInTheLanguageOfTheMomentAndStayStored) {
  // The blessing sample keeps its stored content, while a refresh shows it in the language chosen
  // afterwards.
  OpenPage();
  const int blessing = IdOf(0);
  plat::CurrentLanguage = plat::kLangChinese;
  dialog->RefreshMacroPage();
  Pump();
  EXPECT_EQ(std::wstring(Content()->GetEditText()),
            L"祝福你心想事成,步步高升,风生水起,前途无量,愿你的人生充满无限可能。");
  EXPECT_EQ(StoredContent(blessing),
            plat::FromUtf8("I wish you all your heart's desires, continuous progress, great success, and a "
                           "boundless future. May your life be filled with infinite possibilities.。"));
  plat::CurrentLanguage = plat::kLangEnglish;

  // ShownContent replaces a stored sample greeting, in either language, with text 471 of the
  // current language. Text that differs from the sample, even only by the missing "!", and empty
  // text are shown unchanged.
  const struct {
    std::wstring stored, shown;
  } cases[] = {{L"您好，很高兴为您服务！", plat::LanText(471)},
               {L"Hello, it's my pleasure to serve you!", plat::LanText(471)},
               {L"Hello, it's my pleasure to serve you", L"Hello, it's my pleasure to serve you"},
               {L"", L""}};
  for (const auto& c : cases) EXPECT_EQ(TextPage::ShownContent(c.stored), c.shown);
}

TEST_F(TextPageTest, SaveClearAndTheCounterWorkOnTheSelectedText) {
  OpenPage();
  Select(1);
  const int id = IdOf(1);
  EXPECT_EQ(std::wstring(Content()->GetEditText()), plat::LanText(471));

  // Setting the edit text alone does not update the counter. Notification 26 from the content
  // field makes the page count "gg wp" as 5 characters.
  Content()->SetEditText(L"gg wp");
  dialog->OnMessage(text_id::kContent, 26, 0, 0);
  EXPECT_EQ(Counter(), L"5/500");
  Press(text_id::kSave);
  EXPECT_EQ(StoredContent(id), L"gg wp");

  // Content longer than the field takes is stored cut to 500 characters.
  Content()->SetEditText(std::wstring(600, L'x').c_str());
  Press(text_id::kSave);
  EXPECT_EQ(StoredContent(id), std::wstring(500, L'x'));

  // Clear empties the stored content and the field, and resets the counter to 0/500.
  Press(text_id::kClear);
  EXPECT_EQ(StoredContent(id), L"");
  EXPECT_EQ(std::wstring(Content()->GetEditText()), L"");
  EXPECT_EQ(Counter(), L"0/500");

  // Selecting shows the stored content of the entry as it is.
  Select(0);
  EXPECT_EQ(std::wstring(Content()->GetEditText()), StoredContent(IdOf(0)));
}

TEST_F(TextPageTest, DeleteSelectsTheEntryAboveAndAnEmptyLibraryGetsItsSamplesBack) {
  OpenPage();
  // Adds a third text so that the library has three rows before any deletion.
  Press(text_id::kNew);
  Content()->SetEditText(L"third");
  Press(text_id::kSave);
  Select(1);
  // Deleting row 1 leaves two rows and selects row 0, the entry above it.
  Press(text_id::kDelete);
  EXPECT_EQ(ListNames().size(), 2u);
  EXPECT_EQ(List()->GetCurSel(), 0);
  EXPECT_EQ(std::wstring(Content()->GetEditText()), StoredContent(IdOf(0)));

  // Deleting row 0 keeps the selection at row 0, which is now the third text.
  Press(text_id::kDelete);
  EXPECT_EQ(List()->GetCurSel(), 0);
  EXPECT_EQ(std::wstring(Content()->GetEditText()), L"third");
  Press(text_id::kDelete);
  EXPECT_EQ(List()->GetItemCount(), 0);
  EXPECT_EQ(Counter(), L"0/500");
  Press(text_id::kDelete);  // nothing selected: nothing happens

  // On refresh, the empty library gets the two samples back.
  dialog->RefreshMacroPage();
  Pump();
  EXPECT_THAT(StoredNames(), ElementsAre(plat::LanText(460), plat::LanText(461)));
}

TEST_F(TextPageTest, DeletingATextLeavesTheMacroEditorAlone) {
  OpenPage();
  // A macro with one event is loaded into the macro editor before a text is deleted. The event
  // must remain both in the editor's list and in the store.
  const int macro = store.AddMacro(L"Macro 1");
  ASSERT_TRUE(store.AddMacroItems({MacroItem{0, macro, 2, 0, 65, 10, L"↓  A"}}));
  dialog->RefreshMacroPage();
  Pump();
  auto* events = dynamic_cast<Tessel::CRecordList*>(dialog->Control(macro_id::kEvents));
  ASSERT_EQ(events->GetItemCount(), 1);
  Press(text_id::kDelete);
  EXPECT_EQ(events->GetItemCount(), 1);
  std::vector<MacroItem> items;
  EXPECT_EQ(store.ListMacroItems(macro, items), 1);
}

TEST_F(TextPageTest, RenamingReachesTheButtonsOfEveryProfileAndAnEmptyNameIsRefused) {
  OpenPage();
  const int id = IdOf(0);
  // Two SendText buttons in profiles 1 and 2 point at this text. One SendText button points at the
  // other text, and a Macro button shares the numeric id. Only the first two may take the new
  // name.
  Assign(1, 3, KeyFunctionType::SendText, id, L"old");
  Assign(2, 4, KeyFunctionType::SendText, id, L"old");
  Assign(2, 5, KeyFunctionType::SendText, IdOf(1), L"other text");
  Assign(3, 3, KeyFunctionType::Macro, id, L"a macro with the same id");

  // The row's edit button opens the name editor.
  dialog->OnMessage(text_id::kList, Tessel::NOTIFY_SECONDARY, 0, 0);
  EXPECT_EQ(List()->GetEditItem(), 0);
  // The editor is hidden before the new name is put into the row. kEditClosed then makes the page
  // store it.
  List()->HideEdit(0);

  List()->ModifyItemString(0, L"Greeting for the team");
  dialog->OnMessage(text_id::kList, kEditClosed, 0, 0);
  Pump();
  std::wstring name;
  store.GetTextName(id, name);
  EXPECT_EQ(name, L"Greeting for the team");
  EXPECT_EQ(DescOf(1, 3), L"Greeting for the team");
  EXPECT_EQ(DescOf(2, 4), L"Greeting for the team");
  EXPECT_EQ(DescOf(2, 5), L"other text");
  EXPECT_EQ(DescOf(3, 3), L"a macro with the same id");

  // An empty name is refused: the row shows the previous name again, and the store keeps that
  // name.
  List()->ModifyItemString(0, L"");
  dialog->OnMessage(text_id::kList, kEditClosed, 0, 0);
  EXPECT_EQ(List()->GetItemText(0), L"Greeting for the team");
  store.GetTextName(id, name);
  EXPECT_EQ(name, L"Greeting for the team");
}

TEST_F(TextPageTest, ASendTextButtonTypesTheStoredText) {
  std::vector<std::wstring> typed;
  // The typeText hook records what would be typed and reports success, so no message box is
  // expected.
  hooks.typeText = [&](const std::wstring& text) {
    typed.push_back(text);
    return true;
  };
  OpenPage();
  const int id = IdOf(1);
  store.SetTextContent(id, L"brb");
  Assign(dialog->GetProfileId(), 3, KeyFunctionType::SendText, id, L"2");
  // The host action carries the low byte of the text's id, and the page types that text's stored
  // content, "brb".
  dialog->PerformHostAction(static_cast<int>(KeyFunctionType::SendText), id & 0xFF);
  Pump();
  EXPECT_THAT(typed, ElementsAre(L"brb"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TextPageTest, WithoutAnX11SessionTheUserIsToldWhyNothingWasTyped) {
  // With WAYLAND_DISPLAY set, nothing is typed. The user gets message 456 under title 450.
  testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
  OpenPage();
  const int id = IdOf(0);
  Assign(dialog->GetProfileId(), 3, KeyFunctionType::SendText, id, L"1");
  dialog->PerformHostAction(static_cast<int>(KeyFunctionType::SendText), id & 0xFF);
  Pump();
  EXPECT_THAT(boxes, ElementsAre(plat::LanText(450) + L": " + plat::LanText(456)));
}

TEST_F(TextPageTest, TheCharacterMapButtonSaysWhenNoCharacterMapIsInstalled) {
  testing_support::TempDir empty;
  // An empty folder as PATH leaves no character map to find. shellOpen is never called, and
  // message 455 is shown.
  testing_support::ScopedEnv path("PATH", empty.Path().string());
  std::vector<std::wstring> opened;
  hooks.shellOpen = [&](const std::wstring& file, const std::wstring&) {
    opened.push_back(file);
    return true;
  };
  OpenPage();
  Press(text_id::kCharacterMap);
  EXPECT_TRUE(opened.empty());
  EXPECT_THAT(boxes, ElementsAre(plat::LanText(450) + L": " + plat::LanText(455)));
}

}  // namespace
}  // namespace app_test
