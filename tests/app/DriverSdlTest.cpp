// orvek-driver on the SDL backend under a virtual X server: it starts with the simulated
// devices, a second start brings the first one's window forward and ends with 0, and clicks on
// its pages (synthetic X input) end up in the settings file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/TextConvert.h"
#include "store/ConfigDefaults.h"
#include "store/SettingsStore.h"
#include "store/StoreRecords.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

// Last: Xlib defines macros (None, Status ...) that other headers use as names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace {

using namespace std::chrono_literals;
using app_test::ChildProcess;

const std::string kProgram = ORVEK_PROGRAM_DIR "orvek-driver";
const std::string kTitle = "ORVEK Driver（Q3）";

// A window titled `title` (kTitle when empty) that is mapped and viewable somewhere below root
// (0: none).
Window FindViewable(Display* display, Window window, Atom netName, Atom utf8, const std::string& title = "") {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool match = false;
  if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    match = std::string(reinterpret_cast<char*>(data), count) == (title.empty() ? kTitle : title);
    XFree(data);
  }
  if (match) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) return window;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && found == 0; ++i) found = FindViewable(display, children[i], netName, utf8, title);
    if (children != nullptr) XFree(children);
  }
  return found;
}

Window FindMainWindow(Display* display) {
  return FindViewable(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WM_NAME", False),
                      XInternAtom(display, "UTF8_STRING", False));
}

Window FindWindowTitled(Display* display, const std::string& title) {
  return FindViewable(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WM_NAME", False),
                      XInternAtom(display, "UTF8_STRING", False), title);
}

bool MainWindowViewable() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool viewable = FindMainWindow(display) != 0;
  XCloseDisplay(display);
  return viewable;
}

bool WaitUntilViewable(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (MainWindowViewable()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The program on the SDL backend of the test's display, with a home of its own, telling on stdout
// when its window is up.
std::map<std::string, std::string> SdlProgramEnvironment(const testing_support::TempDir& root) {
  auto env = app_test::IsolatedEnvironment(root.Path().string());
  env["DISPLAY"] = std::getenv("DISPLAY");
  if (const char* auth = std::getenv("XAUTHORITY")) env["XAUTHORITY"] = auth;
  env["TESSEL_BACKEND"] = "sdl";
  env["ORVEK_REPORT_READY"] = "1";
  return env;
}

// Clicks at points of the main window's client area, as the user's pointer would.
class PointerOnWindow {
 public:
  PointerOnWindow() : m_display(XOpenDisplay(nullptr)) {}
  ~PointerOnWindow() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  PointerOnWindow(const PointerOnWindow&) = delete;
  PointerOnWindow& operator=(const PointerOnWindow&) = delete;

  bool Ready() {
    if (m_display == nullptr) return false;
    int event, error, major, minor;
    return XTestQueryExtension(m_display, &event, &error, &major, &minor) && FindMainWindow(m_display) != 0;
  }
  bool Viewable(const std::string& title) { return FindWindowTitled(m_display, title) != 0; }
  // The pixels of a part of the main window.
  std::vector<char> Pixels(int x, int y, int width, int height) {
    std::vector<char> bytes;
    XImage* image = XGetImage(m_display, FindMainWindow(m_display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return bytes;
    bytes.assign(image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
    return bytes;
  }
  // Clicks at (x, y) of the window (the main window when title is empty), then gives the program
  // time to act on it.
  void Click(int x, int y, const std::string& title = "") {
    const Window window = title.empty() ? FindMainWindow(m_display) : FindWindowTitled(m_display, title);
    ASSERT_NE(window, 0u);
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &sx, &sy, &child);
    XTestFakeMotionEvent(m_display, -1, sx, sy, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(700ms);
  }

  // Presses and releases a key wherever the focus is.
  void Type(KeySym sym) {
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), True, CurrentTime);
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), False, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(200ms);
  }

 private:
  Display* m_display;
};

// The program on the test's display against the simulated mice, with a home of its own, and a
// pointer to click on its window with.
class DriverSdl : public ::testing::Test {
 protected:
  // Starts the program and waits until its window is up and the simulated mice are read.
  void StartProgram() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    program = std::make_unique<ChildProcess>(kProgram, std::vector<std::string>{"--simulate"},
                                             SdlProgramEnvironment(root));
    ASSERT_TRUE(program->WaitForLine("ready", 60s)) << program->Errors();
    ASSERT_TRUE(WaitUntilViewable(10s));
    std::this_thread::sleep_for(1500ms);  // the simulated mice are read
    ASSERT_TRUE(pointer.Ready()) << "no XTEST on the display";
  }
  // Ends the program as the desktop does at log-out: it exits cleanly, its settings stored.
  void EndProgram() {
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(60s), 0) << program->Errors();
  }
  // The settings the program stored for the wired simulated mouse.
  bool OpenKestrelStore(SettingsStore& store) {
    return store.OpenDatabase(plat::FromUtf8(root.Path().string() + "/data/ORVEK Driver（Q3） Files/"), L"kestrel");
  }

  testing_support::TempDir root;
  std::unique_ptr<ChildProcess> program;
  PointerOnWindow pointer;
};

