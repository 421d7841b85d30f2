/*
 * Watches the hidraw subsystem through libudev and turns its events into HotplugRawEvent values
 * for a sink. Start creates the udev context and a monitor filtered to hidraw, reports the nodes
 * already present on the calling thread, then starts a thread that runs ReceiveLoop. Stop wakes
 * that thread through an eventfd, joins it and frees the udev objects. Every reported event has a
 * non-empty device node; arrivals and present nodes also carry vendor, product and interface
 * number read from the node's hid and usb_interface parents.
 */
#include "platform/os/UdevHotplugSource.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// Accepts one to eight hex digits and nothing else, so strtoul cannot meet a sign, a "0x" prefix
// or spaces, and the value fits in 32 bits.
bool ParseHex(const std::string& text, unsigned long& value) {
  if (text.empty() || text.size() > 8) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  value = std::strtoul(text.c_str(), nullptr, 16);
  return true;
}

// Builds the event for one device; a device without a node gets an empty devnode, which both
// callers drop.
HotplugRawEvent EventFor(::udev_device* device, HotplugRawEvent::Action action) {
  HotplugRawEvent event;
  event.action = action;
  const char* node = udev_device_get_devnode(device);
  event.devnode = node != nullptr ? node : "";
  // A removed node's parents are gone already; the monitor knows it from its arrival.
  if (action != HotplugRawEvent::Action::Remove) event.has_identity = HidrawNodeIdentity(device, event.identity);
  return event;
}

}  // namespace

// Splits at the first two colons and reads each field as hex; "0003:00001234:00005678" gives
// vendor 0x1234 and product 0x5678. A text with fewer than two colons, an empty field or a vendor
// or product above 0xFFFF fails. The bus field has to be valid hex too.
bool ParseHidId(const std::string& text, HidNodeIdentity& identity) {
  std::size_t first = text.find(':');
  if (first == std::string::npos) return false;
  std::size_t second = text.find(':', first + 1);
  if (second == std::string::npos) return false;
  unsigned long bus = 0, vendor = 0, product = 0;
  if (!ParseHex(text.substr(0, first), bus) || !ParseHex(text.substr(first + 1, second - first - 1), vendor) ||
      !ParseHex(text.substr(second + 1), product) || vendor > 0xFFFF || product > 0xFFFF) {
    return false;
  }
  identity.vendor_id = static_cast<unsigned short>(vendor);
  identity.product_id = static_cast<unsigned short>(product);
  return true;
}

// Needs a hid parent with a parseable HID_ID; the usb_interface parent is optional, so a node on a
// non-USB bus still succeeds with interface -1.
bool HidrawNodeIdentity(::udev_device* device, HidNodeIdentity& identity) {
  ::udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
  if (hid == nullptr) return false;
  const char* hidId = udev_device_get_property_value(hid, "HID_ID");
  if (hidId == nullptr || !ParseHidId(hidId, identity)) return false;
  identity.interface_number = -1;
  ::udev_device* usbInterface = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface");
  if (usbInterface != nullptr) {
    const char* number = udev_device_get_sysattr_value(usbInterface, "bInterfaceNumber");
    unsigned long value = 0;
    // bInterfaceNumber is read as hex and kept only up to 0xFF; otherwise the -1 set above stays.
    if (number != nullptr && ParseHex(number, value) && value <= 0xFF)
      identity.interface_number = static_cast<int>(value);
  }
  return true;
}

std::unique_ptr<HotplugEventSource> MakeUdevHotplugSource() {
  return std::make_unique<UdevHotplugSource>();
}

UdevHotplugSource::~UdevHotplugSource() {
  Stop();
}

bool UdevHotplugSource::Start(HotplugRawSink& sink) {
  // A second Start while the thread runs reports success and keeps the first sink.
  if (m_thread.joinable()) return true;
  m_udev = udev_new();
  if (m_udev == nullptr) return false;
  // Each failure below goes through Release, so a failed Start leaves every member reset and Start
  // can be called again.
  m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
  if (m_monitor == nullptr || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(m_monitor) < 0) {
    Release();
    return false;
  }
  // Non-blocking and close-on-exec; Stop writes to it once and ReceiveLoop only checks that it
  // became readable.
  m_stop_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_stop_fd < 0) {
    Release();
    return false;
  }
  // Listening first, then listing: a node that appears in between is reported twice at worst,
  // never missed.
  ReportPresentNodes(sink);
  // The thread keeps a reference to sink, so the sink must outlive this source until Stop has
  // joined.
  m_thread = std::thread([this, &sink] { ReceiveLoop(&sink); });
  return true;
}

void UdevHotplugSource::Stop() {
  if (m_thread.joinable()) {
    std::uint64_t one = 1;
    // Any non-zero count makes the eventfd readable, which ends the poll in ReceiveLoop; if the
    // loop has already returned, join still succeeds.
    ssize_t written = ::write(m_stop_fd, &one, sizeof one);
    (void)written;
    m_thread.join();
  }
  // Runs whether or not a thread was running, so the destructor frees a context that Start left.
  Release();
}

void UdevHotplugSource::Release() {
  // Each handle is reset after freeing, so calling Release twice does no harm.
  if (m_stop_fd >= 0) ::close(m_stop_fd);
  m_stop_fd = -1;
  if (m_monitor != nullptr) udev_monitor_unref(m_monitor);
  m_monitor = nullptr;
  if (m_udev != nullptr) udev_unref(m_udev);
  m_udev = nullptr;
}

void UdevHotplugSource::ReportPresentNodes(HotplugRawSink& sink) {
  ::udev_enumerate* list = udev_enumerate_new(m_udev);
  if (list == nullptr) return;
  udev_enumerate_add_match_subsystem(list, "hidraw");
  udev_enumerate_scan_devices(list);
  ::udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
    ::udev_device* device = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry));
    if (device == nullptr) continue;
    HotplugRawEvent event = EventFor(device, HotplugRawEvent::Action::Present);
    // Reported as Present rather than Add so the sink can tell the listing at start from a live
    // arrival.
    if (!event.devnode.empty()) sink.OnRawEvent(event);
    udev_device_unref(device);
  }
  udev_enumerate_unref(list);
}

void UdevHotplugSource::ReceiveLoop(HotplugRawSink* sink) {
  // Slot 0 is the monitor's netlink socket and slot 1 the stop eventfd; the timeout of -1 waits
  // without limit.
  pollfd fds[2] = {{udev_monitor_get_fd(m_monitor), POLLIN, 0}, {m_stop_fd, POLLIN, 0}};
  for (;;) {
    int ready = ::poll(fds, 2, -1);
    if (ready < 0) {
      // A signal interrupts the wait without a reason to stop; any other poll error ends the
      // thread.
      if (errno == EINTR) continue;
      return;
    }
    // Checked first, so a pending udev event is not read once a stop was asked for.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    ::udev_device* device = udev_monitor_receive_device(m_monitor);
    if (device == nullptr) continue;
    const char* action = udev_device_get_action(device);
    // Actions other than "add" and "remove", such as "change", are dropped.
    if (action != nullptr && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0)) {
      HotplugRawEvent event = EventFor(
          device, std::strcmp(action, "add") == 0 ? HotplugRawEvent::Action::Add : HotplugRawEvent::Action::Remove);
      if (!event.devnode.empty()) sink->OnRawEvent(event);
    }
    udev_device_unref(device);
  }
}

}  // namespace plat
