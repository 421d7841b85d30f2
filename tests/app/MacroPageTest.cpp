// The macro page on the headless window with a real settings file behind it: the library (new,
// duplicate, rename, delete, also on the buttons that play a macro), the event editor (insert
// panel, menus, delays, the 200-event limit) and macro files through the file chooser.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/MainWindowIds.h"
#include "app/pages/MacroPage.h"
#include "app/pages/MacroPageIds.h"
#include "keys/KeyFunctionType.h"
#include "platform/os/FileChooser.h"
#include "platform/os/GlobalInput.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "tessel/controls/CRadioButton.h"
#include "tessel/controls/CRecordList.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MacroList.h"
#include "tessel/core/MenuItem.h"
#include "tessel/core/MenuWnd.h"
#include "tessel/core/Notifications.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Notification code passed to OnMessage to stand in for a click.
constexpr unsigned kClicked = 2;
// Notification code for an edit that closed. The event list, the name editor and the delay edit
// all store their value on it.
constexpr unsigned kEditClosed = 29;

// One macro event reduced to the four fields the tests compare. The defaulted == compares all
// four.
struct Ev {
  std::wstring desc;
  int type, value, delay;
  bool operator==(const Ev&) const = default;
};
// gtest uses this to print an Ev in failure messages; the description is converted to UTF-8 first.
void PrintTo(const Ev& e, std::ostream* os) {
  *os << plat::ToUtf8(e.desc) << "/" << e.type << "/" << e.value << "/" << e.delay;
}

class MacroPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    hooks.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int) {
      boxes.push_back(title + L": " + text);
      return 1;
    };
  }
  // Clears the file chooser script, so that a script capturing a finished test's locals is never
  // called by a later test.
  void TearDown() override {
    plat::SetFileChooserScript(nullptr);
    MainWindowTest::TearDown();
  }

  DeviceMainDlg& OpenPage() {
    mouse = Plug(kWiredPid101);
    DeviceMainDlg& dlg = Open();
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    EXPECT_TRUE(dlg.ShowTabItem(frame_id::kMacroTab));
    Pump();
    return dlg;
  }

  Tessel::MacroList* List() { return dynamic_cast<Tessel::MacroList*>(dialog->Control(macro_id::kList)); }
  Tessel::CRecordList* Events() { return dynamic_cast<Tessel::CRecordList*>(dialog->Control(macro_id::kEvents)); }
  Tessel::MEdit* Edit(unsigned id) { return dynamic_cast<Tessel::MEdit*>(dialog->Control(id)); }
  // The label reads "count/200", the event count against the limit.
  std::wstring Counter() {
    return dynamic_cast<Tessel::MControlFont*>(dialog->Control(macro_id::kCounter))->GetTitle();
  }
  void Press(unsigned id) {
    dialog->OnMessage(id, kClicked, 0, 0);
    Pump();
  }
  // Menu choices reach the page as a posted window message with the item in lParam. Pump delivers
  // it before the test checks the store.
  void Post(unsigned msg, long item) {
    plat::PostMessageW(Hwnd(), msg, 0, item);
    Pump();
  }
  // The id of the selected macro is the list's current item data.
  int Selected() { return static_cast<int>(List()->GetCurData()); }
  std::vector<std::wstring> StoredNames() {
    std::vector<MacroData> macros;
    store.ListMacros(macros);
    std::vector<std::wstring> names;
    for (const MacroData& m : macros) names.push_back(m.name);
    return names;
  }
  std::vector<Ev> Stored(int macro) {
    std::vector<MacroItem> items;
    store.ListMacroItems(macro, items);
    std::vector<Ev> events;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Stored order and record_index must agree, so every edit renumbers the events from 0.
      EXPECT_EQ(items[i].record_index, static_cast<int>(i));
      events.push_back({items[i].desc, items[i].type, items[i].value, items[i].delay_time});
    }
    return events;
  }
  // Presses a key (virtual-key code; 0: none) in the insert panel's key field, then inserts.
  void InsertKey(unsigned vk) {
    Press(macro_id::kInsertKey);
    if (vk != 0) {
      dialog->OnMessage(macro_id::kKeyEdit, Tessel::NOTIFY_KEY, vk, 0);
      Pump();
    }
    Press(macro_id::kInsert);
  }
  // Picks the button by combo position: index 0 is LB (value 1) and index 3 is Forward (value 16),
  // as the tests below expect.
  void InsertButton(int index) {
    Press(macro_id::kInsertButton);
    dynamic_cast<Tessel::MComboBox*>(dialog->Control(macro_id::kButtonCombo))->SetCurSel(index);
    Press(macro_id::kInsert);
  }
  // Writes a key row straight to the store, so the tests can check what renaming and deleting a
  // macro do to buttons the page never assigned.
  void Assign(int profile, int keyCode, KeyFunctionType type, int value, const std::wstring& desc) {
    KeyMacroData key;
    key.profile = profile;
    key.key_code = keyCode;
    key.macro_type = static_cast<int>(type);
    key.macro_value = value;
    key.macro_desc = desc;
    ASSERT_GT(store.SaveKeyMacro(key), 0);
  }
  bool HasKey(int profile, int keyCode, std::wstring* desc = nullptr) {
    KeyMacroData key;
    const bool found = store.GetKeyMacro(profile, keyCode, key);
    // desc is filled even when no row is found; it then holds a default-constructed row's text.
    if (desc != nullptr) *desc = key.macro_desc;
    return found;
  }
  bool Queued(DeviceTask task) {
    const auto tasks = dialog->QueuedTasks();
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
  }
  // Drains the queue, so that a later Queued check only sees tasks queued after this point.
  void DrainTasks() { RunTasks(); }

  std::shared_ptr<sim::SimDevice> mouse;
  std::vector<std::wstring> boxes;
};

