// The names of the program's own values in the application's settings key (not the mouse's
// settings file).  Each value is a decimal number; a missing value reads as 0.
#pragma once

namespace app_setting {

inline constexpr const wchar_t* kLanguage = L"LCID";
inline constexpr const wchar_t* kExitMode = L"exit_mode";
inline constexpr const wchar_t* kAutostartMinimized = L"autorun_minimize";
// 1: no desktop notification when the profile changes without a click (missing: notify).
inline constexpr const wchar_t* kQuietProfileChange = L"quiet_profile_change";

}  // namespace app_setting
