/*
 * Frames messages on a stream socket as a native-order 32-bit length followed by the payload.
 * SendAll and ReceiveAll loop until every byte has moved, and MakeAddress builds the sockaddr_un
 * for a filesystem or abstract name.
 */
#include "sim/SimBridgeWire.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace sim::bridge {
namespace {

bool SendAll(int fd, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const char*>(data);
  while (length > 0) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    const ssize_t n = ::send(fd, bytes, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReceiveAll(int fd, void* data, std::size_t length) {
  auto* bytes = static_cast<char*>(data);
  while (length > 0) {
    const ssize_t n = ::recv(fd, bytes, length, 0);
    if (n < 0 && errno == EINTR) continue;
    // recv returning 0 means the peer closed, so a frame cut short counts as a failure.
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool SendMessage(int fd, const std::string& payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  return SendAll(fd, &length, sizeof length) && SendAll(fd, payload.data(), payload.size());
}

bool ReceiveMessage(int fd, std::string& payload) {
  std::uint32_t length = 0;
  // The limit is checked before allocating, so a corrupt length cannot make payload grow to 4 GB.
  if (!ReceiveAll(fd, &length, sizeof length) || length > kLargestMessage) return false;
  payload.assign(length, '\0');
  return ReceiveAll(fd, payload.data(), length);
}

bool MakeAddress(const std::string& address, sockaddr_un& out, socklen_t& length) {
  std::memset(&out, 0, sizeof out);
  out.sun_family = AF_UNIX;
  if (address.size() < 2 || address.size() >= sizeof out.sun_path) return false;
  std::memcpy(out.sun_path, address.data(), address.size());
  // An abstract name begins with a NUL byte, and the length counts only the name's bytes, with no
  // terminator.
  if (address[0] == '@') out.sun_path[0] = '\0';
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
  return true;
}

}  // namespace sim::bridge