// Expected events: keys are type 2 down and 3 up with the virtual-key code, buttons are 4 and 5
// with the button value. Each carries the default delay of 10.
const Ev kADown{L"↓  A", 2, 65, 10}, kAUp{L"↑  A", 3, 65, 10};
const Ev kLbDown{L"↓  LB", 4, 1, 10}, kLbUp{L"↑  LB", 5, 1, 10};

TEST_F(MacroPageTest, NewMacrosTakeTheFirstFreeNumber) {
  OpenPage();
  for (int i = 0; i < 3; ++i) Press(macro_id::kNew);
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1", L"Macro 2", L"Macro 3"));
  // The newest macro is selected: the third, at index 2.
  EXPECT_EQ(List()->GetCurSel(), 2);
  MacroData stored;
  ASSERT_TRUE(store.GetMacro(Selected(), stored));
  // A new macro gets play_type 0, play_times 1 and delay_type 1.
  EXPECT_EQ(std::make_tuple(stored.play_type, stored.play_times, stored.delay_type), std::make_tuple(0, 1, 1));
  EXPECT_EQ(Counter(), L"0/200");

  List()->SetCurSel(1);
  Press(macro_id::kList);
  // Deletes "Macro 2". The next new macro takes the freed number 2 and is stored after "Macro 3".
  Post(macro_id::kMsgListMenu, macro_id::kItemDelete);
  Press(macro_id::kNew);
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1", L"Macro 3", L"Macro 2"));
}

TEST_F(MacroPageTest, StoredPrefixesAreShownInTheCurrentLanguage) {
  const struct {
    std::wstring stored, shown;
  } cases[] = {{L"宏 1", L"Macro 1"}, {L"Macro 7", L"Macro 7"}, {L"Macros", L"Macros"}, {L"My combo", L"My combo"}};
  // Only a known prefix followed by a number is translated. "Macros" and "My combo" pass unchanged
  // in either language.
  for (const auto& c : cases) EXPECT_EQ(MacroPage::ShownName(c.stored), c.shown);
  plat::CurrentLanguage = plat::kLangChinese;
  EXPECT_EQ(MacroPage::ShownName(L"Macro 3"), L"宏 3");
  // CurrentLanguage is global and is put back for the tests that follow.
  plat::CurrentLanguage = plat::kLangEnglish;
}

