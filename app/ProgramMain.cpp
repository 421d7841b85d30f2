#include "app/ProgramMain.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/DeviceMainDlg.h"
#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "app/ProgramControlTarget.h"
#include "app/ProgramOptions.h"
#include "app/SimulatedDevices.h"
#include "app/Startup.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/dialogs/SettingDlgIds.h"
#include "app/pages/KeyPageIds.h"
#include "app/pages/MacroPageIds.h"
#include "keys/KeyFunctionType.h"
#include "platform/os/HotplugBroadcaster.h"
#include "platform/os/HotplugMonitor.h"
#include "platform/os/Shell.h"
#include "platform/os/Trace.h"
#include "platform/window/Backend.h"
#include "platform/window/Focus.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "tessel/controls/KeyFuncType.h"
#include "tessel/controls/MouseCtrl.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace {

// The home page's device list.
constexpr unsigned kDeviceListId = frame_id::kDeviceList;

// SIGTERM and SIGINT end the main window's loop on the UI thread, so the program ends the
// normal way (tray icon removed, backend shut down) instead of being cut off.  The signals are
// blocked in every thread (before the first thread starts) and read from a signalfd here.
class QuitOnSignal {
 public:
  explicit QuitOnSignal(plat::DWORD uiThread) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_signals = signalfd(-1, &set, SFD_CLOEXEC);
    m_stop = eventfd(0, EFD_CLOEXEC);
    if (m_signals < 0 || m_stop < 0) return;
    m_thread = std::thread([this, uiThread] {
      pollfd fds[2] = {{m_signals, POLLIN, 0}, {m_stop, POLLIN, 0}};
      while (poll(fds, 2, -1) >= 0 || errno == EINTR) {
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0) {
          signalfd_siginfo info;
          if (read(m_signals, &info, sizeof info) == sizeof info) {
            plat::PostThreadTask(uiThread, [] { plat::PostQuitMessage(0); });
          }
        }
      }
    });
  }
  ~QuitOnSignal() {
    if (m_thread.joinable()) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = write(m_stop, &one, sizeof one);
      m_thread.join();
    }
    if (m_signals >= 0) close(m_signals);
    if (m_stop >= 0) close(m_stop);
  }
  QuitOnSignal(const QuitOnSignal&) = delete;
  QuitOnSignal& operator=(const QuitOnSignal&) = delete;

 private:
  int m_signals = -1;
  int m_stop = -1;
  std::thread m_thread;
};

bool EnvironmentSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != 0 && std::string(v) != "0";
}

plat::HWND FindMainWindow() {
  return plat::FindWindowW(nullptr, Tessel::Manager::GetDeviceName().c_str());
}

// A later start asked this instance to show itself (it may sit hidden in the tray).
void BringMainWindowForward() {
  const plat::HWND main = FindMainWindow();
  if (main == nullptr) return;
  plat::SetForegroundWindow(main);
  plat::ShowWindow(main, plat::SW_SHOWNORMAL);
  plat::UpdateWindow(main);
  plat::BringWindowToTop(main);
}

// What runs on the UI thread once the main window's loop has started: paint the first frame,
// then tell a waiting script (ORVEK_REPORT_READY) and save the pictures of --screenshot.
struct FirstFrameTasks {
  bool reportReady = false;
  std::string screenshotFolder;
  bool failed = false;
  bool saved = false;
};

FirstFrameTasks* g_pictures = nullptr;  // the tasks of the picture timer (UI thread only)
constexpr plat::UINT_PTR kPictureTimer = 0x0DE5;
constexpr int kPictureTicks = 400;  // 50 ms each: the simulated devices answer well within it

// Saves the window as <screenshot folder>/<stem>.png.
bool SavePicture(plat::HWND window, const std::string& stem) {
  const std::string path = (std::filesystem::path(g_pictures->screenshotFolder) / stem).replace_extension("png").string();
  plat::UpdateWindow(window);
  plat::HeadlessBackend* headless = plat::GetHeadlessBackend();
  if (headless != nullptr && headless->SavePng(window, path)) return true;
  // On the desktop: the pixels the window shows.
  if (headless == nullptr && plat::ComposeWindowImage(window).SavePng(path)) return true;
  std::fprintf(stderr, "orvek-driver: could not save %s.\n", path.c_str());
  return false;
}

