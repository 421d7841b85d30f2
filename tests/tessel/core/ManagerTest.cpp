/*
 * Checks the global settings that Manager keeps, first as they start and then as the setters
 * change them. The second test puts back the device name and the font it changed, so any test that
 * runs after it sees the starting values again.
 */
#include "tessel/core/Manager.h"

#include <gtest/gtest.h>

#include "platform/os/Folders.h"
#include "platform/os/ProductName.h"

namespace {

using Tessel::Manager;

// These expectations hold only while nothing has changed the globals. DeviceNameNamesTheFolders
// restores what it sets.
TEST(Manager, DefaultsOfTheToolkit) {
  EXPECT_EQ(Manager::GetTheme(), L"theme1/");
  EXPECT_EQ(Manager::GetDeviceName(), L"ORVEK Driver\uFF08Q3\uFF09");
  EXPECT_EQ(Manager::GetFontName(), L"Segoe UI");
  EXPECT_EQ(Manager::GetFontWidth(), 14);
  EXPECT_EQ(Manager::GetSelectColor().GetValue(), 0xFF49FFE6u);
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  // The skin folder is built from the app folder, then skins/, then the theme returned above.
  EXPECT_EQ(Tessel::GetSkinFolder(), plat::GetAppFolder() + L"skins/theme1/");
}

TEST(Manager, DeviceNameNamesTheFolders) {
  Manager::SetDeviceName(L"Other Name");
  // The device name becomes part of the local data folder path, followed by " Files".
  EXPECT_NE(plat::GetLocalDataFolder().find(L"/Other Name Files/"), std::wstring::npos);
  Manager::SetDeviceName(plat::kDefaultProductName);
  Manager::SetFont(L"Arial", 12);
  EXPECT_EQ(Manager::GetFontName(), L"Arial");
  EXPECT_EQ(Manager::GetFontWidth(), 12);
  Manager::SetFont(L"Segoe UI", 14);
}

}  // namespace