TEST_F(MacroPageTest, TheInsertPanelFillsAnEmptyListAndPlacesPairsAroundTheSelection) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  // Drains the tasks, so the WriteMacros checked next comes from the insert.
  DrainTasks();

  InsertKey('A');  // the first event of an empty list
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kAUp));
  EXPECT_TRUE(Queued(DeviceTask::WriteMacros));
  EXPECT_EQ(Counter(), L"2/200");

  InsertButton(3);  // nothing selected: appended
  const Ev fwdDown{L"↓  Forward", 4, 16, 10}, fwdUp{L"↑  Forward", 5, 16, 10};
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kAUp, fwdDown, fwdUp));

  // Before the selected event, then after it.
  auto* position = dynamic_cast<Tessel::MComboBox*>(dialog->Control(macro_id::kInsertPosition));
  Events()->SetCurSel(1);
  // Position data 0 inserts before the selected event (index 1, A up), so the F5 pair takes
  // indices 1 and 2. Data 1 below inserts after the selected event.
  position->SelectData(0);
  InsertKey(plat::VK_F5);
  const Ev f5Down{L"↓  F5", 2, 116, 10}, f5Up{L"↑  F5", 3, 116, 10};
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, f5Down, f5Up, kAUp, fwdDown, fwdUp));
  Events()->SetCurSel(0);
  position->SelectData(1);
  InsertButton(0);
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kLbDown, kLbUp, f5Down, f5Up, kAUp, fwdDown, fwdUp));
  EXPECT_EQ(Counter(), L"8/200");

  // No key pressed, or one without a name: refused with a word, nothing stored.
  for (unsigned key : {0u, 0xFFu}) {
    boxes.clear();
    InsertKey(key);
    EXPECT_THAT(boxes, ElementsAre(plat::LanText(421) + L": " + plat::LanText(424)));
  }
  EXPECT_EQ(Stored(macro).size(), 8u);

  // Delete the selected event, then all.
  Events()->SetCurSel(0);
  Press(macro_id::kDeleteEvent);
  EXPECT_EQ(Stored(macro).front(), kLbDown);
  Press(macro_id::kDeleteAllEvents);
  EXPECT_THAT(Stored(macro), IsEmpty());
  EXPECT_EQ(Counter(), L"0/200");
}

TEST_F(MacroPageTest, TheListNeverHoldsMoreThanTwoHundredEvents) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  const struct {
    int before;
    bool inserted;
  } cases[] = {{198, true}, {199, false}, {200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::vector<MacroItem> items;
    for (int i = 0; i < c.before; ++i)
      items.push_back(MacroItem{0, macro, 2 + i % 2, i, 65, 10, i % 2 ? L"↑  A" : L"↓  A"});
    ASSERT_TRUE(store.ReplaceMacroItems(macro, items));
    // Selecting the macro again makes the page reload the events just written to the store.
    List()->SetCurSel(List()->FindItemData(macro));
    Press(macro_id::kList);
    boxes.clear();
    InsertKey('B');
    // 198 + 2 = 200 is allowed. 199 or 200 would go past the limit, so the pair is refused with a
    // box.
    EXPECT_EQ(Stored(macro).size(), static_cast<std::size_t>(c.inserted ? c.before + 2 : c.before));
    EXPECT_EQ(boxes.empty(), c.inserted);
    // The insert-menu path must respect the same limit.
    Post(macro_id::kMsgInsertMenu, macro_id::kItemInsertKeyPair);
    EXPECT_LE(Stored(macro).size(), 200u);
  }
}

