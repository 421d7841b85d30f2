/*
 * Runs one background thread that polls an eventfd plus every armed descriptor, and hands
 * readiness back to the thread that registered the descriptor. Add and Remove change the shared
 * map under m_lock and write the eventfd, so poll wakes and rebuilds its set. A ready descriptor
 * is disarmed and a task is posted to its thread; that task calls the handler, then re-arms the
 * watch if it still exists. Stop joins the thread and closes the eventfd, and the next Add starts
 * both again.
 */
#include "platform/window/FdWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/MessageQueue.h"

namespace plat {
namespace {

struct Watch {
  int fd;
  short events;
  DWORD thread;
  // Shared, so a posted task keeps the handler alive even when the handler removes its own watch.
  std::shared_ptr<std::function<void()>> handler;
  bool armed = true;
};

class Watcher {
 public:
  int Add(int fd, std::function<void()> onReady, short events) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns 0 when no eventfd can be made.
    if (!Start()) return 0;
    const int id = ++m_nextId;
    m_watches[id] = Watch{fd, events, GetCurrentThreadId(), std::make_shared<std::function<void()>>(std::move(onReady))};
    Kick();
    return id;
  }

  void Remove(int id) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_watches.erase(id);
    Kick();
  }

  void Stop() {
    std::thread thread;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (!m_thread.joinable()) return;
      m_stop = true;
      Kick();
      thread = std::move(m_thread);
    }
    thread.join();
    // Reset so a later Add can start a new thread.
    std::lock_guard<std::mutex> guard(m_lock);
    close(m_wakeFd);
    m_wakeFd = -1;
    m_stop = false;
  }

 private:
  bool Start() {
    if (m_thread.joinable()) return true;
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) return false;
    m_thread = std::thread([this] { Run(); });
    return true;
  }

  void Kick() {
    // Before the first Add, or after Stop, there is no thread to wake.
    if (m_wakeFd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
  }

  void Run() {
    for (;;) {
      std::vector<pollfd> fds;
      std::vector<int> ids;
      {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop) return;
        fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
        for (auto& [id, w] : m_watches) {
          if (!w.armed) continue;
          fds.push_back(pollfd{w.fd, w.events, 0});
          ids.push_back(id);
        }
      }
      // A failed poll simply rebuilds the set and waits again.
      if (poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents & POLLIN) {
        std::uint64_t count;
        // Reading resets the eventfd counter so it stops reporting ready.
        [[maybe_unused]] ssize_t n = read(m_wakeFd, &count, sizeof count);
      }
      std::lock_guard<std::mutex> guard(m_lock);
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        const int id = ids[i - 1];
        auto it = m_watches.find(id);
        if (it == m_watches.end()) continue;
        // Disarmed until its handler has run, so a descriptor that stays readable is not reported
        // again meanwhile.
        it->second.armed = false;
        if (fds[i].revents & POLLNVAL) continue;  // a closed descriptor stays unwatched
        auto handler = it->second.handler;
        PostThreadTask(it->second.thread, [this, id, handler] {
          {
            std::lock_guard<std::mutex> g(m_lock);
            // A watch removed after the task was posted gets no call.
            if (m_watches.find(id) == m_watches.end()) return;
          }
          (*handler)();
          std::lock_guard<std::mutex> g(m_lock);
          auto again = m_watches.find(id);
          if (again != m_watches.end()) {
            again->second.armed = true;
            Kick();
          }
        });
      }
    }
  }

  std::mutex m_lock;
  std::map<int, Watch> m_watches;
  int m_nextId = 0;
  int m_wakeFd = -1;
  bool m_stop = false;
  std::thread m_thread;
};

Watcher& TheWatcher() {
  // Never deleted, because destroying a std::thread that is still joinable would call
  // std::terminate.
  static auto* watcher = new Watcher();
  return *watcher;
}

}  // namespace

int WatchFileDescriptor(int fd, std::function<void()> onReady, short events) {
  if (fd < 0 || !onReady) return 0;
  // events 0 means POLLIN.
  return TheWatcher().Add(fd, std::move(onReady), events == 0 ? POLLIN : events);
}

void UnwatchFileDescriptor(int watchId) { TheWatcher().Remove(watchId); }

void StopFileDescriptorWatcher() { TheWatcher().Stop(); }

}  // namespace plat
