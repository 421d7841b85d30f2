// The application's settings key and its values ("LCID", "DeviceType", "exit_mode",
// "autorun_minimize"): every value is a decimal number kept as text.  The key is the folder
// GetAppConfigFolder().
#pragma once

#include <string>

#include "platform/os/Registry.h"

namespace plat {

RegistryKey AppRegistryKey();

// Opens the key, creating it when it does not exist, and reads the value as a decimal number.
// A missing key, a missing value or a value that is not a number gives 0.
int ReadAppRegInt(const std::wstring& valueName);

// Store a value in the key.  The key is not created: when it does not exist nothing is written,
// and nothing is reported.
void WriteAppRegString(const std::wstring& valueName, const std::wstring& text);
void WriteAppRegInt(const std::wstring& valueName, int number);

}  // namespace plat
