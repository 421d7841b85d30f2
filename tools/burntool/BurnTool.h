// The flashing tool that firmware flashing starts from the program folder's BurnTool/: it takes
// the command line the program composes
//   -dfu -pid:0x<pid> -vid:0x<vid> -usagepage:0xffb1 -usage:0x01 -bin:<package>
// checks the package (size, CRC-32, identity) before it writes anything, switches the device into
// its recovery state, writes the image through the flashing collection and waits for the device
// to come back.  It talks to the devices through the HID seam: the simulated bus of the program
// (through the bridge of sim/).  Real hardware has a boot loader protocol this tool does not
// know, so it never claims to have flashed one.
//
// Console output the program reads: progress lines "Download\t[=========================]  57%",
// then "Download done" and "All images burn successfully" once the device runs the new image;
// "No DFU capable USB device ..." when the device is not there; other lines explain a failure.
// The exit status is 0 only after a flash that worked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/HidBackend.h"
#include "device/FirmwarePackage.h"

struct BurnOptions {
  int vid = -1;
  int pid = -1;
  int usagePage = -1;
  int usage = -1;
  std::string package;
};

// Exit statuses.
namespace burn_status {
inline constexpr int kDone = 0;
inline constexpr int kUsage = 1;          // the command line is wrong
inline constexpr int kNoBus = 2;          // no simulated bus to reach (real hardware)
inline constexpr int kBadPackage = 3;     // nothing was written
inline constexpr int kNoDevice = 4;
inline constexpr int kFlashFailed = 5;    // the device refused or lost the image, or left the bus
}  // namespace burn_status

// Reads the arguments (without the program name); nullopt with the reason in error.
std::optional<BurnOptions> ParseBurnArguments(const std::vector<std::string>& arguments, std::string& error);

class BurnTool {
 public:
  // The waits the flashing takes by design, in milliseconds.
  struct Waits {
    int afterEnter = 100;     // the boot loader starts after the device left the bus
    int afterReboot = 100;    // the firmware starts after the image was taken
    int appearTimeout = 5000; // how long a device may take to show up again
    int poll = 20;            // between two looks at the bus while waiting
    int ackTimeout = 1000;    // for the answer to one report
  };

  BurnTool(HidBackend& bus, std::function<void(const std::string&)> print, std::function<void(int ms)> sleep);
  BurnTool(HidBackend& bus, std::function<void(const std::string&)> print, std::function<void(int ms)> sleep,
           Waits waits);

  // Flashes; returns the exit status.
  int Run(const BurnOptions& options);

 private:
  struct Found {
    std::string path;
    int vid = 0;
    int pid = 0;
  };
  std::optional<Found> FindFlashCollection(int vid, int pid, int usagePage, int usage);
  std::optional<Found> WaitFor(int vid, int pid, int usagePage, int usage);
  bool Ask(HidDevice& device, unsigned char command, std::vector<unsigned char>& report, unsigned char& status);

  HidBackend& m_bus;
  std::function<void(const std::string&)> m_print;
  std::function<void(int)> m_sleep;
  Waits m_waits;
};
