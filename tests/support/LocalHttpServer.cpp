// The tests' HTTP server: one connection at a time, "Connection: close" after every answer.
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

// How long Serve waits on the listener each round, so a stop request is noticed within about this
// time.
constexpr int kPollMs = 50;

void SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL keeps a peer that has gone away from raising SIGPIPE; on an error or a zero
    // result the rest is simply not sent.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer() = default;

LocalHttpServer::~LocalHttpServer() {
  // The stop flag is set before the join so that Serve's poll loop ends within kPollMs; the
  // listener is closed only after the thread is gone, so Serve never polls a closed descriptor.
  m_stop.store(true);
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) ::close(m_listener);
}

bool LocalHttpServer::Start() {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listener < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back into m_port.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listener, 8) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // On failure the listener stays open, and the destructor closes it.
    return false;
  }
  m_port = ntohs(address.sin_port);
  // The thread starts only after m_port is known, so Address is valid once Start returns true.
  m_thread = std::thread([this] { Serve(); });
  return true;
}

std::string LocalHttpServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void LocalHttpServer::Set(const std::string& path, Response response) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_responses[path] = std::move(response);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_requests;
}

void LocalHttpServer::Serve() {
  while (!m_stop.load()) {
    pollfd wait{m_listener, POLLIN, 0};
    // A timeout or an interrupted poll just goes round again to recheck m_stop.
    if (::poll(&wait, 1, kPollMs) <= 0) continue;
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Clients are answered one after another on this thread, so a slow client holds up the next
    // one.
    Answer(client);
    ::close(client);
  }
}

void LocalHttpServer::Answer(int client) {
  std::string request;
  char buffer[4096];
  // Reads until the blank line that ends the headers, and no body after it is read; a client that
  // stays silent for two seconds or closes early gets no answer.
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd wait{client, POLLIN, 0};
    if (::poll(&wait, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // For "GET /a HTTP/1.1" the path is "/a", the text between the first two spaces.
  const std::size_t firstSpace = request.find(' ');
  const std::size_t secondSpace = request.find(' ', firstSpace + 1);
  const std::size_t lineEnd = request.find("\r\n");
  const std::string path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  Response response{404, "not found", -1};
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // The request is recorded under the same lock as the response lookup, so Set and Requests on
    // the test thread see a consistent table; the headers are everything after the request line.
    m_requests.push_back({path, request.substr(lineEnd + 2)});
    if (auto found = m_responses.find(path); found != m_responses.end()) response = found->second;
  }
  // An announced length larger than the body makes the client wait for bytes that never come
  // before the connection closes.
  const long long announced =
      response.announcedLength >= 0 ? response.announcedLength : static_cast<long long>(response.body.size());
  SendAll(client, "HTTP/1.1 " + std::to_string(response.status) + " X\r\nContent-Length: " +
                      std::to_string(announced) + "\r\nConnection: close\r\n\r\n" + response.body);
}

}  // namespace testing_support