TEST_F(DriverSdl, SecondStartBringsTheHiddenFirstWindowForward) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  auto env = SdlProgramEnvironment(root);

  // Started by the desktop's autostart: hidden, only in the tray.
  ChildProcess first(kProgram, {"--simulate", "-autorun"}, env);
  ASSERT_TRUE(first.WaitForLine("ready", 60s)) << first.Errors();
  EXPECT_FALSE(MainWindowViewable());

  ChildProcess second(kProgram, {"--simulate"}, env);
  EXPECT_EQ(second.Wait(60s), 0) << second.Errors();
  EXPECT_TRUE(WaitUntilViewable(10s));

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(60s), 0) << first.Errors();
}

// Points of the standard 1280 x 780 window: the device cards, the tabs, the page controls.
constexpr int kKestrelCard[] = {375, 400};
constexpr int kMerlinCard[] = {905, 400};
constexpr int kHomeTab[] = {75, 150};
constexpr int kPerformanceTab[] = {100, 270};
constexpr int kLightingTab[] = {83, 450};
constexpr int kLiftOffLow[] = {300, 565};
constexpr int kScrollReversed[] = {440, 675};
constexpr int kBrightnessQuarter[] = {377, 280};
constexpr int kOfferCancel[] = {710, 473};  // the second button of a message box over the window
constexpr int kMacroTab[] = {80, 330};
constexpr int kTextTab[] = {71, 390};
constexpr int kNewButton[] = {305, 681};  // the same place on the macro and the text page
constexpr int kRecordButton[] = {1060, 175};

TEST_F(DriverSdl, PageClicksAreStoredAndKeptAcrossAnotherDevice) {
  StartProgram();
  if (HasFatalFailure()) return;

  pointer.Click(kKestrelCard[0], kKestrelCard[1]);
  pointer.Click(kPerformanceTab[0], kPerformanceTab[1]);
  pointer.Click(kLiftOffLow[0], kLiftOffLow[1]);
  pointer.Click(kScrollReversed[0], kScrollReversed[1]);
  // Another device, then back: the mouse is read again.
  pointer.Click(kHomeTab[0], kHomeTab[1]);
  pointer.Click(kMerlinCard[0], kMerlinCard[1]);
  // Its receiver runs older firmware than the catalog ships: the read offers to flash it.
  pointer.Click(kOfferCancel[0], kOfferCancel[1]);
  pointer.Click(kHomeTab[0], kHomeTab[1]);
  pointer.Click(kKestrelCard[0], kKestrelCard[1]);
  std::this_thread::sleep_for(1500ms);
  pointer.Click(kLightingTab[0], kLightingTab[1]);
  pointer.Click(kBrightnessQuarter[0], kBrightnessQuarter[1]);

  EndProgram();

  SettingsStore store;
  ASSERT_TRUE(OpenKestrelStore(store));
  const int profile = store.GetActiveProfile();
  EXPECT_EQ(store.GetConfigInt(profile, config_key::kLiftOff), 0);
  EXPECT_EQ(store.GetConfigInt(profile, config_key::kScrollFlag), 1);
  LightData active;
  ASSERT_TRUE(store.GetLight(profile, store.GetActiveLightMode(profile), active));
  EXPECT_LT(active.brightness, 128) << "the click at a quarter of the slider";
}

