#include "device/HidApiBackend.h"

#include <fcntl.h>
#include <hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/os/Trace.h"

namespace {

constexpr std::size_t kProductStringChars = 1024;

class HidApiDevice final : public HidDevice {
 public:
  HidApiDevice(hid_device* device, int watch) : m_device(device), m_watch(watch) {}
  ~HidApiDevice() override {
    hid_close(m_device);
    if (m_watch >= 0) ::close(m_watch);
  }
  HidApiDevice(const HidApiDevice&) = delete;
  HidApiDevice& operator=(const HidApiDevice&) = delete;

  int Write(const unsigned char* data, std::size_t length) override {
    if (m_gone) return -1;
    int written = hid_write(m_device, data, length);
    if (written < 0) NoteFailure();
    return written;
  }

  int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) override {
    if (m_gone) return -1;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      int read = hid_read_timeout(m_device, data, length, milliseconds);
      if (read >= 0) return read;
      // A signal interrupted the wait: wait again for what is left of the time-out.
      if (errno == EINTR) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return 0;
        milliseconds = static_cast<int>(left);
        continue;
      }
      // Anything else on hidraw means the node went away (hang-up, ENODEV) or is unusable: stop
      // reading it instead of retrying.
      NoteFailure();
      m_gone = true;
      return -1;
    }
  }

  bool GetProductString(std::wstring& text) override {
    wchar_t buffer[kProductStringChars] = {};
    if (hid_get_product_string(m_device, buffer, kProductStringChars - 1) != 0) {
      NoteFailure();
      text.clear();
      return false;
    }
    text = buffer;
    return true;
  }

  std::wstring LastError() override { return m_last_error; }

  // hidapi keeps its descriptor to itself.  A second, read-only descriptor of the same node gets
  // a copy of every input report the kernel queues (hidraw serves each open file its own queue),
  // which makes it a signal: it is only polled and emptied, never used for the reports themselves.
  int InputDescriptor() override { return m_gone ? -1 : m_watch; }
  void ResetInputSignal() override {
    if (m_watch < 0) return;
    unsigned char discard[kReportLength];
    while (::read(m_watch, discard, sizeof discard) > 0) {
    }
  }

 private:
  void NoteFailure() {
    const wchar_t* message = hid_error(m_device);
    m_last_error = message != nullptr ? message : L"";
    // Keep the first line only.
    std::size_t end = m_last_error.find_first_of(L"\r\n");
    if (end != std::wstring::npos) m_last_error.resize(end);
  }

  hid_device* m_device;
  int m_watch;  // -1 when the node could not be opened a second time
  bool m_gone = false;
  std::wstring m_last_error;
};

}  // namespace

HidApiBackend::HidApiBackend() {
  m_available = hid_init() == 0;
}

HidApiBackend::~HidApiBackend() {
  if (m_available) hid_exit();
}

std::vector<HidDeviceInfo> HidApiBackend::Enumerate() {
  std::vector<HidDeviceInfo> list;
  if (!m_available) return list;
  std::lock_guard<std::mutex> guard(m_global_lock);
  hid_device_info* first = hid_enumerate(0, 0);
  for (hid_device_info* entry = first; entry != nullptr; entry = entry->next) {
    HidDeviceInfo info;
    info.path = entry->path != nullptr ? entry->path : "";
    info.vendor_id = entry->vendor_id;
    info.product_id = entry->product_id;
    info.release_number = entry->release_number;
    info.usage_page = entry->usage_page;
    info.usage = entry->usage;
    info.interface_number = entry->interface_number;
    list.push_back(std::move(info));
  }
  hid_free_enumeration(first);
  return list;
}

std::unique_ptr<HidDevice> HidApiBackend::OpenPath(const std::string& path, HidOpenStatus* status) {
  hid_device* device = nullptr;
  if (m_available) {
    std::lock_guard<std::mutex> guard(m_global_lock);
    device = hid_open_path(path.c_str());
  }
  if (device == nullptr) {
    const int error = errno;
    ORVEK_TRACE("hid_open_path %s failed: %s (errno %d)", path.c_str(), std::strerror(error), error);
    if (status != nullptr) *status = m_available ? ClassifyOpenFailure(path) : HidOpenStatus::Failed;
    return nullptr;
  }
  if (status != nullptr) *status = HidOpenStatus::Opened;
  const int watch = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return std::make_unique<HidApiDevice>(device, watch);
}

HidOpenStatus HidApiBackend::ClassifyOpenFailure(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0) return HidOpenStatus::NotFound;
  if (::access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM)) {
    return HidOpenStatus::PermissionDenied;
  }
  return HidOpenStatus::Failed;
}
