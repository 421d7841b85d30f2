/*
 * Turns raw node events from a source into debounced arrival and removal calls on a listener.
 * OnRawEvent, called from whatever thread the source uses, keeps a devnode-to-identity map, builds
 * the interface path and pushes the event into the debouncer. DeliveryLoop, on the monitor's own
 * thread, takes events once their delay has passed and calls the listener outside the lock. Both
 * sides share the debouncer, the map and the running and stopping flags under m_lock, and m_wake
 * wakes the loop.
 */
#include "platform/os/HotplugMonitor.h"

#include <cstdio>

namespace plat {

// Example: vendor 0x1A2B, product 0x3C4D, interface 2 and devnode /dev/hidraw3 give
// HID#VID_1A2B&PID_3C4D&MI_02#/dev/hidraw3; the longest head is 28 characters, well inside the
// 48-byte buffer.
std::string BuildInterfacePath(const HidNodeIdentity& identity, const std::string& devnode) {
  char head[48];
  if (identity.interface_number >= 0) {
    // The interface number is masked to one byte so it prints as exactly two hex digits.
    std::snprintf(head, sizeof head, "HID#VID_%04X&PID_%04X&MI_%02X#", identity.vendor_id, identity.product_id,
                  static_cast<unsigned>(identity.interface_number) & 0xFFu);
  } else {
    std::snprintf(head, sizeof head, "HID#VID_%04X&PID_%04X#", identity.vendor_id, identity.product_id);
  }
  return head + devnode;
}

// ---- HotplugDebouncer ----

void HotplugDebouncer::Push(Event event, TimePoint now) {
  // Only the newest held event of this node matters for folding.
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
    if (it->event.devnode != event.devnode) continue;
    // A duplicate keeps the earlier event and its earlier due time.
    if (it->event.code == event.code) return;  // the same news again
    if (it->event.code == kHotplugArrival && event.code == kHotplugRemoveComplete) {
      // std::next(it).base() is the forward iterator to the element it points at, so the held
      // arrival is erased and the removal is never queued.
      m_pending.erase(std::next(it).base());  // came and went before anyone heard of it
      return;
    }
    // Any other pair, such as a held removal followed by an arrival, ends the search, and the new
    // event is queued after it.
    break;
  }
  m_pending.push_back(Held{std::move(event), now + m_delay});
}

std::vector<HotplugDebouncer::Event> HotplugDebouncer::TakeDue(TimePoint now) {
  std::vector<Event> due;
  // Due times grow along the deque as long as now never goes back, so the first event that is not
  // yet due ends the scan.
  while (!m_pending.empty() && m_pending.front().due <= now) {
    due.push_back(std::move(m_pending.front().event));
    m_pending.pop_front();
  }
  return due;
}

HotplugDebouncer::TimePoint HotplugDebouncer::NextDue() const {
  return m_pending.empty() ? TimePoint::max() : m_pending.front().due;
}

// ---- HotplugMonitor ----

HotplugMonitor::HotplugMonitor(HotplugListener& listener, std::unique_ptr<HotplugEventSource> source,
                               std::chrono::milliseconds debounce)
    : m_listener(listener), m_source(source ? std::move(source) : MakeUdevHotplugSource()), m_debouncer(debounce) {}

HotplugMonitor::~HotplugMonitor() {
  Stop();
}

bool HotplugMonitor::Start() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_running) return true;
    // m_running is set before the thread and the source start, so events the source reports from
    // inside Start are queued rather than dropped by OnRawEvent.
    m_running = true;
    m_stopping = false;
  }
  // The delivery thread exists before the source starts; a failed start goes through Stop, which
  // joins it.
  m_thread = std::thread([this] { DeliveryLoop(); });
  if (!m_source->Start(*this)) {
    Stop();
    return false;
  }
  return true;
}

void HotplugMonitor::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_running) return;
  }
  // The source is stopped without m_lock held, so an OnRawEvent arriving during its shutdown can
  // still take the lock.
  m_source->Stop();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopping = true;
    // Draining with the latest time point empties the queue, and the result is discarded.
    m_debouncer.TakeDue(HotplugDebouncer::TimePoint::max());  // held events are dropped
  }
  m_wake.notify_all();
  if (m_thread.joinable()) {
    if (m_thread.get_id() == std::this_thread::get_id()) {
      // Stopped from the listener itself: the loop ends when the listener returns.  (The monitor
      // must not be destroyed from its listener.)
      m_thread.detach();
    } else {
      // join also waits for a batch the loop is delivering, which keeps any listener call from
      // outliving Stop.
      m_thread.join();
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_running = false;
}

void HotplugMonitor::OnRawEvent(const HotplugRawEvent& event) {
  std::unique_lock<std::mutex> guard(m_lock);
  HidNodeIdentity identity;
  // The event's own identity wins; otherwise the one remembered for the node is used, which is how
  // a removal still gets its vendor and product.
  bool known = event.has_identity;
  if (known) identity = event.identity;
  auto cached = m_identities.find(event.devnode);
  if (!known && cached != m_identities.end()) {
    identity = cached->second;
    known = true;
  }

  UINT code = 0;
  switch (event.action) {
    case HotplugRawEvent::Action::Present:
      if (known) m_identities[event.devnode] = identity;
      return;
    case HotplugRawEvent::Action::Add:
      if (known) m_identities[event.devnode] = identity;
      code = kHotplugArrival;
      break;
    case HotplugRawEvent::Action::Remove:
      // The identity was already copied above, so forgetting the node still leaves the removal its
      // full path.
      if (cached != m_identities.end()) m_identities.erase(cached);
      code = kHotplugRemoveComplete;
      break;
  }
  // Identities are recorded even while stopped; only reporting is skipped.
  if (!m_running || m_stopping) return;
  HotplugDebouncer::Event held;
  held.code = code;
  held.devnode = event.devnode;
  // Without any identity the path is the bare devnode.
  held.path = known ? BuildInterfacePath(identity, event.devnode) : event.devnode;
  m_debouncer.Push(std::move(held), std::chrono::steady_clock::now());
  // Unlocking before notify lets the woken loop take the lock at once.
  guard.unlock();
  m_wake.notify_all();
}

bool HotplugMonitor::KnownIdentity(const std::string& devnode, HidNodeIdentity& identity) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_identities.find(devnode);
  if (it == m_identities.end()) return false;
  identity = it->second;
  return true;
}

void HotplugMonitor::DeliveryLoop() {
  std::unique_lock<std::mutex> guard(m_lock);
  while (!m_stopping) {
    auto now = std::chrono::steady_clock::now();
    std::vector<HotplugDebouncer::Event> due = m_debouncer.TakeDue(now);
    if (due.empty()) {
      if (m_debouncer.Empty()) {
        m_wake.wait(guard);
      } else {
        // A spurious or early wake only loops back to look again.
        m_wake.wait_until(guard, m_debouncer.NextDue());
      }
      continue;
    }
    // The lock is released for the listener calls so the listener may call KnownIdentity or Stop
    // without deadlock; the whole batch is delivered before m_stopping is checked again.
    guard.unlock();
    for (const HotplugDebouncer::Event& event : due) m_listener.OnDeviceInterfaceChange(event.code, event.path);
    guard.lock();
  }
}

}  // namespace plat