// The key page with its second button chosen, once for each of a few function types, reached
// as clicks reach them.
bool SaveKeyPagePictures(DeviceMainDlg& main, plat::HWND window) {
  auto* picture = dynamic_cast<Tessel::MouseCtrl*>(main.Control(key_id::kMousePicture));
  auto* types = dynamic_cast<Tessel::KeyFuncType*>(main.Control(key_id::kTypeList));
  if (picture == nullptr || types == nullptr) return false;
  picture->SetSelectItem(2);
  main.OnMessage(key_id::kMousePicture, Tessel::NOTIFY_CLICKED, 0, 0);
  const std::pair<KeyFunctionType, const char*> shots[] = {{KeyFunctionType::MouseButton, "keys-mouse"},
                                                           {KeyFunctionType::KeyboardKey, "keys-keyboard"},
                                                           {KeyFunctionType::Macro, "keys-macro"},
                                                           {KeyFunctionType::Shortcut, "keys-shortcut"},
                                                           {KeyFunctionType::LaunchProgram, "keys-program"}};
  bool saved = true;
  for (const auto& [type, stem] : shots) {
    types->SetCurData(static_cast<int>(type));
    main.OnMessage(key_id::kTypeList, Tessel::NOTIFY_CLICKED, 0, 0);
    saved = SavePicture(window, stem) && saved;
  }
  return saved;
}

// Opens a dialog as its button does and, once its modal loop runs, saves each picture `take`
// makes of it, then closes it.
bool SaveModalPictures(const std::function<void()>& open, const wchar_t* title,
                       std::function<bool(Tessel::MDialog& dialog, plat::HWND hwnd)> take) {
  auto saved = std::make_shared<bool>(false);
  plat::PostThreadTask(plat::GetCurrentThreadId(), [saved, title, take] {
    const plat::HWND hwnd = plat::FindWindowW(L"MWindow", title);
    auto* dialog = hwnd == nullptr ? nullptr
                                   : dynamic_cast<Tessel::MDialog*>(reinterpret_cast<Tessel::MWindow*>(
                                         plat::GetWindowLongPtrW(hwnd, plat::GWLP_USERDATA)));
    if (dialog == nullptr) return;
    *saved = take(*dialog, hwnd);
    plat::PostMessageW(hwnd, plat::WM_CLOSE, 0, 0);
  });
  open();
  if (!*saved) std::fprintf(stderr, "orvek-driver: no picture of the dialog %ls.\n", title);
  return *saved;
}

// The macro page's menu of moves, opened over the window's middle as a click there opens it.
bool SaveMenuPicture(DeviceMainDlg& main) {
  plat::RECT window{};
  plat::GetWindowRect(main.GetSafeHwnd(), &window);
  plat::SetCursorPos((window.left + window.right) / 2, (window.top + window.bottom) / 2);
  main.ShowMenu(macro_id::kMsgMoveMenu, {{macro_id::kItemToTop, macro_text::kMoveToTop},
                                         {macro_id::kItemUp, macro_text::kMoveToTop + 1},
                                         {macro_id::kItemDown, macro_text::kMoveToTop + 2},
                                         {macro_id::kItemToBottom, macro_text::kMoveToTop + 3},
                                         {macro_id::kItemDeleteAll, macro_text::kDeleteAll}});
  const plat::HWND menu = plat::FindWindowW(L"MWindow", L"Menu Window");
  const bool saved = menu != nullptr && SavePicture(menu, "menu");
  if (menu != nullptr) plat::DestroyWindow(menu);
  if (!saved) std::fputs("orvek-driver: no picture of the menu.\n", stderr);
  return saved;
}

bool SaveModalPictures(DeviceMainDlg& main, unsigned button, const wchar_t* title,
                       std::function<bool(Tessel::MDialog& dialog, plat::HWND hwnd)> take) {
  return SaveModalPictures([&main, button] { main.OnMessage(button, Tessel::NOTIFY_CLICKED, 0, 0); }, title,
                           std::move(take));
}

