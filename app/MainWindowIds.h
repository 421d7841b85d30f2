// The ids of the main window's frame: its controls, the page containers, the tab items, and the
// language texts the controller itself shows.  The pages' own control ids are beside their pages
// (app/pages/*Ids.h).
#pragma once

namespace frame_id {

// ---- frame controls ----
inline constexpr unsigned kBackground = 30;
inline constexpr unsigned kMousePicture = 31;
inline constexpr unsigned kCaptionStrip = 32;
inline constexpr unsigned kBottomStrip = 33;
inline constexpr unsigned kLogo = 34;
inline constexpr unsigned kTitle = 36;
inline constexpr unsigned kVersionLine = 37;
inline constexpr unsigned kCopyright = 38;
inline constexpr unsigned kCloseButton = 39;
inline constexpr unsigned kMinimizeButton = 40;
inline constexpr unsigned kMaximizeButton = 41;
inline constexpr unsigned kSettingsButton = 42;
inline constexpr unsigned kBattery = 44;
inline constexpr unsigned kDeviceState = 45;
inline constexpr unsigned kProfileButton = 46;
inline constexpr unsigned kTabColumn = 47;
inline constexpr unsigned kTabs = 48;

// ---- page containers ----
inline constexpr unsigned kWindow = 0;  // a row placed on the window itself
inline constexpr unsigned kHomePage = 49;
inline constexpr unsigned kKeyPage = 50;
inline constexpr unsigned kPerformancePage = 51;
inline constexpr unsigned kMacroPage = 52;
inline constexpr unsigned kLightingPage = 53;
inline constexpr unsigned kTextPage = 54;
inline constexpr unsigned kDeviceSettingsPage = 55;
inline constexpr unsigned kSparePage = 56;

// ---- the home page ----
inline constexpr unsigned kDeviceList = 57;
inline constexpr unsigned kWaitingBackground = 58;
inline constexpr unsigned kWaitingText = 59;
inline constexpr unsigned kPairingButton = 60;

// ---- tab items ----
inline constexpr int kHomeTab = 1;
inline constexpr int kKeyTab = 2;
inline constexpr int kPerformanceTab = 3;
inline constexpr int kMacroTab = 4;
inline constexpr int kLightingTab = 5;
inline constexpr int kDeviceSettingsTab = 6;
inline constexpr int kTextTab = 8;

}  // namespace frame_id

namespace frame_text {

inline constexpr int kTitle = 1;
inline constexpr int kCopyright = 2;
inline constexpr int kCloseTooltip = 5;
inline constexpr int kMinimizeTooltip = 6;
inline constexpr int kMaximizeTooltip = 7;
inline constexpr int kSettingsTooltip = 11;
inline constexpr int kTrayExit = 12;
inline constexpr int kImport = 26;  // the file dialogs' titles
inline constexpr int kExport = 27;
inline constexpr int kNoDevice = 57;
inline constexpr int kWaiting = 56;
inline constexpr int kWirelessMode = 58;
inline constexpr int kWiredMode = 59;
inline constexpr int kProfileButton = 61;
inline constexpr int kHomeTab = 71;
inline constexpr int kKeyTab = 72;
inline constexpr int kPerformanceTab = 73;
inline constexpr int kMacroTab = 74;
inline constexpr int kLightingTab = 75;
inline constexpr int kDeviceSettingsTab = 76;
inline constexpr int kTextTab = 77;
inline constexpr int kResetTitle = 570;
inline constexpr int kResetAsk = 571;
inline constexpr int kNoNewerFirmware = 580;
inline constexpr int kNoDeviceTitle = 576;
inline constexpr int kPairingTitle = 700;
inline constexpr int kPairingAsk = 723;
// What the user is told when something the program needs is broken or out of reach.
inline constexpr int kStoreUnreadable = 990;
inline constexpr int kStoreReadOnly = 991;
inline constexpr int kCatalogUnreadable = 992;
inline constexpr int kDeviceNoAccess = 993;         // the rule is missing: the commands follow
inline constexpr int kDeviceNoAccessReplug = 994;  // the rule is in place: plug the device again
inline constexpr int kNoFileDialog = 457;
// The notification when the profile changed without a click.
inline constexpr int kProfileChangedTitle = 1510;
inline constexpr int kProfileFollowsApp = 1511;  // %s: the profile, %s: the application

}  // namespace frame_text