TEST_F(MacroPageTest, TheEventMenusMoveInsertAndClear) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  // With nothing selected, each menu insert appends its pair.
  Post(macro_id::kMsgInsertMenu, macro_id::kItemInsertKeyPair);
  Post(macro_id::kMsgInsertMenu, macro_id::kItemInsertButtonPair);
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kAUp, kLbDown, kLbUp));
  Events()->SetCurSel(0);
  Post(macro_id::kMsgInsertMenu, macro_id::kItemInsertButtonPair);  // right after the selection
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kLbDown, kLbUp, kAUp, kLbDown, kLbUp));

  Events()->SetCurSel(3);
  // The selected event, A up at index 3, moves to the top.
  Post(macro_id::kMsgMoveMenu, macro_id::kItemToTop);
  EXPECT_THAT(Stored(macro), ElementsAre(kAUp, kADown, kLbDown, kLbUp, kLbDown, kLbUp));
  Events()->SetCurSel(1);
  // Up swaps the selected event with the one above it, and Down with the one below.
  Post(macro_id::kMsgMoveMenu, macro_id::kItemUp);
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kAUp, kLbDown, kLbUp, kLbDown, kLbUp));
  Events()->SetCurSel(1);
  Post(macro_id::kMsgMoveMenu, macro_id::kItemDown);
  EXPECT_THAT(Stored(macro), ElementsAre(kADown, kLbDown, kAUp, kLbUp, kLbDown, kLbUp));
  Events()->SetCurSel(0);
  Post(macro_id::kMsgMoveMenu, macro_id::kItemToBottom);
  EXPECT_THAT(Stored(macro), ElementsAre(kLbDown, kAUp, kLbUp, kLbDown, kLbUp, kADown));
  // A delay typed into an event's time cell is stored.
  Events()->SetRecordInfo(0, L"↓  LB", 4, 1, 250);
  dialog->OnMessage(macro_id::kEvents, kEditClosed, 0, 0);
  EXPECT_EQ(Stored(macro).front(), (Ev{L"↓  LB", 4, 1, 250}));

  Post(macro_id::kMsgMoveMenu, macro_id::kItemDeleteAll);
  EXPECT_THAT(Stored(macro), IsEmpty());
}

TEST_F(MacroPageTest, DelayModesAreStoredAndTheUniformDelayIsKeptInRange) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  auto delay = [&] {
    MacroData stored;
    store.GetMacro(macro, stored);
    return std::make_pair(stored.delay_type, stored.delay_time);
  };
  Press(macro_id::kUniformDelay);
  // Switching to a uniform delay stores delay type 2 with the lowest time, 10, and enables the
  // edit.
  EXPECT_EQ(delay(), std::make_pair(2, 10));
  EXPECT_TRUE(Edit(macro_id::kUniformDelayEdit)->IsEnabled());
  const struct {
    const wchar_t* typed;
    int stored;
    bool told;
  } cases[] = {{L"5", 10, true}, {L"20000", 10000, true}, {L"250", 250, false}};
  for (const auto& c : cases) {
    boxes.clear();
    Edit(macro_id::kUniformDelayEdit)->SetEditText(c.typed);
    dialog->OnMessage(macro_id::kUniformDelayEdit, kEditClosed, 0, 0);
    EXPECT_EQ(delay(), std::make_pair(2, c.stored)) << plat::ToUtf8(c.typed);
    EXPECT_EQ(std::wstring(Edit(macro_id::kUniformDelayEdit)->GetEditText()), std::to_wstring(c.stored));
    EXPECT_EQ(boxes.size(), c.told ? 1u : 0u);
  }
  // Going back to recorded delays stores type 1 with time 10, although 250 was the last uniform
  // value.
  Press(macro_id::kRecordedDelay);
  EXPECT_EQ(delay(), std::make_pair(1, 10));
  EXPECT_FALSE(Edit(macro_id::kUniformDelayEdit)->IsEnabled());

  // Loading shows the stored mode.
  store.UpdateMacro(MacroData{macro, L"Macro 1", 0, 1, 2, 480});
  dialog->RefreshMacroPage();
  Pump();
  EXPECT_TRUE(dynamic_cast<Tessel::CRadioButton*>(dialog->Control(macro_id::kUniformDelay))->GetCheck());
  EXPECT_EQ(std::wstring(Edit(macro_id::kUniformDelayEdit)->GetEditText()), L"480");
}

