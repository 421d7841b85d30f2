/*
 * Keeps one running instance per user with an flock on a lock file plus a Unix stream socket
 * beside it. Acquire takes the lock, removes any stale socket file, binds the socket and starts a
 * listener thread running Listen. A later process that meets EWOULDBLOCK becomes a client through
 * RequestShow or SendRequest. The listener reads a short prefix: a show request runs the show
 * handler, or marks it pending for SetShowHandler, and replies; a ctl request passes the rest of
 * the stream to AnswerRequest. Handlers are shared under m_handlerLock but always invoked outside
 * it.
 */
#include "platform/os/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"

namespace plat {
namespace {

// The listener tells the two request kinds apart by these prefixes, matched against the first
// bytes a client sends; kReply is written back only for a show request.
constexpr char kRequest[] = "show\n";
constexpr char kReply[] = "ok\n";
// A command-line request: this line, then the payload up to the end of the stream.
constexpr char kCtlRequest[] = "ctl\n";
// AnswerRequest stops reading once the payload has grown past this many bytes (1 MiB) and then
// sends nothing back.
constexpr std::size_t kCtlPayloadLimit = 1 << 20;
// Applies to each wait for more data, not to the whole request.
constexpr int kCtlReadTimeoutMs = 2000;

// A path that starts with '@' names a socket in the abstract namespace (no file).
bool FillAddress(const std::string& path, sockaddr_un& address, socklen_t& length) {
  // Zeroing leaves a NUL after a file path, which the extra byte added to the length below counts
  // in.
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // A path must leave room for that NUL; when it does not fit, the constructor falls back to an
  // abstract name.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  // For "@x" the length is the header offset plus 2, over the bytes NUL and 'x'; for "/tmp/a.sock"
  // it is the offset plus 11, plus 1 for the NUL.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  if (path[0] == '@') {
    address.sun_path[0] = '\0';
  } else {
    length += 1;  // the terminating NUL of a file name
  }
  return true;
}

// Only file sockets leave an entry on disk to unlink; abstract names vanish with their last
// descriptor.
bool IsFileSocket(const std::string& path) { return !path.empty() && path[0] != '@'; }

// Waits until fd is readable or the time-out passes.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    // A positive result also covers a hang-up or error, so the following read then sees end of
    // stream or fails.
    return r > 0;
  }
}

}  // namespace

SingleInstance::SingleInstance(const std::wstring& name, const std::wstring& folder) {
  std::string base = ToUtf8(WithTrailingSeparator(folder)) + ToUtf8(name);
  m_lockPath = base + ".lock";
  m_socketPath = base + ".sock";
  sockaddr_un probe{};
  socklen_t length = 0;
  // The fallback name depends on the user id and a hash of the lock path, so other users and other
  // folders get other names.
  if (!FillAddress(m_socketPath, probe, length)) {
    // The path does not fit a socket address: use an abstract socket named after the lock.
    m_socketPath = "@orvek-" + std::to_string(::getuid()) + "-" +
                   std::to_string(std::hash<std::string>{}(m_lockPath));
  }
}

