// Arrival and removal of HID interfaces.  A source (libudev on the hidraw subsystem, or the
// simulated mice) reports raw node events; the monitor remembers each node's identity when it
// appears (so a removal, whose parents are already gone, still knows its vendor, product and
// interface), folds bursts of duplicate events together, and tells a listener with the device-
// interface path the program matches against its catalog:
//   HID#VID_xxxx&PID_xxxx&MI_nn#<devnode>     (hexadecimal, upper case, two-digit interface)
// The listener is called on the monitor's own thread; the main window forwards the call to its
// UI thread as WM_DEVICECHANGE.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Types.h"

namespace plat {

// The event codes the listener gets (the values of DBT_DEVICEARRIVAL and DBT_DEVICEREMOVECOMPLETE).
constexpr UINT kHotplugArrival = 0x8000;
constexpr UINT kHotplugRemoveComplete = 0x8004;

struct HidNodeIdentity {
  unsigned short vendor_id = 0;
  unsigned short product_id = 0;
  int interface_number = -1;  // -1: not a USB interface (no "&MI_nn" part)
};

struct HotplugRawEvent {
  enum class Action {
    Present,  // the node existed when the source started: remembered, not reported
    Add,
    Remove,
  };
  Action action = Action::Add;
  std::string devnode;
  bool has_identity = false;
  HidNodeIdentity identity;
};

// "HID#VID_xxxx&PID_xxxx&MI_nn#<devnode>"; without the "&MI_nn" part when the interface number is
// negative.
std::string BuildInterfacePath(const HidNodeIdentity& identity, const std::string& devnode);

class HotplugRawSink {
 public:
  virtual ~HotplugRawSink() = default;
  // May be called from any thread.
  virtual void OnRawEvent(const HotplugRawEvent& event) = 0;
};

// Where raw events come from.  Start reports every present node as Present first, then Add and
// Remove as they happen, until Stop; it returns false when the source cannot run (no udev
// netlink socket, for example), and then reports nothing.
class HotplugEventSource {
 public:
  virtual ~HotplugEventSource() = default;
  virtual bool Start(HotplugRawSink& sink) = 0;
  virtual void Stop() = 0;
};

// The udev source: "udev" events of the hidraw subsystem, add and remove only.
std::unique_ptr<HotplugEventSource> MakeUdevHotplugSource();

class HotplugListener {
 public:
  virtual ~HotplugListener() = default;
  // event: kHotplugArrival or kHotplugRemoveComplete.
  virtual void OnDeviceInterfaceChange(UINT event, const std::string& interfacePath) = 0;
};

// Folds raw events that come in bursts.  An event is held for the debounce time; a second event
// of the same kind for the same node meanwhile is dropped, and a removal of a node whose arrival
// is still held cancels both (the node came and went).  A removal followed by an arrival (the
// device re-enumerated) is kept as both events, in order.  Pure bookkeeping, driven by the
// caller's clock.
class HotplugDebouncer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Event {
    UINT code = 0;
    std::string devnode;
    std::string path;
  };

  explicit HotplugDebouncer(std::chrono::milliseconds delay) : m_delay(delay) {}

  void Push(Event event, TimePoint now);
  // Takes every event whose time has come, oldest first.
  std::vector<Event> TakeDue(TimePoint now);
  bool Empty() const { return m_pending.empty(); }
  TimePoint NextDue() const;

 private:
  struct Held {
    Event event;
    TimePoint due;
  };
  std::chrono::milliseconds m_delay;
  std::deque<Held> m_pending;
};

class HotplugMonitor final : public HotplugRawSink {
 public:
  static constexpr std::chrono::milliseconds kDefaultDebounce{100};

  // A null source means the udev source.
  explicit HotplugMonitor(HotplugListener& listener, std::unique_ptr<HotplugEventSource> source = nullptr,
                          std::chrono::milliseconds debounce = kDefaultDebounce);
  ~HotplugMonitor() override;
  HotplugMonitor(const HotplugMonitor&) = delete;
  HotplugMonitor& operator=(const HotplugMonitor&) = delete;

  // Starts the source and the delivery thread.  False when the source cannot run; the program
  // then works without hot-plug (a restart finds the devices).
  bool Start();
  // Stops the source, drops held events and joins the delivery thread.  No listener call is made
  // after Stop returns.
  void Stop();

  void OnRawEvent(const HotplugRawEvent& event) override;

  // Identity remembered for a node (exposed for tests).
  bool KnownIdentity(const std::string& devnode, HidNodeIdentity& identity) const;

 private:
  void DeliveryLoop();

  HotplugListener& m_listener;
  std::unique_ptr<HotplugEventSource> m_source;
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  HotplugDebouncer m_debouncer;
  std::map<std::string, HidNodeIdentity> m_identities;
  bool m_running = false;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace plat
