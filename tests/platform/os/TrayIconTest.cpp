/*
 * Checks plat::TrayIcon on a private D-Bus session, with FakeWatcher acting as the tray watcher.
 * Add must register the icon's bus name with the watcher. Calls a host makes on the item must
 * reach the click handler as a message code and a position. An icon added before any watcher must
 * register once one appears. Bus tests skip when no dbus-daemon starts, and because the watcher
 * serves calls on its own thread, results are awaited rather than read at once.
 */
#include "platform/os/TrayIcon.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "tests/platform/os/PrivateBus.h"
#include "tests/support/TempDir.h"

using platform_test::PrivateBus;

namespace {

using namespace std::chrono_literals;

// A stand-in for the desktop's StatusNotifierWatcher, served on its own thread.
class FakeWatcher {
 public:
  // Connects as a client to the given address, exports kVtable at the watcher path and takes the
  // watcher's well-known name; m_ok is true only if all three steps succeed.
  explicit FakeWatcher(const std::string& address) {
    sd_bus_new(&m_bus);
    sd_bus_set_address(m_bus, address.c_str());
    sd_bus_set_bus_client(m_bus, 1);
    m_ok = sd_bus_start(m_bus) >= 0 &&
           sd_bus_add_object_vtable(m_bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                    kVtable, this) >= 0 &&
           sd_bus_request_name(m_bus, "org.kde.StatusNotifierWatcher", 0) >= 0;
    // Handles every pending message, then waits up to 20 ms (sd_bus_wait takes microseconds)
    // before checking m_stop again, so the destructor's join returns within about that delay.
    m_thread = std::thread([this] {
      while (!m_stop) {
        while (sd_bus_process(m_bus, nullptr) > 0) {
        }
        sd_bus_wait(m_bus, 20000);
      }
    });
  }
  ~FakeWatcher() {
    m_stop = true;
    m_thread.join();
    // The thread is joined first, so it no longer touches the bus when the bus is closed.
    sd_bus_flush_close_unref(m_bus);
  }
  bool Ok() const { return m_ok; }

  std::string WaitForRegistration() {
    std::unique_lock<std::mutex> guard(m_lock);
    // Waits at most 10 seconds; if nothing registered by then, it returns an empty string.
    m_changed.wait_for(guard, 10s, [&] { return !m_registered.empty(); });
    return m_registered;
  }

  // Calls a method of the registered item from the watcher's side, as a tray host would.
  bool CallItem(const std::string& item, const char* method, int x, int y) {
    // Opens a connection of its own rather than using m_bus, which the serving thread is
    // processing.
    sd_bus* client = nullptr;
    sd_bus_new(&client);
    sd_bus_set_address(client, m_address.c_str());
    sd_bus_set_bus_client(client, 1);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // True only when the connection starts and the method call gets a non-error reply.
    bool ok = sd_bus_start(client) >= 0 &&
              sd_bus_call_method(client, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", method,
                                 &error, nullptr, "ii", x, y) >= 0;
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(client);
    return ok;
  }
  // Set by the test after construction; CallItem connects to this address.
  std::string m_address;

 private:
  // Stores the bus name sent with the registration and wakes WaitForRegistration; a name that
  // cannot be read is stored as empty.
  static int Register(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<FakeWatcher*>(userdata);
    const char* name = nullptr;
    sd_bus_message_read(m, "s", &name);
    {
      std::lock_guard<std::mutex> guard(self->m_lock);
      self->m_registered = name != nullptr ? name : "";
      self->m_changed.notify_all();
    }
    return sd_bus_reply_method_return(m, "");
  }
  // Answers the host-registered property with true.
  static int HostRegistered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                            sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 1);
  }
  static constexpr sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", Register, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", HostRegistered, 0, 0),
      SD_BUS_VTABLE_END};

  sd_bus* m_bus = nullptr;
  bool m_ok = false;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::string m_registered;
};

struct Clicks {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::tuple<unsigned, int, int>> seen;
  // The handler captures this, so the Clicks must outlive any icon that calls it; it appends under
  // the lock and notifies waiters.
  plat::TrayIcon::ClickHandler Handler() {
    return [this](unsigned message, int x, int y) {
      std::lock_guard<std::mutex> guard(lock);
      seen.emplace_back(message, x, y);
      changed.notify_all();
    };
  }
};

// Polls every 5 ms for up to 1000 tries, about five seconds, then checks once more so that a late
// success still counts.
bool WaitUntil(const std::function<bool()>& condition) {
  // The other side is a real process on a real bus: only its answer can end the wait.
  for (int i = 0; i < 1000 && !condition(); ++i) std::this_thread::sleep_for(5ms);
  return condition();
}

TEST(TrayIcon, RegistersWithTheWatcherAndReportsClicksAsMouseMessages) {
  PrivateBus bus;
  if (!bus.Ok()) GTEST_SKIP() << "dbus-daemon is not available";
  FakeWatcher watcher(bus.Address());
  watcher.m_address = bus.Address();
  ASSERT_TRUE(watcher.Ok());

  Clicks clicks;
  plat::TrayIcon icon;
  // Two pixels wide and one high, with one 32-bit value per pixel.
  plat::TrayIconImage image{2, 1, {0xFF00FF00u, 0x80FF0000u}};
  ASSERT_TRUE(icon.Add(L"ORVEK Driver\uFF08Q3\uFF09", image, clicks.Handler()));
  EXPECT_EQ(watcher.WaitForRegistration(), icon.BusName());
  EXPECT_TRUE(icon.IsHostAvailable());

  ASSERT_TRUE(watcher.CallItem(icon.BusName(), "Activate", 10, 20));
  ASSERT_TRUE(watcher.CallItem(icon.BusName(), "ContextMenu", 30, 40));
  // The lock keeps this read apart from the handler's appends.
  std::lock_guard<std::mutex> guard(clicks.lock);
  using Click = std::tuple<unsigned, int, int>;
  // Activate and ContextMenu map to two different message codes, and each keeps the coordinates
  // the host sent.
  EXPECT_EQ(clicks.seen, (std::vector<Click>{{0x0201u, 10, 20}, {0x0205u, 30, 40}}));
}

TEST(TrayIcon, WithoutATrayHostTheIconSaysSoAndRegistersWhenOneArrives) {
  PrivateBus bus;
  if (!bus.Ok()) GTEST_SKIP() << "dbus-daemon is not available";
  Clicks clicks;
  plat::TrayIcon icon;
  // Added before any watcher exists, so it cannot register yet and reports no host.
  ASSERT_TRUE(icon.Add(L"tip", {}, clicks.Handler()));
  EXPECT_FALSE(icon.IsHostAvailable());

  FakeWatcher watcher(bus.Address());
  ASSERT_TRUE(watcher.Ok());
  EXPECT_EQ(watcher.WaitForRegistration(), icon.BusName());
  // The host appears some time after registration, so this polls instead of checking once.
  EXPECT_TRUE(WaitUntil([&] { return icon.IsHostAvailable(); }));
  icon.Remove();
  EXPECT_FALSE(icon.IsHostAvailable());
  // Remove clears the bus name as well as the host flag.
  EXPECT_EQ(icon.BusName(), "");
}

TEST(TrayIcon, NoSessionBusFailsQuietly) {
  testing_support::TempDir dir;
  // Points the session bus at a path where nothing listens, so connecting fails and Add returns
  // false; a null click handler is accepted.
  testing_support::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir.Path() / "none").string());
  plat::TrayIcon icon;
  EXPECT_FALSE(icon.Add(L"tip", {}, nullptr));
  EXPECT_FALSE(icon.IsHostAvailable());
}

}  // namespace