SingleInstance::~SingleInstance() {
  if (m_listener.joinable()) {
    char wake = 1;
    // A byte in the pipe makes Listen's poll return so the thread ends; it must be joined before
    // the descriptors it polls are closed below.
    [[maybe_unused]] ssize_t n = ::write(m_wakePipe[1], &wake, 1);
    m_listener.join();
  }
  for (int fd : {m_listenFd, m_wakePipe[0], m_wakePipe[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (m_lockFd >= 0) {
    // Only the owner unlinks, so a process that failed to acquire never removes the owner's
    // socket, and the unlink precedes the lock release so a socket bound by a next owner is never
    // removed.
    if (IsFileSocket(m_socketPath)) ::unlink(m_socketPath.c_str());
    ::close(m_lockFd);
  }
}

bool SingleInstance::Acquire() {
  if (m_lockFd >= 0) return true;
  m_heldElsewhere = false;
  m_lockError = 0;
  // The folder part of the lock path, slash included; with no slash, rfind gives npos, npos + 1
  // wraps to 0, and the prefix is empty.
  CreateFolderTree(FromUtf8(m_lockPath.substr(0, m_lockPath.rfind('/') + 1)));
  // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO planted at the lock's path is refused at once.
  int fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    m_lockError = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    m_lockError = ENODEV;
    ::close(fd);
    return false;
  }
  int r;
  // The lock belongs to this open file description, so a second object in the same process also
  // meets EWOULDBLOCK.
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    if (errno == EWOULDBLOCK) {
      m_heldElsewhere = true;
    } else {
      m_lockError = errno;
    }
    ::close(fd);
    return false;
  }
  m_lockFd = fd;

  // We own the lock, so a socket file left here belongs to a process that is gone.
  if (IsFileSocket(m_socketPath)) ::unlink(m_socketPath.c_str());
  sockaddr_un address{};
  socklen_t length = 0;
  m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Any failure in this chain starts no thread; descriptors already opened stay in the members and
  // the destructor closes them.
  if (m_listenFd < 0 || !FillAddress(m_socketPath, address, length) ||
      ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(m_listenFd, 4) != 0 || ::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
    // Still the only instance; a later start just cannot bring this one forward.
    return true;
  }
  m_listener = std::thread([this] { Listen(); });
  return true;
}

void SingleInstance::Listen() {
  for (;;) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (fds[1].revents & POLLIN) != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    // Clients are served one at a time; others wait in the backlog of 4 until this one is closed.
    int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    char buffer[16] = {};
    // At most 15 bytes, keeping a NUL for strncmp; a client silent for a second is dropped
    // unanswered.
    ssize_t n = WaitReadable(client, 1000) ? ::read(client, buffer, sizeof buffer - 1) : 0;
    if (n > 0 && std::strncmp(buffer, kCtlRequest, sizeof kCtlRequest - 1) == 0) {
      // Bytes read past the prefix already belong to the payload: "ctl\nabc" starts it with "abc".
      AnswerRequest(client, std::string(buffer + sizeof kCtlRequest - 1, buffer + n));
    } else if (n > 0 && std::strncmp(buffer, kRequest, sizeof kRequest - 1) == 0) {
      std::function<void()> handler;
      {
        std::lock_guard<std::mutex> guard(m_handlerLock);
        handler = m_handler;
        // Any number of early show requests collapse into this one flag.
        if (!handler) m_pendingShow = true;
      }
      if (handler) handler();
      [[maybe_unused]] ssize_t w = ::send(client, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
    }
    ::close(client);
  }
}

void SingleInstance::AnswerRequest(int client, std::string payload) {
  char chunk[4096];
  for (;;) {
    // Both the size limit and the time-out end the exchange without any answer.
    if (payload.size() > kCtlPayloadLimit || !WaitReadable(client, kCtlReadTimeoutMs)) return;
    const ssize_t n = ::read(client, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    // End of stream means the client shut down its writing side; the payload is complete.
    if (n == 0) break;
    payload.append(chunk, static_cast<std::size_t>(n));
  }
  std::function<std::string(const std::string&)> handler;
  {
    std::lock_guard<std::mutex> guard(m_handlerLock);
    handler = m_requestHandler;
  }
  const std::string answer = handler ? handler(payload) : std::string();
  std::size_t sent = 0;
  while (sent < answer.size()) {
    const ssize_t w = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    sent += static_cast<std::size_t>(w);
  }
}

void SingleInstance::SetRequestHandler(std::function<std::string(const std::string&)> handler) {
  std::lock_guard<std::mutex> guard(m_handlerLock);
  m_requestHandler = std::move(handler);
}

bool SingleInstance::IsHeldElsewhere() const {
  if (m_lockFd >= 0) return false;
  const int fd = ::open(m_lockPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  // Only EWOULDBLOCK counts as held; any other failure, or taking the lock here, gives false.
  const bool held = r != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // releases the lock if it was taken here
  return held;
}

std::optional<std::string> SingleInstance::SendRequest(const std::string& payload, int timeoutMs) const {
  sockaddr_un address{};
  socklen_t length = 0;
  if (!FillAddress(m_socketPath, address, length)) return std::nullopt;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> answer;
  const std::string request = kCtlRequest + payload;
  std::size_t sent = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    while (sent < request.size()) {
      const ssize_t w = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      sent += static_cast<std::size_t>(w);
    }
  }
  // The write shutdown is the end of stream AnswerRequest waits for; a partial send skips reading
  // and yields nullopt.
  if (sent == request.size() && ::shutdown(fd, SHUT_WR) == 0) {
    std::string text;
    char chunk[4096];
    for (;;) {
      if (!WaitReadable(fd, timeoutMs)) break;
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      // Only a clean end of stream yields an answer, which may be empty.
      if (n == 0) {
        answer = std::move(text);
        break;
      }
      text.append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

void SingleInstance::SetShowHandler(std::function<void()> handler) {
  bool pending;
  {
    std::lock_guard<std::mutex> guard(m_handlerLock);
    m_handler = handler;
    // A pending request is consumed only by a non-empty handler, and it then runs on the calling
    // thread, not the listener thread.
    pending = m_pendingShow && handler;
    if (pending) m_pendingShow = false;
  }
  if (pending) handler();
}

bool SingleInstance::RequestShow() const {
  sockaddr_un address{};
  socklen_t length = 0;
  if (!FillAddress(m_socketPath, address, length)) return false;
  // Up to 20 tries with 50 ms between them, so about 950 ms of pauses before giving up; only a
  // failed connect is retried.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt > 0) Sleep(50);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      ::close(fd);
      continue;  // the first instance may not listen yet
    }
    bool confirmed = false;
    if (::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRequest - 1) &&
        WaitReadable(fd, 2000)) {
      char buffer[8] = {};
      confirmed = ::read(fd, buffer, sizeof buffer - 1) > 0 && std::strncmp(buffer, kReply, sizeof kReply - 1) == 0;
    }
    ::close(fd);
    // Once connected the result is final, whether the reply confirmed or not.
    return confirmed;
  }
  return false;
}

}  // namespace plat