TEST_F(DriverSdl, ANewDatabaseShowsTheSampleTextsAndNewStoresTextsAndMacros) {
  StartProgram();
  if (HasFatalFailure()) return;

  pointer.Click(kKestrelCard[0], kKestrelCard[1]);
  pointer.Click(kTextTab[0], kTextTab[1]);
  pointer.Click(kNewButton[0], kNewButton[1]);
  pointer.Click(kMacroTab[0], kMacroTab[1]);
  pointer.Click(kNewButton[0], kNewButton[1]);

  EndProgram();

  SettingsStore store;
  ASSERT_TRUE(OpenKestrelStore(store));
  std::vector<TextInfo> texts;
  ASSERT_EQ(store.ListTexts(texts), 3);
  EXPECT_TRUE(texts[0].name == L"1 Sample - Blessing" || texts[0].name == L"1 实例 - 祝福") << plat::ToUtf8(texts[0].name);
  EXPECT_TRUE(texts[2].name == L"3 Text" || texts[2].name == L"3 文本") << plat::ToUtf8(texts[2].name);
  std::vector<MacroData> macros;
  ASSERT_EQ(store.ListMacros(macros), 1);
  EXPECT_TRUE(macros[0].name == L"Macro 1" || macros[0].name == L"宏 1") << plat::ToUtf8(macros[0].name);
}

constexpr int kGear[] = {1183, 25};
constexpr int kProfileButton[] = {1195, 755};
constexpr int kSettingsClose[] = {775, 25};   // the settings dialog's own close button
constexpr int kLanguageList[] = {430, 125};   // in the settings dialog
constexpr int kFirstLanguage[] = {430, 155};  // 简体中文, in the list's drop-down below it

TEST_F(DriverSdl, GearOpensTheSettingsWhoseLanguageRetitlesTheWindowAndTheProfilePopupClosesOnAClickElsewhere) {
  StartProgram();
  if (HasFatalFailure()) return;

  pointer.Click(kGear[0], kGear[1]);
  EXPECT_TRUE(pointer.Viewable(" Setting Window"));
  pointer.Click(kSettingsClose[0], kSettingsClose[1], " Setting Window");
  EXPECT_FALSE(pointer.Viewable(" Setting Window"));

  // The language chosen there changes the main window's texts (the tab column) at once.
  pointer.Click(kKestrelCard[0], kKestrelCard[1]);
  const std::vector<char> englishTabs = pointer.Pixels(0, 120, 200, 360);
  ASSERT_FALSE(englishTabs.empty());
  pointer.Click(kGear[0], kGear[1]);
  pointer.Click(kLanguageList[0], kLanguageList[1], " Setting Window");
  pointer.Click(kFirstLanguage[0], kFirstLanguage[1], " Setting Window");
  EXPECT_NE(pointer.Pixels(0, 120, 200, 360), englishTabs);
  pointer.Click(kSettingsClose[0], kSettingsClose[1], " Setting Window");

  pointer.Click(kProfileButton[0], kProfileButton[1]);
  EXPECT_TRUE(pointer.Viewable("ProfileDlg"));
  pointer.Click(640, 400);  // anywhere on the main window
  EXPECT_FALSE(pointer.Viewable("ProfileDlg"));

  EndProgram();
  std::ifstream values(root.Path() / "config" / kTitle / "values");
  const std::string stored((std::istreambuf_iterator<char>(values)), std::istreambuf_iterator<char>());
  EXPECT_NE(stored.find("LCID=2052"), std::string::npos) << stored;
}

TEST_F(DriverSdl, KeysTypedWhileRecordingAreStoredInTheNewMacro) {
  StartProgram();
  if (HasFatalFailure()) return;

  pointer.Click(kKestrelCard[0], kKestrelCard[1]);
  pointer.Click(kMacroTab[0], kMacroTab[1]);
  pointer.Click(kNewButton[0], kNewButton[1]);
  pointer.Click(kRecordButton[0], kRecordButton[1]);
  for (KeySym sym : {XK_a, XK_b, XK_c}) pointer.Type(sym);
  pointer.Click(kRecordButton[0], kRecordButton[1]);  // the stopping click is not recorded

  EndProgram();

  SettingsStore store;
  ASSERT_TRUE(OpenKestrelStore(store));
  std::vector<MacroData> macros;
  ASSERT_EQ(store.ListMacros(macros), 1);
  std::vector<MacroItem> items;
  store.ListMacroItems(macros[0].macro_id, items);
  std::vector<std::pair<int, int>> events;
  for (const MacroItem& item : items) events.emplace_back(item.type, item.value);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 'A'}, {3, 'A'}, {2, 'B'}, {3, 'B'}, {2, 'C'}, {3, 'C'}}));
}

}  // namespace
