// The key assignment page on the headless window with a real settings file and the simulated
// mouse: what each function type shows, the labels of the mouse picture, key capture, applying
// (the stored row and the record the mouse receives) and restoring a button's default.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/MainWindowIds.h"
#include "app/pages/KeyPage.h"
#include "app/pages/KeyPageIds.h"
#include "keys/KeyFunctionType.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "tessel/controls/KeyFuncType.h"
#include "tessel/controls/MButton3.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MouseCtrl.h"
#include "tessel/core/Notifications.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using namespace key_id;

// Notification code that every helper in this file passes to OnMessage when it acts as if a
// control were clicked.
constexpr unsigned kClicked = 2;

// Fixture for the key assignment page, built on MainWindowTest. It records every message box the
// page raises, so tests can assert on how many appeared and what they said instead of waiting for
// an answer.
class KeyPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Each box is answered with 1 and stored as "title: text". Tests compare against that exact
    // joined string.
    hooks.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int) {
      boxes.push_back(title + L": " + text);
      return 1;
    };
  }

  // Plugs the wired simulated mouse and opens the window. It then clicks the device list so the
  // mouse becomes the selected device, and only then switches to the key tab. The RunTasks calls
  // after opening and after the click let the queued device work finish first, so the page is
  // filled from a connected mouse.
  DeviceMainDlg& OpenPage() {
    mouse = Plug(kWiredPid101);
    DeviceMainDlg& dlg = Open();
    RunTasks();
    dlg.OnMessage(frame_id::kDeviceList, kClicked, 0, 0);
    RunTasks();
    EXPECT_TRUE(dlg.ShowTabItem(frame_id::kKeyTab));
    Pump();
    return dlg;
  }

  // These accessors cast the dialog's generic control for an id. The caller must pass an id whose
  // control really has that class, or the cast yields nullptr.
  Tessel::MouseCtrl* Picture() { return dynamic_cast<Tessel::MouseCtrl*>(dialog->Control(kMousePicture)); }
  Tessel::KeyFuncType* Types() { return dynamic_cast<Tessel::KeyFuncType*>(dialog->Control(kTypeList)); }
  Tessel::MComboBox* Combo(unsigned id) { return dynamic_cast<Tessel::MComboBox*>(dialog->Control(id)); }
  Tessel::MEdit* Edit(unsigned id) { return dynamic_cast<Tessel::MEdit*>(dialog->Control(id)); }

  // Delivers the notification as the control would, then pumps the loop so that follow-up messages
  // posted by the handler run before the test looks at the page. For NOTIFY_KEY, wParam carries
  // the virtual-key code.
  void Send(unsigned id, unsigned code = kClicked, unsigned wParam = 0) {
    dialog->OnMessage(id, code, wParam, 0);
    Pump();
  }
  // Setting the selection alone changes nothing on the page. The click notification that follows
  // is what makes the page load that button's assignment, or refuse the button.
  void SelectButton(int item) {
    Picture()->SetSelectItem(item);
    Send(kMousePicture);
  }
  // Items of the type list carry the KeyFunctionType value as their data, so the choice is made by
  // enum value rather than by list position.
  void ChooseType(KeyFunctionType type) {
    Types()->SetCurData(static_cast<int>(type));
    Send(kTypeList);
  }
  // Looks up the row for a key code in the dialog's current profile. nullopt means there is no
  // row, which is how a button still on its default appears.
  std::optional<KeyMacroData> Stored(int keyCode) {
    KeyMacroData row;
    if (!store.GetKeyMacro(dialog->GetProfileId(), keyCode, row)) return std::nullopt;
    return row;
  }
  // Runs the queued device tasks first, so that writes queued by Apply or Restore reach the
  // simulated mouse. It then returns the four bytes the mouse holds for that key code; at() throws
  // if the key code is out of range.
  std::array<std::uint8_t, 4> MouseKey(int keyCode) {
    RunTasks();
    return mouse->State().key_codes.at(static_cast<std::size_t>(keyCode));
  }
  int SelectedKeyCode() { return Picture()->GetItemKeyValue(Picture()->GetSelectItem()); }

  std::shared_ptr<sim::SimDevice> mouse;
  std::vector<std::wstring> boxes;
};

// ---------------------------------------------------------------------------------------------
// What each type shows

