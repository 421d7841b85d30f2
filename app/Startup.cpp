#include "app/Startup.h"

#include <cstring>
#include <memory>

#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/window/ShowCommand.h"
#include "tessel/core/Manager.h"

namespace {
std::unique_ptr<plat::SingleInstance> g_instance;
}  // namespace

plat::SingleInstance* AppInstanceLock() { return g_instance.get(); }

bool NeedsDpiAwareness(int screenWidth, int screenHeight, int monitorScale) {
  return screenWidth < 1400 || screenHeight < 788 ||
         (screenWidth == 1920 && screenHeight == 1080 && monitorScale > 125);
}

int MonitorScaleFromDpi(int dpi) {
  if (dpi <= 96) return 100;
  switch (dpi) {
    case 120: return 125;
    case 144: return 150;
    case 168: return 175;
    case 192: return 200;
    default: return 100;
  }
}

int GetMonitorScale(const plat::ScreenInfo& screen) {
  if (!screen.hasMonitor) return 100;
  int dpi = 96;
  if (screen.dpiAvailable) {
    if (screen.dpiQueryFailed) {
      plat::ShowPlainMessageBox(L"GetDpiForMonitor failed", L"Notification");
    } else {
      dpi = screen.dpiX;
    }
  }
  return MonitorScaleFromDpi(dpi);
}

int GetMonitorScale() { return GetMonitorScale(plat::QueryScreen()); }

int ChooseLanguage(plat::RegistryKey& key, int userDefaultUiLanguage) {
  int stored;
  if (key.Exists()) {
    auto value = key.QueryString(L"LCID");
    stored = value ? plat::ParseDecimal(*value) : 0;
  } else {
    stored = key.Create() ? 0 : plat::kLangChinese;
  }
  int language = stored != 0 ? stored : userDefaultUiLanguage;
  plat::CurrentLanguage = language;
  key.SetString(L"LCID", language == plat::kLangChinese ? L"2052" : L"1033");
  return language;
}

bool IsAutorunCommandLine(const std::wstring& commandLine) {
  return commandLine.find(L"-autorun") != std::wstring::npos;
}

bool EnableDebugPrivilege() { return false; }

InstanceClaim ClaimInstance(const std::wstring& name, const std::vector<std::wstring>& folders,
                            std::unique_ptr<plat::SingleInstance>& owner, std::string& why) {
  why.clear();
  for (const std::wstring& folder : folders) {
    auto instance = std::make_unique<plat::SingleInstance>(name, folder);
    if (instance->Acquire()) {
      owner = std::move(instance);
      return InstanceClaim::First;
    }
    if (instance->HeldElsewhere()) {
      // Only an instance that answers is one: a holder that does not answer is stuck or is
      // something else, and a second copy beside it would fight it for the mouse.
      if (instance->RequestShow()) return InstanceClaim::Running;
      why = "another process holds the lock " + instance->LockPath() +
            " but does not answer on " + instance->SocketPath() +
            ". End that process (or wait until it has started) and start again.";
      return InstanceClaim::Failed;
    }
    // This folder cannot hold the lock (not writable, a folder or a FIFO in the lock's place):
    // try the next one.
    if (!why.empty()) why += "; ";
    why += instance->LockPath() + ": " + std::strerror(instance->LockError());
  }
  why = "cannot start because no folder can hold its instance lock (" + why +
        "). Make one of these folders writable for you, or remove what is in the lock file's place.";
  return InstanceClaim::Failed;
}

int RunProgram(const std::wstring& commandLine, const MainWindowStep& runMainWindow) {
  // 1. DPI rule.
  plat::ScreenInfo screen = plat::QueryScreen();
  if (NeedsDpiAwareness(screen.width, screen.height, GetMonitorScale(screen))) plat::SetProcessDPIAware();

  // 2. One instance: a later start brings the running one forward and ends.
  std::string why;
  const std::wstring name = Tessel::Manager::GetDeviceName();
  // Without a home of the user's own the settings would have no safe place.
  if (plat::GetHomeFolder().empty()) {
    plat::ShowPlainMessageBox(L"cannot start: HOME is not set, the user database names no home and no private "
                              L"folder of this user could be made under /tmp. Set HOME and start again.",
                              name);
    return -1;
  }
  std::vector<std::wstring> lockFolders = {plat::GetRuntimeFolder()};
  if (lockFolders[0] != plat::GetLocalDataFolder()) lockFolders.push_back(plat::GetLocalDataFolder());
  switch (ClaimInstance(name, lockFolders, g_instance, why)) {
    case InstanceClaim::First: break;
    case InstanceClaim::Running: return 0;
    case InstanceClaim::Failed:
      plat::ShowPlainMessageBox(plat::FromUtf8(why), name);
      return -1;
  }

  EnableDebugPrivilege();
  Tessel::Manager::InitGdiplus();

  // 3. Language.
  plat::RegistryKey key = plat::AppRegistryKey();
  ChooseLanguage(key, plat::GetUserDefaultUILanguage());

  // 4. The host module and the per-user database folder.
  Tessel::Manager::SetInstance(nullptr);
  plat::CreateFolderTree(plat::GetLocalDataFolder() + L"db");

  // 5. The main window, hidden in the tray for an automatic start.
  const bool autorun = IsAutorunCommandLine(commandLine);
  if (runMainWindow) runMainWindow(autorun ? plat::SW_HIDE : plat::SW_SHOWNORMAL);

  Tessel::Manager::UnInitGdiplus();
  // The process ends next; letting go of the lock here is the same for the next start.
  g_instance.reset();
  return 1;
}