TEST_F(MacroPageTest, RenamingAndDeletingReachEveryProfilesButtons) {
  OpenPage();
  Press(macro_id::kNew);
  Press(macro_id::kNew);
  const int first = static_cast<int>(List()->GetItemData(0));
  const int second = static_cast<int>(List()->GetItemData(1));
  InsertKey('A');
  // Profiles 1 and 3 play the second macro, and profile 2's key 5 plays the first. Key 6 is a
  // SendText row whose value equals the second macro's id; it must be left alone because its type
  // differs.
  Assign(1, 3, KeyFunctionType::Macro, second, L"Macro 2");
  Assign(3, 4, KeyFunctionType::Macro, second, L"Macro 2");
  Assign(2, 5, KeyFunctionType::Macro, first, L"Macro 1");
  Assign(2, 6, KeyFunctionType::SendText, second, L"a text with the same id");

  List()->ModifyItemString(1, L"Rocket jump");
  // Closing the name editor stores the new name and rewrites the description of every Macro row
  // that plays that id, in every profile.
  dialog->OnMessage(macro_id::kList, kEditClosed, 0, 1);
  std::wstring desc;
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1", L"Rocket jump"));
  ASSERT_TRUE(HasKey(1, 3, &desc));
  EXPECT_EQ(desc, L"Rocket jump");
  ASSERT_TRUE(HasKey(3, 4, &desc));
  EXPECT_EQ(desc, L"Rocket jump");
  ASSERT_TRUE(HasKey(2, 6, &desc));
  EXPECT_EQ(desc, L"a text with the same id");

  // An empty name is refused and the row shows the previous name again.
  List()->ModifyItemString(1, L"");
  dialog->OnMessage(macro_id::kList, kEditClosed, 0, 1);
  EXPECT_EQ(List()->GetItemText(1), L"Rocket jump");

  // Deleting: the buttons that played it get their defaults back, the image and the buttons go
  // to the mouse, and the entry above shows its own events.
  DrainTasks();
  // The first macro gets one event, so after the delete the page must show the macro above and its
  // single event.
  store.ReplaceMacroItems(first, {MacroItem{0, first, 4, 0, 1, 10, L"↓  LB"}});
  List()->SetCurSel(1);
  Press(macro_id::kList);
  Post(macro_id::kMsgListMenu, macro_id::kItemDelete);
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1"));
  // Macro rows playing the deleted macro are removed, which returns those buttons to their
  // defaults. The first macro's row and the SendText row stay.
  EXPECT_FALSE(HasKey(1, 3));
  EXPECT_FALSE(HasKey(3, 4));
  EXPECT_TRUE(HasKey(2, 5));
  EXPECT_TRUE(HasKey(2, 6));
  EXPECT_TRUE(Queued(DeviceTask::WriteMacros));
  EXPECT_TRUE(Queued(DeviceTask::WriteKeys));
  EXPECT_EQ(Selected(), first);
  EXPECT_EQ(Events()->GetItemCount(), 1);
  EXPECT_EQ(Counter(), L"1/200");
}

TEST_F(MacroPageTest, TheListsMenuOffersDuplicateAndDeleteAndItsChoiceActs) {
  OpenPage();
  Press(macro_id::kNew);
  // The secondary notification opens the row's menu as its own window. The test finds it by class
  // and title, then gets the MenuWnd object back from GWLP_USERDATA.
  dialog->OnMessage(macro_id::kList, Tessel::NOTIFY_SECONDARY, 0, 0);  // the row's "more" button
  Pump();
  const plat::HWND window = plat::FindWindowA("MWindow", "Menu Window");
  ASSERT_NE(window, nullptr);
  auto* menu = dynamic_cast<Tessel::MenuWnd*>(
      reinterpret_cast<Tessel::MWindow*>(plat::GetWindowLongPtrW(window, plat::GWLP_USERDATA)));
  ASSERT_NE(menu, nullptr);
  const auto items = menu->GetItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->GetTitle(), L"Duplicate");
  EXPECT_EQ(items[1]->GetTitle(), L"Rename");
  EXPECT_EQ(items[2]->GetTitle(), L"Delete");
  const Tessel::CPoint at = items[0]->GetRect().CenterPoint();
  // Clicking the first item through the backend runs the menu's own click handling, which then
  // acts on the page.
  plat::GetHeadlessBackend()->Click(window, plat::POINT{at.x, at.y});
  Pump();
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1", L"Macro 1 Copy"));

  // Rename opens the name editor over the selected row.
  List()->SetCurSel(0);
  // Rename opens the list's name editor on the selected row, here row 0.
  Post(macro_id::kMsgListMenu, macro_id::kItemRename);
  EXPECT_EQ(List()->GetEditItem(), 0);
}