TEST_F(KeyPageTest, EachTypeShowsExactlyItsControlsWithoutOverlap) {
  OpenPage();
  // The type list holds exactly one item per entry of KeyFunctionTypes().
  ASSERT_EQ(Types()->GetItemCount(), static_cast<int>(KeyFunctionTypes().size()));
  // Every control that may appear in the value area; 90 to 93 are used as raw ids. Any id listed
  // here that ControlsOfType does not return for a type must be hidden.
  const unsigned valueArea[] = {kFirstCombo, kSecondCombo, kNameField,   kValueList,   kCaptureField,  kToggleCtrl,
                                kToggleWin,  kToggleAlt,   kToggleShift, kMacroLink,   kPlayModeLabel, 90,
                                91,          92,           93,           kRepeatCount, kChooseProgram};
  for (const KeyFunctionTypeInfo& info : KeyFunctionTypes()) {
    SCOPED_TRACE(static_cast<int>(info.type));
    ChooseType(info.type);
    std::vector<unsigned> expected = KeyPage::ControlsOfType(static_cast<int>(info.type));
    std::vector<unsigned> shown;
    for (unsigned id : valueArea) {
      // Ids with no control in the dialog are skipped rather than counted as hidden or shown.
      if (dialog->Control(id) != nullptr && dialog->Control(id)->IsVisible()) shown.push_back(id);
    }
    // shown keeps the order of valueArea, so the comparison only holds if valueArea lists its ids
    // in ascending order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // The Default/Save row and every shown control lie apart.
    shown.push_back(kApply);
    shown.push_back(kRestore);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Tessel::CRect a = dialog->Control(shown[i])->GetRect(), b = dialog->Control(shown[j])->GetRect();
        // The inequalities are strict, so rectangles that only share an edge do not count. For
        // example, with a.right = b.left = 100, the test b.left < a.right is 100 < 100, which is
        // false.
        const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        EXPECT_FALSE(overlap) << shown[i] << " overlaps " << shown[j];
      }
    }
    EXPECT_EQ(dynamic_cast<Tessel::MControlFont*>(dialog->Control(kTypeCaption))->GetTitle(),
              plat::LanText(info.text_id));
  }
}

TEST_F(KeyPageTest, KeyboardListModesHideTheCaptureFieldAndFillTheSecondCombo) {
  OpenPage();
  ChooseType(KeyFunctionType::KeyboardKey);
  // Picks the first combo's item by its data value, not its position. The notification sent next
  // is what makes the page switch the value area to the second-combo list.
  Combo(kFirstCombo)->SelectData(6);
  Send(kFirstCombo);
  EXPECT_FALSE(Edit(kCaptureField)->IsVisible());
  ASSERT_TRUE(Combo(kSecondCombo)->IsVisible());
  EXPECT_EQ(std::wstring(Combo(kSecondCombo)->GetItemText(0)), L"Shift");
  Combo(kSecondCombo)->SetCurSel(5);  // R-Ctrl
  Send(kApply);
  const auto row = Stored(SelectedKeyCode());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->macro_value, 228);
  EXPECT_EQ(row->macro_value2, 0);
}

// ---------------------------------------------------------------------------------------------
// The mouse picture

TEST_F(KeyPageTest, PictureShowsDefaultLabelsAndStoredDescriptions) {
  OpenPage();
  // More than two items are needed because item 2 is overwritten below.
  ASSERT_GT(Picture()->GetItemCount(), 2);
  // The page opens with item 1 selected, not item 0.
  EXPECT_EQ(Picture()->GetSelectItem(), 1);
  const int keyCode = Picture()->GetItemKeyValue(2);
  KeyMacroData row;
  row.profile = dialog->GetProfileId();
  row.key_code = keyCode;
  row.macro_type = static_cast<int>(KeyFunctionType::Disabled);
  row.macro_value = 1;
  row.macro_desc = L"Off";
  // A stored row with a description for item 2's key must replace that item's default label in the
  // picture.
  ASSERT_GT(store.SaveKeyMacro(row), 0);
  // RefreshKeyPage re-reads the store; Pump lets the picture take the new labels.
  dialog->RefreshKeyPage();
  Pump();
  for (const DefaultKeyAssignment& key : dialog->DefaultKeys()) {
    for (int i = 0; i < Picture()->GetItemCount(); ++i) {
      if (Picture()->GetItemKeyValue(i) != key.key_code) continue;
      const std::wstring expected =
          key.key_code == keyCode ? L"Off" : plat::LanText(plat::ParseDecimal(key.macro_desc));
      EXPECT_EQ(std::wstring(Picture()->GetItemText(i)), expected) << key.key_code;
      // Without this check, an unknown text id that yields empty text on both sides would pass the
      // comparison above.
      EXPECT_FALSE(expected.empty());
    }
  }
}

