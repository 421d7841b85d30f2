/*
 * Carries the HID backend interface over a local stream socket to a bridge server in another
 * process: each call becomes one framed request built with Writer and one framed answer parsed
 * with Reader. The client and every device it opens share one Connection through a shared_ptr, so
 * a device can outlive the client and still reach the socket. The connection's mutex keeps each
 * request paired with its answer when several threads use it. Devices are named on the wire by the
 * nonzero id the server hands out at open, and destroying a BridgeDevice sends the close for that
 * id.
 */
#include "sim/SimBridgeClient.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/os/TextConvert.h"
#include "sim/SimBridgeWire.h"

namespace sim {

using namespace bridge;

// Shared by the client and all its devices. fd is -1 before a successful connect and after any
// failed exchange, and nothing sets it again afterwards.
struct SimBridgeClient::Connection {
  std::mutex lock;  // one request at a time
  int fd = -1;

  ~Connection() {
    if (fd >= 0) ::close(fd);
  }

  // Sends a request and waits for its answer; false when the server has gone.
  bool Ask(const std::string& request, std::string& answer) {
    std::lock_guard<std::mutex> hold(lock);
    if (fd < 0) return false;
    // A half-done exchange leaves the stream out of step, so any failure closes the socket instead
    // of reusing it; every later Ask then returns false without touching the socket.
    if (SendMessage(fd, request) && ReceiveMessage(fd, answer)) return true;
    ::close(fd);
    fd = -1;
    return false;
  }
};

namespace {

// A handle that lives in the server: each method is one round trip on the shared connection, keyed
// by the id the server gave at open.
class BridgeDevice final : public HidDevice {
 public:
  BridgeDevice(std::shared_ptr<SimBridgeClient::Connection> connection, std::uint32_t id)
      : m_connection(std::move(connection)), m_id(id) {}
  ~BridgeDevice() override {
    std::string answer;
    // The answer is ignored: if the connection is already gone there is nothing left to close.
    m_connection->Ask(Writer().Put(kClose).Put(m_id).Text(), answer);
  }
  BridgeDevice(const BridgeDevice&) = delete;
  BridgeDevice& operator=(const BridgeDevice&) = delete;

  int Write(const unsigned char* data, std::size_t length) override {
    std::string answer;
    if (!m_connection->Ask(
            Writer().Put(kWrite).Put(m_id).PutBytes(std::string(reinterpret_cast<const char*>(data), length)).Text(),
            answer)) {
      return Fail();
    }
    Reader in(answer);
    std::int32_t n = -1;
    in.Get(n);
    // The count is the server-side device's own return value, and -1 when the server does not know
    // the id; a negative value is passed back to the caller.
    if (n < 0) m_error = L"write failed";
    return n;
  }

  int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) override {
    std::string answer;
    if (!m_connection->Ask(Writer()
                               .Put(kRead)
                               .Put(m_id)
                               .Put(static_cast<std::uint32_t>(length))
                               .Put(static_cast<std::int32_t>(milliseconds))
                               .Text(),
                           answer)) {
      return Fail();
    }
    Reader in(answer);
    std::int32_t n = -1;
    std::string bytes;
    in.Get(n);
    in.GetBytes(bytes);
    if (n < 0) {
      m_error = L"device disconnected";
      return -1;
    }
    // The copy is bounded by both the caller's buffer and the bytes received, so a short answer
    // cannot overrun data. For example, length 65 with 64 bytes received returns 64, and a timeout
    // with no bytes returns 0.
    const std::size_t copied = std::min(length, bytes.size());
    std::memcpy(data, bytes.data(), copied);
    return static_cast<int>(copied);
  }

  bool GetProductString(std::wstring& text) override {
    std::string answer;
    if (!m_connection->Ask(Writer().Put(kProduct).Put(m_id).Text(), answer)) return false;
    Reader in(answer);
    std::int32_t ok = 0;
    std::string bytes;
    in.Get(ok);
    in.GetBytes(bytes);
    // The text is stored even when ok is 0, so the caller must check the return value.
    text = plat::FromUtf8(bytes);
    return ok != 0;
  }

  std::wstring LastError() override { return m_error; }

 private:
  int Fail() {
    m_error = L"the simulator is gone";
    return -1;
  }

  std::shared_ptr<SimBridgeClient::Connection> m_connection;
  std::uint32_t m_id;
  std::wstring m_error;
};

}  // namespace

// A bad address, a socket that cannot be made or a refused connect all leave fd at -1 without
// throwing, and callers check Connected. The Connection exists either way, so Ask always has a
// mutex to lock.
SimBridgeClient::SimBridgeClient(const std::string& address) : m_connection(std::make_shared<Connection>()) {
  sockaddr_un where{};
  socklen_t length = 0;
  if (!MakeAddress(address, where, length)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), length) != 0) {
    ::close(fd);
    return;
  }
  m_connection->fd = fd;
}

SimBridgeClient::~SimBridgeClient() = default;

bool SimBridgeClient::Connected() const {
  // Locked because a failing Ask on another thread may be clearing fd.
  std::lock_guard<std::mutex> hold(m_connection->lock);
  return m_connection->fd >= 0;
}

std::vector<HidDeviceInfo> SimBridgeClient::Enumerate() {
  std::vector<HidDeviceInfo> list;
  std::string answer;
  if (!m_connection->Ask(Writer().Put(kEnumerate).Text(), answer)) return list;
  Reader in(answer);
  std::uint32_t count = 0;
  // Entries are read in the order the server writes them. A short or malformed answer stops the
  // loop and returns the entries parsed so far.
  in.Get(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    HidDeviceInfo info;
    std::int32_t number = -1;
    if (!in.Get(info.vendor_id) || !in.Get(info.product_id) || !in.Get(info.release_number) ||
        !in.Get(info.usage_page) || !in.Get(info.usage) || !in.Get(number) || !in.GetBytes(info.path)) {
      break;
    }
    info.interface_number = number;
    list.push_back(std::move(info));
  }
  return list;
}

std::unique_ptr<HidDevice> SimBridgeClient::OpenPath(const std::string& path, HidOpenStatus* status) {
  std::string answer;
  HidOpenStatus result = HidOpenStatus::Failed;
  std::unique_ptr<HidDevice> device;
  if (m_connection->Ask(Writer().Put(kOpen).PutBytes(path).Text(), answer)) {
    Reader in(answer);
    std::int32_t code = static_cast<std::int32_t>(HidOpenStatus::Failed);
    std::uint32_t id = 0;
    in.Get(code);
    in.Get(id);
    // The server's code is taken as sent, but it only reaches the caller when no handle was made.
    result = static_cast<HidOpenStatus>(code);
    if (id != 0) device = std::make_unique<BridgeDevice>(m_connection, id);
  }
  // A device object means the server made a handle, so Opened is reported whatever the code said.
  // A lost connection reports Failed.
  if (status != nullptr) *status = device ? HidOpenStatus::Opened : result;
  return device;
}

}  // namespace sim