// The settings dialog with both of its pages, the profile popup, its programs dialog, a message
// box and a menu.
bool SaveDialogPictures(DeviceMainDlg& main) {
  bool saved = SaveModalPictures(
      main, frame_id::kSettingsButton, L" Setting Window", [](Tessel::MDialog& dialog, plat::HWND hwnd) {
        bool ok = SavePicture(hwnd, "settings-general");
        dialog.OnMessage(setting_id::kTabs, Tessel::NOTIFY_CLICKED, 0, setting_id::kAboutTab);
        return SavePicture(hwnd, "settings-about") && ok;
      });
  saved = SaveModalPictures(main, frame_id::kProfileButton, L"ProfileDlg",
                            [](Tessel::MDialog&, plat::HWND hwnd) { return SavePicture(hwnd, "profile-popup"); }) &&
          saved;
  // The programs dialog, as the popup's programs button opens it.
  saved = SaveModalPictures(
              [&main] {
                main.OnWindowMessage(DeviceMainDlg::kMsgProfileResult, ProfileDlg::kPrograms, main.GetProfileId());
              },
              L"ProfileLinkDlg",
              [](Tessel::MDialog&, plat::HWND hwnd) { return SavePicture(hwnd, "profile-programs"); }) &&
          saved;
  // The question before pairing, closed unanswered.
  saved = SaveModalPictures(main, frame_id::kPairingButton, L"MessageBox",
                            [](Tessel::MDialog&, plat::HWND hwnd) { return SavePicture(hwnd, "message-box"); }) &&
          saved;
  return SaveMenuPicture(main) && saved;
}

// The pictures wait until the device has been read: the home page with the connected mouse,
// then the first configuration page, reached as a click on the device list reaches it.
void PictureTick(plat::HWND window, plat::UINT, plat::UINT_PTR, plat::DWORD) {
  static int ticks = 0;
  auto* main = dynamic_cast<DeviceMainDlg*>(
      reinterpret_cast<Tessel::MWindow*>(plat::GetWindowLongPtrW(window, plat::GWLP_USERDATA)));
  const bool ready = main != nullptr && main->IsConnected() && main->Protocol().DataLoaded();
  if (!ready && ++ticks < kPictureTicks) return;
  plat::KillTimer(window, kPictureTimer);
  if (!ready) std::fputs("orvek-driver: no device answered; the pictures show the waiting home page.\n", stderr);
  bool saved = SavePicture(window, "home");
  if (main != nullptr) main->OnMessage(kDeviceListId, Tessel::NOTIFY_CLICKED, 0, 0);
  saved = SavePicture(window, "pages") && saved && ready;
  // Then every page a tab shows on this model.
  const std::pair<int, const char*> pages[] = {{frame_id::kPerformanceTab, "performance"},
                                               {frame_id::kMacroTab, "macro"},
                                               {frame_id::kTextTab, "text"},
                                               {frame_id::kLightingTab, "lighting"},
                                               {frame_id::kDeviceSettingsTab, "device-settings"}};
  for (const auto& [item, stem] : pages) {
    if (main != nullptr && main->ShowTabItem(item)) saved = SavePicture(window, stem) && saved;
  }
  if (main != nullptr && main->ShowTabItem(frame_id::kKeyTab)) saved = SaveKeyPagePictures(*main, window) && saved;
  if (main != nullptr) saved = SaveDialogPictures(*main) && saved;
  g_pictures->saved = saved;
  g_pictures->failed = !saved;
  plat::PostQuitMessage(0);
}

void AfterFirstFrame(FirstFrameTasks& tasks, int triesLeft) {
  const plat::HWND main = FindMainWindow();
  if (main == nullptr) {
    // The window is still being set up (a message box of its initialisation runs a loop).
    if (triesLeft > 0) {
      plat::PostThreadTask(plat::GetCurrentThreadId(), [&tasks, triesLeft] { AfterFirstFrame(tasks, triesLeft - 1); });
    }
    return;
  }
  plat::UpdateWindow(main);
  if (tasks.reportReady) {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
  }
  if (tasks.screenshotFolder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(tasks.screenshotFolder, ec);
  g_pictures = &tasks;
  plat::SetTimer(main, kPictureTimer, 50, &PictureTick);
}

}  // namespace

std::string NoDisplayMessage(const std::string& backendName, const std::string& reason) {
  return "orvek-driver: cannot start because the " + backendName +
         " window backend found no X11 or Wayland display to open (" + reason +
         "); run it inside a desktop session, or set TESSEL_BACKEND=headless to run without a display.";
}

