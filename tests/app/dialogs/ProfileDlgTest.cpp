// The profile popup over the real main window with a simulated mouse: picking, renaming, the
// click-away rule, and the profile files it starts, chosen through the scripted file chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/ProfileDlg.h"
#include "app/dialogs/ProfileDlgIds.h"
#include "app/dialogs/ProfileLinkDlg.h"
#include "app/dialogs/ProfileLinkDlgIds.h"
#include "platform/os/FileChooser.h"
#include "tessel/controls/DListBox.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/Notifications.h"
#include "tests/app/MainWindowFixture.h"

namespace {

using Tessel::CRect;

// Every test here starts with a wired mouse plugged in and the main window opened and read, so the
// dialog and store it uses describe a connected device.
class ProfileDlgTest : public app_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Each box is recorded as a title/text pair and answered with 1, so nothing blocks; tests that
    // expect no complaint check that told is empty.
    hooks.messageBox = [this](plat::HWND, const std::wstring& title, const std::wstring& text, int) {
      told.emplace_back(title, text);
      return 1;
    };
    Plug(app_test::kWiredPid101);
    Open();
    // If the first read has not left the dialog connected, the assertion stops the test here
    // rather than letting later checks fail for an unrelated reason.
    RunTasks();
    ASSERT_TRUE(dialog->IsConnected());
  }
  void TearDown() override {
    // The chooser script is set through a global call, so it is cleared here to keep one test's
    // scripted path from answering the next test's chooser.
    plat::SetFileChooserScript(nullptr);
    MainWindowTest::TearDown();
  }

  // The popup opened without its modal loop so the test can act in it.
  std::unique_ptr<ProfileDlg> OpenPopup() {
    // The popup gets the store, the current profile id and the main window's handle; its results
    // are posted to that window, which is the queue Results() reads.
    auto popup = std::make_unique<ProfileDlg>(store, dialog->GetProfileId(), Hwnd());
    EXPECT_NE(popup->Create(Hwnd(), L"ProfileDlg", 0x96000000, 0, CRect(1100, 500, 1240, 715)), nullptr);
    return popup;
  }
  static Tessel::DListBox& List(ProfileDlg& popup) {
    // The control is looked up by its id and used as a list box; every test here relies on the
    // popup having built that list.
    return *dynamic_cast<Tessel::DListBox*>(popup.GetControl(profile_dlg_id::kList));
  }
  static void Rename(ProfileDlg& popup, int row, const wchar_t* name) {
    // The row's text is set first, then the list message with code 29 and the row in the last
    // argument is sent; the tests treat this pair as a finished rename.
    List(popup).SetItemText(row, name);
    popup.OnMessage(profile_dlg_id::kList, 29, 0, row);
  }
  // The 1705 messages waiting for the main window, in order (taken off the queue).
  std::vector<std::pair<unsigned, long>> Results() {
    std::vector<std::pair<unsigned, long>> results;
    plat::MSG msg;
    // PM_REMOVE takes each result off the queue, so a second call sees only what was posted since
    // the first; that is how the tests prove nothing more was posted. wParam carries the action,
    // lParam the profile id.
    while (plat::PeekMessageW(&msg, Hwnd(), ProfileDlg::kMsgProfileResult, ProfileDlg::kMsgProfileResult,
                              plat::PM_REMOVE)) {
      results.emplace_back(static_cast<unsigned>(msg.wParam), static_cast<long>(msg.lParam));
    }
    return results;
  }
  std::vector<std::pair<std::wstring, std::wstring>> told;
};

TEST_F(ProfileDlgTest, ListsTheProfilesWithTheCurrentOneSelected) {
  auto popup = OpenPopup();
  Tessel::DListBox& list = List(*popup);
  // The store starts with four profiles, and the selected row's data must equal the main dialog's
  // current profile id.
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(list.GetCurData(), dialog->GetProfileId());
  EXPECT_EQ(
      std::wstring(dynamic_cast<Tessel::MControlFont*>(popup->GetControl(profile_dlg_id::kImport))->GetTitle().c_str()),
      L"Import");
}

