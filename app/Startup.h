// The program's start-up: one instance per user, DPI awareness, the interface language, the
// per-user folders, then the main window run until it is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "platform/os/SingleInstance.h"
#include "platform/window/Screen.h"

// Runs the main window with the show command SW_SHOWNORMAL or SW_HIDE (an autorun start) and
// returns when the window has been destroyed.
using MainWindowStep = std::function<void(int showCommand)>;

// The whole start-up sequence.  Returns 1 after a normal run, 0 when another instance was
// running (that instance was asked to show its main window) and -1 when the program could not
// start (it said why on stderr and in a message box).
int RunProgram(const std::wstring& commandLine, const MainWindowStep& runMainWindow);

// Takes the single-instance lock in the first of the folders that can hold it.  First: owner
// holds it.  Running: a live instance answered and was asked to show itself.  Failed: why says
// (in English, with the paths) why the program cannot start.
enum class InstanceClaim { First, Running, Failed };
InstanceClaim ClaimInstance(const std::wstring& name, const std::vector<std::wstring>& folders,
                            std::unique_ptr<plat::SingleInstance>& owner, std::string& why);

// The lock of the running instance, for the main window to install its show handler; null
// before RunProgram took it.
plat::SingleInstance* AppInstanceLock();

// The DPI rule: the process works in unscaled pixels on small screens, and on a 1920 x 1080
// screen scaled above 125 %.
bool NeedsDpiAwareness(int screenWidth, int screenHeight, int monitorScale);
// Maps a monitor's horizontal DPI to the scale figure the DPI rule uses.
int MonitorScaleFromDpi(int dpi);
int GetMonitorScale(const plat::ScreenInfo& screen);
int GetMonitorScale();

// The language step: reads "LCID" from the key (creating the key when it is missing), falls back
// to the user's UI language, sets CurrentLanguage and writes "LCID" back as "2052" or "1033".
// Returns the language chosen.
int ChooseLanguage(plat::RegistryKey& key, int userDefaultUiLanguage);

// True when the command line holds "-autorun" anywhere (case-sensitive substring).
bool IsAutorunCommandLine(const std::wstring& commandLine);

// Processes on Linux need no privilege to open another process's windows or devices: there is
// nothing to enable.  Always false.
bool EnableDebugPrivilege();
