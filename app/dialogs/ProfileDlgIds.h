// The controls and texts of the profile popup.
#pragma once

namespace profile_dlg_id {

inline constexpr unsigned kContent = 30;
inline constexpr unsigned kList = 31;
inline constexpr unsigned kImport = 32;
inline constexpr unsigned kExport = 33;
inline constexpr unsigned kPrograms = 34;

}  // namespace profile_dlg_id

namespace profile_dlg_text {

inline constexpr int kImport = 26;
inline constexpr int kExport = 27;
inline constexpr int kImportFailed = 1504;  // %s: the file
inline constexpr int kExportFailed = 1505;  // %s: the file
inline constexpr int kFileFilter = 1506;    // the file chooser's filter name
inline constexpr int kPrograms = 1519;
inline constexpr int kLinked = 1512;
inline constexpr int kNotLinked = 1518;
inline constexpr int kWayland = 1516;

}  // namespace profile_dlg_text