TEST_F(ProfileDlgTest, PickAfterARenameEndsOnThePickedProfile) {
  auto popup = OpenPopup();
  // Each row's item data is its profile id, so the ids are read before the rename changes any
  // text.
  const long renamed = List(*popup).GetItemData(1);
  const long picked = List(*popup).GetItemData(2);
  Rename(*popup, 1, L"Work");
  std::wstring name;
  // The new name is in the store at once, before the popup closes.
  store.GetProfileName(static_cast<int>(renamed), name);
  EXPECT_EQ(name, L"Work");
  List(*popup).SetCurSel(2);
  popup->OnMessage(profile_dlg_id::kList, 2, 0, 0);
  popup->OnNcActivate(0);  // the popup's own closing
  // Only one result comes out: a switch to the picked profile, not to the one just renamed.
  EXPECT_EQ(Results(), (std::vector<std::pair<unsigned, long>>{{ProfileDlg::kSwitch, picked}}));
  // Results() took the message off the queue, so it is handed to the main dialog by hand to check
  // that the switch takes effect.
  dialog->OnWindowMessage(ProfileDlg::kMsgProfileResult, ProfileDlg::kSwitch, picked);
  EXPECT_EQ(dialog->GetProfileId(), picked);
}

TEST_F(ProfileDlgTest, ClickAwayAfterARenameSwitchesToTheRenamedProfile) {
  struct Case {
    const wchar_t* name;
    bool switched;
  } cases[] = {{L"Work", true}, {L"", false}};
  for (const Case& c : cases) {
    auto popup = OpenPopup();
    const long renamed = List(*popup).GetItemData(3);
    Rename(*popup, 3, c.name);
    // A deactivation with 0 stands for the click away from the popup.
    popup->OnNcActivate(0);
    const auto results = Results();
    if (c.switched) {
      EXPECT_EQ(results, (std::vector<std::pair<unsigned, long>>{{ProfileDlg::kSwitch, renamed}}));
    } else {
      EXPECT_TRUE(results.empty());
    }
    popup->OnNcActivate(0);  // a second deactivation posts nothing more
    EXPECT_TRUE(Results().empty());
    // Each case opens its own popup, so the old one is destroyed before the next case.
    popup->DestroyWindow();
  }
}

TEST_F(ProfileDlgTest, ImportAfterARenameSwitchesFirstThenImports) {
  auto popup = OpenPopup();
  const long current = dialog->GetProfileId();
  // The currently selected row is renamed, so both results below name the current profile.
  Rename(*popup, List(*popup).GetCurSel(), L"Mine");
  popup->OnMessage(profile_dlg_id::kImport, Tessel::NOTIFY_CLICKED, 0, 0);
  popup->OnNcActivate(0);
  // The order is part of the rule: the switch is posted before the import, both carrying the
  // current id.
  EXPECT_EQ(Results(),
            (std::vector<std::pair<unsigned, long>>{{ProfileDlg::kSwitch, current}, {ProfileDlg::kImport, current}}));
}

TEST_F(ProfileDlgTest, ExportThenImportThroughTheFileChooserRestoresTheProfile) {
  const int profile = dialog->GetProfileId();
  const std::filesystem::path file = data.Path() / "my profile.xml";
  std::vector<plat::FileChoice> asked;
  // The script answers every chooser request with the same path and keeps each request, so the
  // test can tell the save request from the open request and check the filter.
  plat::SetFileChooserScript([&](const plat::FileChoice& choice) {
    asked.push_back(choice);
    return plat::FromUtf8(file.string());
  });
  // Known values are exported, then changed, then imported; getting 7 and 2 back proves the file
  // carried the profile.
  store.SetConfigInt(profile, L"button_respondtime", 7);
  store.SetConfigInt(profile, L"report_rate", 2);
  {
    auto popup = OpenPopup();
    popup->OnMessage(profile_dlg_id::kExport, Tessel::NOTIFY_CLICKED, 0, 0);
  }
  // The popup has gone by now; pumping lets the main window handle the posted export, which asks
  // the chooser and writes the file.
  Pump();
  ASSERT_TRUE(std::filesystem::exists(file));
  store.SetConfigInt(profile, L"button_respondtime", 20);
  store.SetConfigInt(profile, L"report_rate", 0);
  {
    auto popup = OpenPopup();
    popup->OnMessage(profile_dlg_id::kImport, Tessel::NOTIFY_CLICKED, 0, 0);
  }
  Pump();
  EXPECT_EQ(store.GetConfigInt(profile, L"button_respondtime"), 7);
  EXPECT_EQ(store.GetConfigInt(profile, L"report_rate"), 2);
  // Exactly two chooser requests: the first a save for the export, the second an open for the
  // import.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_FALSE(asked[1].save);
  EXPECT_EQ(asked[1].filterLabel, L"Profile (*.xml)");
  EXPECT_TRUE(told.empty());
}

