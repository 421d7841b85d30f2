// The product name under which the program runs.  It names the single-instance lock, the main
// window's marker and caption, the tray tooltip, the application's settings key and the per-user
// data folder.  The UI library's Manager::GetDeviceName reads it from here.
#pragma once

#include <string>

namespace plat {

std::wstring GetProductName();
void SetProductName(const std::wstring& name);

// "ORVEK Driver（Q3）" with full-width parentheses.
extern const wchar_t* const kDefaultProductName;

}  // namespace plat
