// The real hidapi backend on this machine: it starts, lists what there is without failing, and
// tells a missing node from one this user may not open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/DeviceManager.h"
#include "device/HidApiBackend.h"
#include "tests/support/TempDir.h"

namespace {

TEST(HidApiBackendTest, EnumeratesThisMachineAndFailsToOpenAMissingNode) {
  HidApiBackend backend;
  ASSERT_TRUE(backend.IsAvailable());
  for (const HidDeviceInfo& entry : backend.Enumerate()) EXPECT_FALSE(entry.path.empty());

  HidOpenStatus status = HidOpenStatus::Opened;
  EXPECT_EQ(backend.OpenPath("/dev/hidraw-orvek-test-missing", &status), nullptr);
  EXPECT_EQ(status, HidOpenStatus::NotFound);
}

TEST(HidApiBackendTest, DeviceManagerOnHidapiFindsNoSupportedDeviceHere) {
  DeviceManager manager;  // hidapi: no other backend installed
  manager.AddSupportedDevice(0x1A2B, 0x0101, L"", 101, 0);
  manager.EnumerateDevice();
  EXPECT_EQ(manager.OpenDeviceCount(), 0);
  EXPECT_TRUE(manager.IsOpened());
  EXPECT_FALSE(manager.IsRecoveryDevicePresent(0x6D26));
  unsigned char report[kReportLength] = {0x06, 0x05};
  EXPECT_FALSE(manager.SendCommand(report, true));
}

TEST(HidApiBackendTest, NodeWithoutReadWritePermissionIsReportedAsSuch) {
  testing_support::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const std::string node = dir.Write("hidraw7", "").string();
  ASSERT_EQ(::chmod(node.c_str(), 0444), 0);
  auto classify = [&] {
    return HidApiBackend::ClassifyOpenFailure(node) == HidOpenStatus::PermissionDenied &&
           HidApiBackend::ClassifyOpenFailure(node + "-gone") == HidOpenStatus::NotFound;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(classify());
    return;
  }
  // Root may open any node: ask as an ordinary user, in a child process.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && classify();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
