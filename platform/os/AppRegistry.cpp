/*
 * Reads and writes the application's integer settings as decimal text in a RegistryKey rooted at
 * the configuration folder.
 */
#include "platform/os/AppRegistry.h"

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"

namespace plat {

// A new RegistryKey is built on every call; nothing is cached between reads and writes.
RegistryKey AppRegistryKey() { return RegistryKey(GetAppConfigFolder()); }

int ReadAppRegInt(const std::wstring& valueName) {
  RegistryKey key = AppRegistryKey();
  if (!key.Create()) return 0;
  auto value = key.QueryString(valueName);
  return value ? ParseDecimal(*value) : 0;
}

void WriteAppRegString(const std::wstring& valueName, const std::wstring& text) {
  AppRegistryKey().SetString(valueName, text);
}

void WriteAppRegInt(const std::wstring& valueName, int number) {
  WriteAppRegString(valueName, std::to_wstring(number));
}

}  // namespace plat
