// The controls and texts of the settings dialog.
#pragma once

#include "app/dialogs/FirmwareTexts.h"

namespace setting_id {

// Control ids of the settings dialog, the unsigned id OnMessage receives; the numbers only need to
// differ from one another within this dialog.
inline constexpr unsigned kCaption = 30;
inline constexpr unsigned kClose = 31;
inline constexpr unsigned kTitle = 32;
inline constexpr unsigned kDivider = 34;
inline constexpr unsigned kTabs = 36;
inline constexpr unsigned kLanguageLabel = 39;
inline constexpr unsigned kLanguage = 40;
inline constexpr unsigned kStartupLabel = 41;
inline constexpr unsigned kAutostart = 42;
inline constexpr unsigned kStartMinimized = 43;
inline constexpr unsigned kCloseLabel = 46;
inline constexpr unsigned kCloseToTray = 47;
inline constexpr unsigned kCloseExits = 48;
inline constexpr unsigned kProfileLabel = 49;
inline constexpr unsigned kProfileNotice = 50;
inline constexpr unsigned kVersion = 51;
inline constexpr unsigned kUpdateCheck = 53;
inline constexpr unsigned kLogo = 54;
inline constexpr unsigned kWebsite = 55;
inline constexpr unsigned kStore = 56;
inline constexpr unsigned kDownloads = 57;
inline constexpr unsigned kFooter = 58;

// The tab items: the general page and the about page.
inline constexpr int kGeneralTab = 0;
// Tab numbers in the form ShowTab takes them: 0 for the general page and 1 for the about page.
inline constexpr int kAboutTab = 1;

}  // namespace setting_id

namespace setting_text {

// Text numbers are int, unlike the unsigned control ids. kFooter, kClose and kTitle reuse names
// from setting_id, but each namespace keeps its own value, so both can be used side by side.
inline constexpr int kFooter = 3;
inline constexpr int kClose = 5;
inline constexpr int kUpdateTitle = 553;
inline constexpr int kTitle = 650;
inline constexpr int kGeneral = 651;
inline constexpr int kAbout = 655;
inline constexpr int kLanguage = 656;
inline constexpr int kStartup = 657;
inline constexpr int kAutostart = 658;
inline constexpr int kStartMinimized = 659;
inline constexpr int kOnClose = 660;
inline constexpr int kCloseToTray = 661;
inline constexpr int kCloseExits = 662;
inline constexpr int kVersion = 671;
inline constexpr int kUpdateCheck = 672;
inline constexpr int kWebsite = 685;
inline constexpr int kStore = 686;
inline constexpr int kDownloads = 687;
inline constexpr int kAutostartNotWritten = 1500;  // %s: the entry's path
inline constexpr int kAutostartNotRemoved = 1501;  // %s: the entry's path
inline constexpr int kNoTrayHost = 1502;
inline constexpr int kUpdateCheckOff = 1503;
inline constexpr int kProfileLabel = 1506;
inline constexpr int kProfileNotice = 1517;
// kLatest sits apart from the 650 to 687 and 1500 blocks. Only the values matter, not the order of
// this list.
inline constexpr int kLatest = 580;
// The update server's answers, shared with the firmware dialogs.
using firmware_text::kPageNotOpened;
using firmware_text::kServerNoVersion;
using firmware_text::kSoftwareNewer;

}  // namespace setting_text