TEST_F(MacroPageTest, DuplicateCopiesTheSettingsAndEvents) {
  OpenPage();
  Press(macro_id::kNew);
  const int source = Selected();
  InsertKey(plat::VK_RETURN);
  Press(macro_id::kUniformDelay);
  Post(macro_id::kMsgListMenu, macro_id::kItemDuplicate);
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1", L"Macro 1 Copy"));
  const int copy = static_cast<int>(List()->GetItemData(1));
  // The copy holds the same events as the source, and the delay type set before duplicating.
  EXPECT_EQ(Stored(copy), Stored(source));
  MacroData stored;
  store.GetMacro(copy, stored);
  EXPECT_EQ(stored.delay_type, 2);
}

TEST_F(MacroPageTest, AMacroFileExportedAndImportedBecomesASecondMacro) {
  testing_support::TempDir files;
  const std::wstring path = plat::FromUtf8((files.Path() / "combo.xml").string());
  std::vector<bool> asked;
  std::wstring answer = path;
  // The script records whether each request was a save, and returns answer as the chosen path. An
  // empty answer stands for a cancelled dialog.
  plat::SetFileChooserScript([&](const plat::FileChoice& choice) {
    asked.push_back(choice.save);
    EXPECT_EQ(choice.filterLabel, L"Macros (*.xml)");
    EXPECT_EQ(choice.pattern, L"*.xml");
    return answer;
  });
  OpenPage();
  Press(macro_id::kNew);
  const int source = Selected();
  InsertKey('A');
  InsertButton(1);
  Press(macro_id::kUniformDelay);

  Press(macro_id::kExport);
  ASSERT_TRUE(std::filesystem::exists(files.Path() / "combo.xml"));
  // Drains the tasks, so the WriteMacros checked later comes from the import.
  DrainTasks();
  Press(macro_id::kImport);
  EXPECT_THAT(asked, ElementsAre(true, false));
  EXPECT_THAT(StoredNames(), ElementsAre(L"Macro 1", L"Macro 1 Import"));
  const int imported = static_cast<int>(List()->GetItemData(1));
  EXPECT_EQ(List()->GetItemText(1), L"Macro 1 Import");
  EXPECT_EQ(Stored(imported), Stored(source));
  MacroData stored;
  store.GetMacro(imported, stored);
  // The import keeps the exported delay settings: uniform delay at its time of 10.
  EXPECT_EQ(std::make_tuple(stored.play_type, stored.play_times, stored.delay_type, stored.delay_time),
            std::make_tuple(0, 1, 2, 10));
  EXPECT_TRUE(Queued(DeviceTask::WriteMacros));

  // Cancelled dialogs and a file that is no macro file change nothing.
  answer.clear();
  Press(macro_id::kImport);
  Press(macro_id::kExport);
  std::filesystem::path junk = files.Path() / "junk.xml";
  { std::ofstream(junk) << "<profile/>"; }
  answer = plat::FromUtf8(junk.string());
  Press(macro_id::kImport);
  EXPECT_EQ(StoredNames().size(), 2u);
}

TEST_F(MacroPageTest, WithoutAnyFileDialogTheUserIsToldWhatToInstall) {
  // The session bus points at a missing path and PATH at an empty folder. The page then finds no
  // file dialog to run.
  testing_support::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  testing_support::TempDir emptyBin;
  testing_support::ScopedEnv path("PATH", emptyBin.Path().string());
  OpenPage();
  Press(macro_id::kNew);
  Press(macro_id::kImport);  // the dialog's thread and the window's loop meanwhile
  Press(macro_id::kExport);
  // Import and export each show exactly one box with the same text. The window is enabled again
  // once both return.
  EXPECT_THAT(boxes, ElementsAre(plat::LanText(26) + L": " + plat::LanText(457),
                                 plat::LanText(27) + L": " + plat::LanText(457)));
  EXPECT_EQ(StoredNames().size(), 1u);
  EXPECT_TRUE(plat::IsWindowEnabled(Hwnd()));
}

