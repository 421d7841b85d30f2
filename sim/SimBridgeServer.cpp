/*
 * Serves a HidBackend to other processes over a stream socket in the Linux abstract namespace.
 * Start binds a name built from the process id and a per-process counter, then an acceptor thread
 * takes connections and starts one Serve thread for each. m_lock guards the socket and thread
 * lists that the acceptor, the Serve threads and Stop all share. Serve loops over framed requests,
 * decodes the op with Reader, calls the backend and writes exactly one answer per request. The
 * devices a client opened are kept in a map local to its Serve thread, keyed by ids counted from
 * 1.
 */
#include "sim/SimBridgeServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/os/TextConvert.h"
#include "sim/SimBridgeWire.h"

namespace sim {

using namespace bridge;

namespace {
// Gives each server started in one process a distinct name, since the process id alone would
// repeat.
std::atomic<int> g_serial{0};
}  // namespace

SimBridgeServer::SimBridgeServer(HidBackend& backend) : m_backend(backend) {}

SimBridgeServer::~SimBridgeServer() {
  Stop();
}

bool SimBridgeServer::Start() {
  // A second Start while running keeps the existing address and listener.
  if (m_running.load()) return true;
  // The leading @ makes MakeAddress put the name in the abstract namespace, so no file is left to
  // remove.
  const std::string address =
      "@orvek-sim-bridge-" + std::to_string(::getpid()) + "-" + std::to_string(g_serial.fetch_add(1));
  sockaddr_un where{};
  socklen_t length = 0;
  if (!MakeAddress(address, where, length)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), length) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return false;
  }
  m_listener = fd;
  m_address = address;
  // Set before the thread starts, because AcceptLoop leaves as soon as it reads false.
  m_running.store(true);
  m_acceptor = std::thread([this] { AcceptLoop(); });
  return true;
}

void SimBridgeServer::Stop() {
  // The exchange lets only one call run the teardown, so the destructor after a manual Stop, or on
  // a server never started, does nothing.
  if (!m_running.exchange(false)) return;
  ::shutdown(m_listener, SHUT_RDWR);
  // The shutdown above makes the blocked accept4 return an error, so AcceptLoop returns and this
  // join completes.
  if (m_acceptor.joinable()) m_acceptor.join();
  ::close(m_listener);
  m_listener = -1;
  // The threads are moved out under the lock and joined outside it, because each Serve takes
  // m_lock on its way out and would block against a held lock.
  std::vector<std::thread> servers;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // Client sockets are shut down, not closed: each Serve still owns its descriptor and closes it
    // itself once its receive fails.
    for (int c : m_connections) ::shutdown(c, SHUT_RDWR);
    servers.swap(m_servers);
  }
  for (std::thread& t : servers) t.join();
  m_connections.clear();
}

void SimBridgeServer::AcceptLoop() {
  while (m_running.load()) {
    const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR) continue;
      return;  // the listener was shut down
    }
    std::lock_guard<std::mutex> hold(m_lock);
    // Checked again under the lock, so a connection accepted while Stop runs is not added after
    // Stop has swapped the threads out.
    if (!m_running.load()) {
      ::close(connection);
      return;
    }
    m_connections.push_back(connection);
    // The thread is stored, not detached, so that Stop can join it.
    m_servers.emplace_back([this, connection] { Serve(connection); });
  }
}

void SimBridgeServer::Serve(int connection) {
  // The handles this client opened; they are closed when it goes.
  std::map<std::uint32_t, std::unique_ptr<HidDevice>> handles;
  // Ids start at 1 because an id of 0 in the open answer means no handle was made.
  std::uint32_t next = 1;
  std::string request;
  // Ends when the client closes, when Stop shuts the socket, or when a frame exceeds
  // kLargestMessage.
  while (ReceiveMessage(connection, request)) {
    Reader in(request);
    std::uint8_t op = 0;
    // A request with no op byte leaves op at 0, which falls to the default answer of -1.
    in.Get(op);
    Writer out;
    switch (op) {
      case kEnumerate: {
        const std::vector<HidDeviceInfo> list = m_backend.Enumerate();
        out.Put(static_cast<std::uint32_t>(list.size()));
        for (const HidDeviceInfo& info : list) {
          out.Put(info.vendor_id).Put(info.product_id).Put(info.release_number).Put(info.usage_page).Put(info.usage);
          // The fields are written in the exact order the client's Enumerate reads them, with the
          // interface number sent as a signed 32-bit value.
          out.Put(static_cast<std::int32_t>(info.interface_number)).PutBytes(info.path);
        }
        break;
      }
      case kOpen: {
        std::string path;
        in.GetBytes(path);
        HidOpenStatus status = HidOpenStatus::Failed;
        std::unique_ptr<HidDevice> device = m_backend.OpenPath(path, &status);
        std::uint32_t id = 0;
        if (device) {
          id = next++;
          handles[id] = std::move(device);
        }
        // The status is sent whether or not the open succeeded; id is 0 when no handle was made.
        out.Put(static_cast<std::int32_t>(status)).Put(id);
        break;
      }
      case kWrite: {
        std::uint32_t id = 0;
        std::string bytes;
        in.Get(id);
        in.GetBytes(bytes);
        const auto found = handles.find(id);
        const int n = found == handles.end()
                          ? -1
                          : found->second->Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        out.Put(static_cast<std::int32_t>(n));
        break;
      }
      case kRead: {
        std::uint32_t id = 0, most = 0;
        std::int32_t timeout = 0;
        in.Get(id);
        in.Get(most);
        in.Get(timeout);
        // The read buffer is capped at 4096 bytes whatever the client asks for: a request for 65
        // allocates 65, and a request for 100000 allocates 4096.
        std::string bytes(std::min<std::uint32_t>(most, 4096), '\0');
        const auto found = handles.find(id);
        const int n = found == handles.end() ? -1
                                             : found->second->ReadTimeout(reinterpret_cast<unsigned char*>(bytes.data()),
                                                                          bytes.size(), timeout);
        // Only the bytes actually read are sent. On a timeout (0) or an error (negative) the byte
        // field is empty, and the count tells the two apart.
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        out.Put(static_cast<std::int32_t>(n)).PutBytes(bytes);
        break;
      }
      case kClose: {
        std::uint32_t id = 0;
        in.Get(id);
        // Closing an unknown id does nothing and still answers 0.
        handles.erase(id);
        out.Put(static_cast<std::int32_t>(0));
        break;
      }
      case kProduct: {
        std::uint32_t id = 0;
        in.Get(id);
        std::wstring text;
        const auto found = handles.find(id);
        const bool ok = found != handles.end() && found->second->GetProductString(text);
        out.Put(static_cast<std::int32_t>(ok ? 1 : 0)).PutBytes(plat::ToUtf8(text));
        break;
      }
      default:
        // Every request gets an answer, even an unknown op, so the client's pairing of requests
        // and answers stays in step.
        out.Put(static_cast<std::int32_t>(-1));
        break;
    }
    if (!SendMessage(connection, out.Text())) break;
  }
  // Destroying the handles closes every device this client left open.
  handles.clear();
  // Taken so that closing and erasing this socket cannot race Stop's walk over m_connections.
  std::lock_guard<std::mutex> hold(m_lock);
  ::close(connection);
  std::erase(m_connections, connection);
}

}  // namespace sim
