#include "app/Startup.h"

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

int RunProgram(const std::wstring& commandLine, const MainWindowStep& runMainWindow) {
  // 1. DPI rule.
  plat::ScreenInfo screen = plat::QueryScreen();
  if (NeedsDpiAwareness(screen.width, screen.height, GetMonitorScale(screen))) plat::SetProcessDPIAware();

  // 2. One instance: a later start brings the running one forward and ends.
  const std::wstring name = Tessel::Manager::GetDeviceName();
  auto instance = std::make_unique<plat::SingleInstance>(name, plat::GetRuntimeFolder());
  if (!instance->Acquire()) {
    instance->RequestShow();
    return 0;
  }
  g_instance = std::move(instance);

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
