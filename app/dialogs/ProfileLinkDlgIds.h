// The controls and texts of the dialog that links profiles to programs.
#pragma once

namespace profile_link_id {

// Control ids within this dialog only; GetControl and OnMessage find the controls by them, so each
// must stay unique.
inline constexpr unsigned kCaption = 30;
inline constexpr unsigned kClose = 31;
inline constexpr unsigned kTitle = 32;
inline constexpr unsigned kProfilesLabel = 33;
inline constexpr unsigned kProfiles = 34;
inline constexpr unsigned kLinksLabel = 35;
inline constexpr unsigned kLinks = 36;
inline constexpr unsigned kUnlink = 37;
inline constexpr unsigned kWindowsLabel = 38;
inline constexpr unsigned kWindows = 39;
inline constexpr unsigned kLink = 40;
inline constexpr unsigned kNotice = 41;

}  // namespace profile_link_id

namespace profile_link_text {

// Ids of texts read through plat::LanText; kLinked, kWayland and kNotLinked have the same values
// as in the profile popup, and kTitle matches the popup's kPrograms, so both show the same
// strings.
inline constexpr int kClose = 5;
inline constexpr int kProfiles = 1506;
inline constexpr int kLinked = 1512;
inline constexpr int kLink = 1513;
inline constexpr int kUnlink = 1514;
inline constexpr int kNoWindows = 1515;
inline constexpr int kWayland = 1516;
inline constexpr int kNotLinked = 1518;
inline constexpr int kTitle = 1519;
inline constexpr int kOpenWindows = 1520;
inline constexpr int kHowItWorks = 1521;

}  // namespace profile_link_text
