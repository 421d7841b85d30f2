// One running instance per user.  The first instance holds an exclusive lock on a file in the
// runtime folder (the kernel drops it when the process ends, so a crash leaves nothing that
// blocks the next start) and listens on a local socket beside it.  A later start fails to take
// the lock, connects to the socket and asks the first instance to show itself.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace plat {

class SingleInstance {
 public:
  // name: the product name; folder: where the lock and the socket live.
  explicit SingleInstance(const std::wstring& name, const std::wstring& folder);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this object now holds the lock (the first instance); it starts listening for
  // show requests.  False when another process or object holds it (HeldElsewhere), or when the
  // lock file cannot be created or locked at all (LockError gives the errno): that is no sign of
  // another instance.
  bool Acquire();
  bool IsOwner() const { return m_lockFd >= 0; }
  bool HeldElsewhere() const { return m_heldElsewhere; }
  int LockError() const { return m_lockError; }

  // Asks the instance that holds the lock to show its main window.  True when it confirmed.
  // Retries for about a second (through the clock seam) while the holder is still starting.
  bool RequestShow() const;

  // Whether another process holds the lock now (the program runs), without taking it.
  bool IsHeldElsewhere() const;

  // A request of the command line (orvekctl) to the instance that holds the lock: the payload
  // goes over, the handler's answer comes back.  None when no instance answered in time.
  std::optional<std::string> SendRequest(const std::string& payload, int timeoutMs) const;
  // Called on the listener thread for every request; its result is the answer.  Without a
  // handler a request is answered with an empty text.
  void SetRequestHandler(std::function<std::string(const std::string&)> handler);

  // Called on the listener thread for every show request.  A request that arrives before a
  // handler is installed is kept and handed to the handler when it is installed.
  void SetShowHandler(std::function<void()> handler);

  const std::string& LockPath() const { return m_lockPath; }
  const std::string& SocketPath() const { return m_socketPath; }

 private:
  void Listen();
  // Reads the rest of a command-line request from the client and sends the handler's answer.
  void AnswerRequest(int client, std::string payload);

  std::string m_lockPath;
  std::string m_socketPath;
  int m_lockFd = -1;
  bool m_heldElsewhere = false;
  int m_lockError = 0;
  int m_listenFd = -1;
  int m_wakePipe[2] = {-1, -1};
  std::thread m_listener;
  std::mutex m_handlerLock;
  std::function<void()> m_handler;
  std::function<std::string(const std::string&)> m_requestHandler;
  bool m_pendingShow = false;
};

}  // namespace plat