TEST_F(KeyPageTest, FirstButtonCannotBeReassigned) {
  OpenPage();
  SelectButton(0);
  // Item 0 is refused with exactly one message box, and the selection falls back to item 1.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Picture()->GetSelectItem(), 1);
}

// ---------------------------------------------------------------------------------------------
// Key capture and apply

TEST_F(KeyPageTest, CapturedKeyWithShiftIsStoredAndReachesTheMouse) {
  OpenPage();
  SelectButton(2);
  const int keyCode = SelectedKeyCode();
  ChooseType(KeyFunctionType::KeyboardKey);
  Send(kCaptureField, Tessel::NOTIFY_KEY, 160);  // left Shift: left to the toggle
  EXPECT_EQ(std::wstring(Edit(kCaptureField)->GetEditText()), L"");
  Send(kCaptureField, Tessel::NOTIFY_KEY, 'A');
  EXPECT_EQ(std::wstring(Edit(kCaptureField)->GetEditText()), L"A");
  // The Shift toggle is set by hand. The description then joins the toggle and the captured key as
  // "Shift + A", both in the stored row and on the picture.
  dynamic_cast<Tessel::MButton3*>(dialog->Control(kToggleShift))->SetCheck(1);
  Send(kApply);
  const auto row = Stored(keyCode);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->macro_type, 2);
  EXPECT_EQ(row->macro_value, 4);
  EXPECT_EQ(row->macro_value2, 2);
  EXPECT_EQ(row->macro_desc, L"Shift + A");
  EXPECT_EQ(std::wstring(Picture()->GetItemText(2)), L"Shift + A");
  // MouseKey runs the queued tasks, so this compares the bytes the mouse actually received after
  // Apply.
  EXPECT_EQ(MouseKey(keyCode), (std::array<std::uint8_t, 4>{0x20, 0x02, 0x04, 0x00}));
}

// Stands in for the desktop's input while the capture field has the focus.
struct FieldInput : plat::GlobalInputSource {
  bool Start(plat::RawInputSink s) override {
    sink = std::move(s);
    return true;
  }
  void Stop() override { sink = nullptr; }
  bool SeesOtherWindows() const override { return true; }
  void Key(int vk, bool down) {
    if (sink) sink({plat::RawInput::Device::Keyboard, down, vk});
  }
  plat::RawInputSink sink;
};

TEST_F(KeyPageTest, TheFocusedCaptureFieldTakesKeysOfTheDesktop) {
  FieldInput* input = nullptr;
  // The page owns the source it gets from this hook; the test keeps only a raw pointer to inject
  // keys through it.
  hooks.makeInputSource = [&] {
    auto source = std::make_unique<FieldInput>();
    input = source.get();
    return source;
  };
  OpenPage();
  SelectButton(2);
  ChooseType(KeyFunctionType::KeyboardKey);
  // Opening the field is what starts the capture. The assert that follows checks that the hook was
  // used by then.
  Send(kCaptureField, Tessel::NOTIFY_EDIT_OPENED);
  ASSERT_NE(input, nullptr);
  input->Key(16, true);  // Shift: left to the toggle
  EXPECT_EQ(std::wstring(Edit(kCaptureField)->GetEditText()), L"");
  // The key-down fills the field; the key-up that follows must not change the text.
  input->Key(0x71, true);
  input->Key(0x71, false);
  EXPECT_EQ(std::wstring(Edit(kCaptureField)->GetEditText()), L"F2");
  // Closing the field stops the capture, so the 'Q' that follows must leave the text as it was.
  Send(kCaptureField, Tessel::NOTIFY_EDIT_CLOSED);
  input->Key('Q', true);
  EXPECT_EQ(std::wstring(Edit(kCaptureField)->GetEditText()), L"F2") << "no capture once the field lost the focus";
  Send(kApply);
  const auto row = Stored(SelectedKeyCode());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->macro_value, 59);
}

