// What the program uses of a HID library: list the HID interfaces, open one by its path, move
// input and output reports, read the product string.  Two implementations exist: HidApiBackend
// (hidapi on hidraw, real devices) and the simulated mice of sim/.  The device manager talks to
// whichever is installed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The collection that carries the configuration protocol, and the size of its reports (report id
// in byte 0 included).
constexpr unsigned short kCommandUsagePage = 0xFFB2;
constexpr unsigned short kCommandUsage = 0x0001;
constexpr std::size_t kReportLength = 64;

// One entry of the enumeration.  On hidraw a device node with several top-level collections is
// listed once per collection, every entry with the same path.
struct HidDeviceInfo {
  std::string path;
  unsigned short vendor_id = 0;
  unsigned short product_id = 0;
  unsigned short release_number = 0;  // bcdDevice
  unsigned short usage_page = 0;
  unsigned short usage = 0;
  int interface_number = -1;
};

enum class HidOpenStatus {
  Opened,
  NotFound,          // no such node (any more)
  PermissionDenied,  // the node exists but this user may not open it for reading and writing
  Failed,
};

// An opened interface.  Destroying it closes it.  One thread at a time may use an object.
class HidDevice {
 public:
  virtual ~HidDevice() = default;

  // Writes one output report of exactly `length` bytes, byte 0 being the report id.  Returns the
  // number of bytes written, -1 on failure.
  virtual int Write(const unsigned char* data, std::size_t length) = 0;

  // Reads one input report into `data`; a report longer than `length` is cut.  Returns the number
  // of bytes read, 0 when nothing arrived within `milliseconds`, -1 when the device is gone or
  // the read failed.  Once -1 was returned for a vanished device every later read returns -1 at
  // once.
  virtual int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) = 0;

  virtual bool GetProductString(std::wstring& text) = 0;

  // For waiting on several devices at once without reading: a descriptor that polls readable
  // once a report arrived (or the device went away) since the last ResetInputSignal.  A waiter
  // resets the signal, then reads until nothing is left, then polls: no report slips between.
  // -1 when the device offers none; the waiter then falls back to short timed waits.
  virtual int InputDescriptor() { return -1; }
  virtual void ResetInputSignal() {}

  // Text of the last failure on this device (empty when none).
  virtual std::wstring LastError() = 0;
};

// The HID library.  Enumerate and OpenPath may be called from any thread.
class HidBackend {
 public:
  virtual ~HidBackend() = default;

  virtual std::vector<HidDeviceInfo> Enumerate() = 0;

  // Opens the node for reading and writing; null on failure, with the reason in *status when
  // status is not null.
  virtual std::unique_ptr<HidDevice> OpenPath(const std::string& path, HidOpenStatus* status) = 0;
};
