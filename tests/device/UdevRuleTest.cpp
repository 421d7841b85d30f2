// The shipped udev rule opens the hidraw nodes of every vendor the catalog lists, and of devices
// in their recovery state, to the user at the seat.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "device/DeviceCatalog.h"
#include "device/DeviceManager.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

std::set<int> VendorsGrantedByTheRule() {
  std::istringstream lines(testing_support::ReadFileBytes(ORVEK_PROGRAM_DIR "udev/70-orvek.rules"));
  std::set<int> vendors;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string key = "ATTRS{idVendor}==\"";
    std::size_t at = line.find(key);
    if (line.find("SUBSYSTEM==\"hidraw\"") == std::string::npos || line.find("TAG+=\"uaccess\"") == std::string::npos ||
        at == std::string::npos) {
      continue;
    }
    // udev compares the sysfs text: four lower-case hexadecimal digits.
    const std::string id = line.substr(at + key.size(), 5);
    if (id.size() != 5 || id[4] != '"' || id.find_first_not_of("0123456789abcdef") != 4) {
      continue;
    }
    vendors.insert(static_cast<int>(std::stoul(id.substr(0, 4), nullptr, 16)));
  }
  return vendors;
}

TEST(UdevRuleTest, EveryCatalogVendorAndTheRecoveryVendorAreGranted) {
  testing_support::TempDir config;
  testing_support::ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().string());
  DeviceCatalog catalog({}, plat::FromUtf8(ORVEK_PROGRAM_DIR));
  catalog.LoadCatalog();
  ASSERT_FALSE(catalog.ConnectionModes().empty());

  const std::set<int> granted = VendorsGrantedByTheRule();
  for (const ConnectionModeEntry& mode : catalog.ConnectionModes()) {
    EXPECT_EQ(granted.count(mode.vid), 1u) << std::hex << mode.vid;
  }
  EXPECT_EQ(granted.count(DeviceManager::kRecoveryVendorId), 1u);
}

}  // namespace