TEST_F(ProfileDlgTest, FailedExportAndImportAreTold) {
  // A plain file named like a folder makes every path below it unwritable, so the export case must
  // fail.
  const std::filesystem::path blocker = data.Path() / "not a folder";
  std::ofstream(blocker) << "x";
  const std::filesystem::path unwritable = blocker / "profile.xml";
  const std::filesystem::path broken = data.Path() / "broken.xml";
  // Well-formed XML that is not a profile; the third case names a file that does not exist.
  std::ofstream(broken) << "<?xml version=\"1.0\"?><notaprofile/>";
  struct Case {
    unsigned action;
    std::filesystem::path path;
    const wchar_t* says;
  } cases[] = {
      {ProfileDlg::kExport, unwritable, L"could not be exported"},
      {ProfileDlg::kImport, broken, L"could not be imported"},
      {ProfileDlg::kImport, data.Path() / "missing.xml", L"could not be imported"},
  };
  for (const Case& c : cases) {
    told.clear();
    plat::SetFileChooserScript([&](const plat::FileChoice&) { return plat::FromUtf8(c.path.string()); });
    // The result goes straight to the main dialog without any popup; the chooser script supplies
    // the path for the action.
    dialog->OnWindowMessage(ProfileDlg::kMsgProfileResult, c.action, dialog->GetProfileId());
    // Each failure gives exactly one box, whose text names both the failure and the path.
    ASSERT_EQ(told.size(), 1u) << c.path;
    EXPECT_NE(told[0].second.find(c.says), std::wstring::npos) << told[0].second;
    EXPECT_NE(told[0].second.find(plat::FromUtf8(c.path.string())), std::wstring::npos);
  }
}

TEST_F(ProfileDlgTest, ShowsTheLinksAndAsksForTheProgramsDialogWithoutSwitching) {
  ASSERT_TRUE(store.LinkProfileApp(2, L"Blender"));
  ASSERT_TRUE(store.LinkProfileApp(2, L"steam_app_730"));
  auto popup = OpenPopup();
  // The list's tooltip gives each profile's linked programs joined by commas, or a line saying it
  // is not linked.
  const std::wstring tooltip = List(*popup).GetTooltip().c_str();
  EXPECT_NE(tooltip.find(L"Profile 2: Blender, steam_app_730"), std::wstring::npos) << tooltip;
  EXPECT_NE(tooltip.find(L"Profile 1: Not linked to a program."), std::wstring::npos) << tooltip;
  List(*popup).SetCurSel(2);
  popup->OnMessage(profile_dlg_id::kPrograms, Tessel::NOTIFY_CLICKED, 0, 0);
  // The programs click posts one result naming the selected row's profile and no switch; the main
  // dialog's own profile is left as it was.
  EXPECT_EQ(Results(), (std::vector<std::pair<unsigned, long>>{{ProfileDlg::kPrograms, List(*popup).GetItemData(2)}}));
}

// The programs dialog, opened without its modal loop, over windows the test lists.
class ProfileLinkDlgTest : public ProfileDlgTest {
 protected:
  // A colour of 0 means the window has no icon; any other value fills a 48×48 icon with that one
  // ARGB colour.
  static plat::OpenWindow Window(const wchar_t* className, const wchar_t* title, std::uint32_t iconColour = 0) {
    plat::OpenWindow w;
    w.app.className = className;
    w.title = title;
    if (iconColour != 0) {
      w.iconWidth = w.iconHeight = 48;
      w.iconArgb.assign(48 * 48, iconColour);
    }
    return w;
  }
  std::unique_ptr<ProfileLinkDlg> OpenLinks(int profile, bool followsFocus) {
    ProfileLinkDlg::Context context;
    context.store = &store;
    context.profile = profile;
    context.followsFocus = followsFocus;
    // Five windows: two class names that differ only in case, one with a semicolon (the separator
    // in the stored link text) and one with no name; only two rows are expected from them.
    context.openWindows = [] {
      return std::vector<plat::OpenWindow>{Window(L"Blender", L"scene.blend", 0xFFFF0000u),
                                           Window(L"XTerm", L"shell"), Window(L"blender", L"second window"),
                                           Window(L"bad;name", L"x"), Window(L"", L"nameless")};
    };
    auto links = std::make_unique<ProfileLinkDlg>(std::move(context));
    // Created at the dialog's own size, without its modal loop, so the test can drive it.
    EXPECT_NE(links->Create(Hwnd(), L"ProfileLinkDlg", 0x96000000, 0,
                            CRect(0, 0, ProfileLinkDlg::kWidth, ProfileLinkDlg::kHeight)),
              nullptr);
    return links;
  }
  static Tessel::DListBox& ListOf(ProfileLinkDlg& d, unsigned id) {
    return *dynamic_cast<Tessel::DListBox*>(d.GetControl(id));
  }
  static std::wstring TitleOf(ProfileLinkDlg& d, unsigned id) {
    return dynamic_cast<Tessel::MControlFont*>(d.GetControl(id))->GetTitle().c_str();
  }
  std::wstring App(int profile) {
    std::wstring app;
    // The stored link text holds the profile's program names joined by ';', empty when none are
    // linked.
    store.GetProfileApp(profile, app);
    return app;
  }
};

