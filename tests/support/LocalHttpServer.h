// A small HTTP server on 127.0.0.1 for the update server's tests: it listens on a port of its
// own on a thread, answers each request from a table of paths (status, body, and optionally a
// longer announced length than the body it sends, as a transfer cut short), and remembers the
// requests it got.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    // Announced in Content-Length; -1 announces the body's own length.
    long long announcedLength = -1;
  };
  struct Request {
    std::string path;
    std::string headers;  // every header line as it came
  };

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Listens and starts answering; false when no socket could be had.
  bool Start();
  // "http://127.0.0.1:<port>/"
  std::string Address() const;
  // Paths answer 404 until they are set.
  void Set(const std::string& path, Response response);
  std::vector<Request> Requests() const;

 private:
  void Serve();
  void Answer(int client);

  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  mutable std::mutex m_lock;
  std::map<std::string, Response> m_responses;
  std::vector<Request> m_requests;
};

}  // namespace testing_support