int RunDriver(const std::vector<std::string>& arguments) {
  const ProgramOptions options = ParseProgramOptions(arguments);
  if (!options.error.empty()) {
    std::fprintf(stderr, "orvek-driver: %s.  Try orvek-driver --help.\n", options.error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(ProgramUsage().c_str(), stdout);
    return 0;
  }

  if (options.verbose) plat::SetTraceEnabled(true);

  // Pictures are taken from windows in memory, unless the SDL backend was asked for by name
  // (a picture of the window as a desktop shows it).
  if (!options.screenshotFolder.empty()) plat::SetProgramVariable("TESSEL_BACKEND", "headless", false);

  // Before any thread starts, so that every thread leaves the signals to the watcher.
  QuitOnSignal quitOnSignal(plat::GetCurrentThreadId());

  // A program on the desktop opens windows there; windows in memory only when asked for.
  std::string error;
  plat::BackendKind kind = plat::BackendKind::Sdl;
  if (EnvironmentSet("TESSEL_BACKEND")) {
    auto chosen = plat::ChooseBackendKind(&error);
    if (!chosen) {
      std::fprintf(stderr, "orvek-driver: %s.\n", error.c_str());
      return 2;
    }
    kind = *chosen;
  }
  // The windows are drawn in software (Cairo) and handed to SDL as surfaces; presenting them
  // through OpenGL would only load a GL driver (under a virtual X server Mesa's llvmpipe, about
  // 100 MB resident and a quarter second).  The user's own setting wins.
  plat::SetProgramVariable("SDL_FRAMEBUFFER_ACCELERATION", "0", false);

  // SDL would fall back to drivers without a desktop (the console's DRM); the program's windows
  // belong on an X11 or Wayland display.
  if (kind == plat::BackendKind::Sdl && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage("SDL", "DISPLAY and WAYLAND_DISPLAY are not set").c_str());
    return 1;
  }
  if (!plat::InitWindowBackend(kind, &error)) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage(kind == plat::BackendKind::Sdl ? "SDL" : "headless", error).c_str());
    return 1;
  }

  FirstFrameTasks firstFrame;
  firstFrame.reportReady = EnvironmentSet("ORVEK_REPORT_READY");
  firstFrame.screenshotFolder = options.screenshotFolder;

  const int run = RunProgram(options.commandLine, [&](int showCommand) {
    // Devices: the simulator's bus or the HID devices, with their hot-plug events.
    std::unique_ptr<SimulatedDevices> simulated;
    if (options.simulate) {
      simulated = std::make_unique<SimulatedDevices>(SimulatedDevices::StateFolder(),
                                                     options.simulateFactory ? sim::SimDeviceSet::Start::Factory
                                                                             : sim::SimDeviceSet::Start::Saved,
                                                     options.simulateUnpairable ? sim::SimDeviceSet::ReceiverMouse::Unpairable
                                                     : options.simulateUnlinked ? sim::SimDeviceSet::ReceiverMouse::Unlinked
                                                                                : sim::SimDeviceSet::ReceiverMouse::Linked);
    }
    plat::HidInterfaceBroadcaster broadcaster;
    plat::HotplugMonitor hotplug(broadcaster, simulated ? simulated->MakeHotplugSource() : nullptr);
    hotplug.Start();

    const plat::DWORD uiThread = plat::GetCurrentThreadId();
    plat::SingleInstance* lock = AppInstanceLock();
    if (lock != nullptr) {
      lock->SetShowHandler([uiThread] { plat::PostThreadTask(uiThread, [] { BringMainWindowForward(); }); });
      // orvekctl's requests: applied by the main window as its clicks are.
      // The simulated devices keep what a request gave them even if the program is killed later.
      SimulatedDevices* devices = simulated.get();
      std::function<void()> save;
      if (devices != nullptr) save = [devices] { devices->Save(); };
      lock->SetRequestHandler([uiThread, simulating = devices != nullptr, save](const std::string& payload) {
        return AnswerControlRequest(payload, uiThread, simulating, save);
      });
    }
    plat::PostThreadTask(uiThread, [&firstFrame] { AfterFirstFrame(firstFrame, 1000); });
    RunMainWindow(showCommand);
    if (lock != nullptr) {
      lock->SetShowHandler(nullptr);
      lock->SetRequestHandler(nullptr);
    }
    hotplug.Stop();
  });

  plat::ShutdownWindowBackend();
  if (run < 0) return 1;  // could not start; the reason has been shown
  if (!options.screenshotFolder.empty() && !firstFrame.saved) {
    if (!firstFrame.failed) std::fputs("orvek-driver: the main window ended before its pictures were taken.\n", stderr);
    return 1;
  }
  return 0;
}