TEST_F(ProfileLinkDlgTest, LinksThePickedWindowsProgramAndUnlinks) {
  // Profile 3 already holds the first window's program when the dialog opens for profile 2.
  ASSERT_TRUE(store.LinkProfileApp(3, L"Blender"));
  auto links = OpenLinks(2, true);
  Tessel::DListBox& windows = ListOf(*links, profile_link_id::kWindows);
  // One row per program with a name that can be linked.
  ASSERT_EQ(windows.GetItemCount(), 2);
  EXPECT_EQ(std::wstring(windows.GetItemText(0).c_str()), L"Blender — scene.blend");
  EXPECT_EQ(std::wstring(windows.GetItemText(1).c_str()), L"XTerm — shell");
  EXPECT_EQ(TitleOf(*links, profile_link_id::kLinksLabel), L"Not linked to a program.");
  // Opened with followsFocus set, the notice speaks of the window that has the focus.
  EXPECT_NE(TitleOf(*links, profile_link_id::kNotice).find(L"has the focus"), std::wstring::npos);

  // The icon is drawn before the program's name.
  Pump();
  const CRect row = windows.GetItemRect(0);
  const gfx::Surface shot = plat::GetHeadlessBackend()->Snapshot(links->GetSafeHwnd());
  // Sampled 22 px into the first row at mid-height, the pixel must be mostly red (red above 200,
  // green below 60), the colour given to the first window's icon.
  const std::uint32_t pixel = shot.PixelAt(row.left + 12 + 10, (row.top + row.bottom) / 2);
  EXPECT_GT(static_cast<int>(pixel >> 16 & 0xFF), 200) << std::hex << pixel;
  EXPECT_LT(static_cast<int>(pixel >> 8 & 0xFF), 60) << std::hex << pixel;

  // Linking both rows: the program already linked to profile 3 moves to profile 2 instead of being
  // shared.
  for (int i : {0, 1}) {
    windows.SetCurSel(i);
    links->OnMessage(profile_link_id::kLink, Tessel::NOTIFY_CLICKED, 0, 0);
  }
  EXPECT_EQ(App(2), L"Blender;XTerm");
  EXPECT_EQ(App(3), L"");  // the link moved
  Tessel::DListBox& linked = ListOf(*links, profile_link_id::kLinks);
  ASSERT_EQ(linked.GetItemCount(), 2);
  linked.SetCurSel(0);
  // Unlinking the first linked row removes that program and leaves the other.
  links->OnMessage(profile_link_id::kUnlink, Tessel::NOTIFY_CLICKED, 0, 0);
  EXPECT_EQ(App(2), L"XTerm");
  EXPECT_EQ(linked.GetItemCount(), 1);

  // Another profile chosen: its links show.
  Tessel::DListBox& profiles = ListOf(*links, profile_link_id::kProfiles);
  profiles.SetCurData(3);
  // The profiles list's selection message makes profile 3 the chosen one, and the links list is
  // refilled with its links, which are none after the move.
  links->OnMessage(profile_link_id::kProfiles, 2, 0, 0);
  EXPECT_EQ(links->ChosenProfile(), 3);
  EXPECT_EQ(linked.GetItemCount(), 0);
  links->DestroyWindow();
}

TEST_F(ProfileLinkDlgTest, SaysSoWhereTheFocusCannotBeSeen) {
  // With followsFocus off, the notice says instead that the focused window cannot be seen.
  auto links = OpenLinks(1, false);
  EXPECT_NE(TitleOf(*links, profile_link_id::kNotice).find(L"Wayland"), std::wstring::npos);
  links->DestroyWindow();
}

}  // namespace
