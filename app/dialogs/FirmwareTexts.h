// The language texts of the firmware check and the firmware upgrade.
#pragma once

namespace firmware_text {

inline constexpr int kMouseTitle = 551;     // "Mouse firmware"
inline constexpr int kReceiverTitle = 552;  // "Receiver firmware"
inline constexpr int kLatest = 580;
inline constexpr int kNewAvailable = 582;   // "%s:v%s, %s": 582, the version, 583
inline constexpr int kUpdateNow = 583;
inline constexpr int kVersionUnknown = 584;
inline constexpr int kUpgradeTitle = 587;
inline constexpr int kUpgradeStarts = 596;
inline constexpr int kUpgrading = 611;
inline constexpr int kUpgradeFinished = 612;
inline constexpr int kUpgradeFailed = 613;
inline constexpr int kNeedsAdministrator = 614;
inline constexpr int kToolError = 615;      // "%s %ld": this text and the system error number
inline constexpr int kConnectByCable = 616;
inline constexpr int kFileMissing = 617;    // followed by the file's path
inline constexpr int kToolTimedOut = 618;
// The update server.
inline constexpr int kSoftwareTitle = 553;
inline constexpr int kSoftwareNewer = 1507;    // %s: the new version
inline constexpr int kServerNoVersion = 1508;
inline constexpr int kPackageBroken = 1509;
inline constexpr int kDownloading = 1522;
inline constexpr int kPageNotOpened = 1523;    // %s: the page's address

}  // namespace firmware_text