TEST_F(MacroPageTest, TheListFollowsTheModelsSettingsFile) {
  OpenPage();
  Press(macro_id::kNew);
  // A macro added behind the page's back with the Chinese prefix is shown as "Macro 9" after the
  // page refreshes.
  const int id = store.AddMacro(L"宏 9");
  dialog->RefreshMacroPage();
  Pump();
  ASSERT_EQ(List()->GetItemCount(), 2);
  EXPECT_EQ(List()->GetItemText(1), L"Macro 9");
  EXPECT_EQ(List()->GetItemData(1), id);
  plat::CurrentLanguage = plat::kLangChinese;
  // ApplyLanguage re-renders the stored names without reloading, so "Macro 1" now shows with the
  // Chinese prefix.
  dialog->ApplyLanguage();
  EXPECT_EQ(List()->GetItemText(0), L"宏 1");
  plat::CurrentLanguage = plat::kLangEnglish;
}

// ---------------------------------------------------------------------------------------------
// Recording from an injected input source

// Stands in for the desktop: the test hands it the input a user would make.
struct InjectedInput : plat::GlobalInputSource {
  bool Start(plat::RawInputSink s) override {
    ++starts;
    if (refuse) return false;
    sink = std::move(s);
    return true;
  }
  void Stop() override { sink = nullptr; }
  bool SeesOtherWindows() const override { return global; }
  void Key(int vk, bool down) {
    if (sink) sink({plat::RawInput::Device::Keyboard, down, vk});
  }
  void Type(int vk) {
    Key(vk, true);
    // A repeated key-down without an up in between; the recorder must not store it as a second
    // event.
    Key(vk, true);  // auto-repeat
    Key(vk, false);
  }
  plat::RawInputSink sink;
  bool refuse = false;
  bool global = true;
  int starts = 0;
};

class MacroRecordingTest : public MacroPageTest {
 protected:
  void SetUp() override {
    MacroPageTest::SetUp();
    // Each time the page asks for a source, input points at the newest one.
    hooks.makeInputSource = [this] {
      auto source = std::make_unique<InjectedInput>();
      input = source.get();
      return source;
    };
  }
  bool RecordButtonSaysStop() {
    // While recording, the record button's title is LanText(359).
    return dynamic_cast<Tessel::MControlFont*>(dialog->Control(macro_id::kRecord))->GetTitle() == plat::LanText(359);
  }
  InjectedInput* input = nullptr;
};

TEST_F(MacroRecordingTest, TypedKeysAreRecordedWithTheirDelaysAndStoredOnStop) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  Press(macro_id::kRecordedDelay);
  Press(macro_id::kRecord);
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(RecordButtonSaysStop());
  EXPECT_FALSE(dialog->Control(macro_id::kInsert)->IsEnabled()) << "the page is locked while recording";
  for (int vk : {'A', 'B', 'C'}) {
    input->Type(vk);
    // Advancing the manual clock by 120 ms after each key makes the pause measurable in the stored
    // delays.
    clock.Advance(std::chrono::milliseconds(120));
  }
  input->Key(600, true);  // no such key: dropped
  // Three typed keys give six events: the repeated key-down is not recorded, and neither is the
  // unknown key 600.
  EXPECT_EQ(Counter(), L"6/200");
  Press(macro_id::kRecord);
  EXPECT_FALSE(RecordButtonSaysStop());
  EXPECT_TRUE(dialog->Control(macro_id::kInsert)->IsEnabled());
  EXPECT_THAT(Stored(macro), ElementsAre(Ev{L"↓  A", 2, 'A', 10}, Ev{L"↑  A", 3, 'A', 120}, Ev{L"↓  B", 2, 'B', 10},
                                         Ev{L"↑  B", 3, 'B', 120}, Ev{L"↓  C", 2, 'C', 10}, Ev{L"↑  C", 3, 'C', 10}))
      << "a pause becomes the delay of the event before it; no pause keeps the event's own";
  input->Type('D');
  EXPECT_EQ(Stored(macro).size(), 6u) << "nothing arrives after stop";
}