TEST_F(KeyPageTest, StoredAssignmentIsShownAgainWhenTheButtonIsSelected) {
  OpenPage();
  SelectButton(2);
  ChooseType(KeyFunctionType::Shortcut);
  // The first combo's notification is sent before the second combo is set, because choosing the
  // first combo refills the second one.
  Combo(kFirstCombo)->SelectData(5);
  Send(kFirstCombo);
  Combo(kSecondCombo)->SelectData(31);
  Send(kApply);
  // Moving to another button and back makes the page reload button 2 from its stored row. The type
  // and both combo data values must come back.
  SelectButton(1);
  SelectButton(2);
  EXPECT_EQ(Types()->GetCurData(), static_cast<int>(KeyFunctionType::Shortcut));
  EXPECT_EQ(Combo(kFirstCombo)->GetCurData(), 5);
  EXPECT_EQ(Combo(kSecondCombo)->GetCurData(), 31);
}

TEST_F(KeyPageTest, LaunchProgramNeedsANameAndAnExistingProgram) {
  // The program file is written into the test's data directory. The chooser hook returns its path
  // in place of a real dialog.
  const std::filesystem::path program = data.Path() / "tool";
  std::ofstream(program) << "#!/bin/sh\n";
  hooks.chooseProgramFile = [&](plat::HWND) { return program.wstring(); };
  OpenPage();
  SelectButton(2);
  const int keyCode = SelectedKeyCode();
  ChooseType(KeyFunctionType::LaunchProgram);
  // Apply with no name and no program stores nothing.
  Send(kApply);
  EXPECT_FALSE(Stored(keyCode));
  Send(kChooseProgram);
  // Choosing the program fills the name field with the file name without its folder.
  EXPECT_EQ(std::wstring(Edit(kNameField)->GetEditText()), L"tool");
  Send(kApply);
  const auto row = Stored(keyCode);
  ASSERT_TRUE(row);
  std::wstring desc, param;
  int type = 0;
  // The row's macro_value is the id of an other-data entry, and that entry's parameter holds the
  // program's full path.
  ASSERT_TRUE(store.GetKeyOtherData(row->macro_value, desc, param, type));
  EXPECT_EQ(param, program.wstring());
  EXPECT_EQ(type, 9);

  // Every id a button can carry taken: refused with a word, the button keeps its program.
  while (store.AddKeyOtherData(L"x", L"", 10) != 0) {
  }
  boxes.clear();
  Send(kChooseProgram);
  Send(kApply);
  // Apply is refused with exactly this one box, and the stored row keeps its earlier id.
  EXPECT_EQ(boxes, std::vector<std::wstring>{plat::LanText(608) + L": " + plat::LanText(1403)});
  EXPECT_EQ(Stored(keyCode)->macro_value, row->macro_value);
}

TEST_F(KeyPageTest, RestoreDefaultRemovesTheRowAndWritesTheButtons) {
  OpenPage();
  SelectButton(2);
  const int keyCode = SelectedKeyCode();
  // Bytes the mouse holds for the button before any change; MouseKey has already drained the tasks
  // from opening the page.
  const auto before = MouseKey(keyCode);
  ChooseType(KeyFunctionType::Disabled);
  Send(kApply);
  ASSERT_TRUE(Stored(keyCode));
  // Disabled writes bytes that differ from the default. Restore must delete the row and write the
  // earlier bytes back.
  EXPECT_NE(MouseKey(keyCode), before);
  Send(kRestore);
  EXPECT_FALSE(Stored(keyCode));
  EXPECT_EQ(MouseKey(keyCode), before);
}

TEST_F(KeyPageTest, RepeatCountIsKeptWithinItsRange) {
  OpenPage();
  ChooseType(KeyFunctionType::Macro);
  // Each pair is (typed, shown after the field closes). 0 becomes 1, 300 becomes 255, 7 stays, and
  // empty becomes 1, so the count is held within 1 to 255.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"0", L"1"}, {L"300", L"255"}, {L"7", L"7"}, {L"", L"1"}};
  for (const auto& [typed, shown] : cases) {
    Edit(kRepeatCount)->SetEditText(typed);
    Send(kRepeatCount, Tessel::NOTIFY_EDIT_CLOSED);
    EXPECT_EQ(std::wstring(Edit(kRepeatCount)->GetEditText()), shown) << typed;
  }
}

}  // namespace
}  // namespace app_test