TEST_F(MacroRecordingTest, ARefusedCaptureIsToldAndNeverShownAsRecording) {
  hooks.makeInputSource = [this] {
    auto source = std::make_unique<InjectedInput>();
    source->refuse = true;
    input = source.get();
    return source;
  };
  OpenPage();
  Press(macro_id::kNew);
  Press(macro_id::kRecord);
  // A refused Start is tried once more, two calls in all. Recording never shows as started, and
  // one box names the failure.
  EXPECT_EQ(input->starts, 2) << "tried once more";
  EXPECT_FALSE(RecordButtonSaysStop());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(plat::LanText(1401)), std::wstring::npos);
}

TEST_F(MacroRecordingTest, OwnWindowOnlyCaptureIsToldWhenRecordingStarts) {
  hooks.makeInputSource = [this] {
    auto source = std::make_unique<InjectedInput>();
    source->global = false;
    input = source.get();
    return source;
  };
  OpenPage();
  Press(macro_id::kNew);
  Press(macro_id::kRecord);
  // A source that sees only its own window still records, but one box tells the user so.
  EXPECT_TRUE(RecordButtonSaysStop());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(plat::LanText(1402)), std::wstring::npos);
}

TEST_F(MacroRecordingTest, TheTwoHundredthEventEndsRecordingAndADeviceChangeStopsIt) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  Press(macro_id::kRecord);
  // 100 typed keys make 200 events. The 200th event ends the recording, stores all 200, and raises
  // a final box.
  for (int i = 0; i < 100; ++i) input->Type('A' + i % 26);
  EXPECT_FALSE(RecordButtonSaysStop());
  EXPECT_EQ(Counter(), L"200/200");
  EXPECT_EQ(Stored(macro).size(), 200u);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find(plat::LanText(422)), std::wstring::npos);

  Press(macro_id::kNew);
  const int second = Selected();
  Press(macro_id::kRecord);
  input->Type('Q');
  ASSERT_TRUE(RecordButtonSaysStop());
  // Unplugging the selected mouse stops a running recording, and the events taken so far (one key,
  // two events) are kept.
  UnplugAndAnnounce(mouse);
  Pump();
  EXPECT_FALSE(RecordButtonSaysStop());
  EXPECT_EQ(Stored(second).size(), 2u);
}

}  // namespace
TEST_F(MacroRecordingTest, TheOpenKeyFieldTakesTheDesktopsKeysAndNothingAfterItCloses) {
  OpenPage();
  Press(macro_id::kNew);
  const int macro = Selected();
  Press(macro_id::kInsertKey);
  // Opening the key field is what starts the capture from the desktop's input.
  dialog->OnMessage(macro_id::kKeyEdit, Tessel::NOTIFY_EDIT_OPENED, 0, 0);
  ASSERT_NE(input, nullptr);
  input->Type(plat::VK_F5);
  EXPECT_EQ(std::wstring(Edit(macro_id::kKeyEdit)->GetEditText()), L"F5");
  // Closing the field stops the capture. The 'Q' typed afterwards must not replace the captured
  // key.
  dialog->OnMessage(macro_id::kKeyEdit, kEditClosed, 0, 0);
  input->Type('Q');
  EXPECT_EQ(std::wstring(Edit(macro_id::kKeyEdit)->GetEditText()), L"F5") << "no capture once the field closed";
  Press(macro_id::kInsert);
  EXPECT_THAT(Stored(macro), ElementsAre(Ev{L"↓  F5", 2, 0x74, 10}, Ev{L"↑  F5", 3, 0x74, 10}));
}

}  // namespace app_test
