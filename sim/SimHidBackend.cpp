/*
 * Keeps a list of plugged simulated devices, each with one numbered node per interface, and
 * answers the HID backend's listing and opening from that list. Plug and Unplug change the list
 * under the data mutex, then send the matching raw hot-plug events to every registered sink while
 * still holding the sinks mutex, so sinks see the changes in order. Handles from OpenPath keep the
 * shared state and their device alive, and turn write outcomes back into unplugging or replugging.
 * Wherever both mutexes are taken, the sinks mutex is taken before the data mutex.
 */
#include "sim/SimHidBackend.h"

#include <algorithm>
#include <set>

namespace sim {
namespace {

const char kNodePrefix[] = "sim/hidraw";

std::string NodeName(int number) {
  // Node 3 gives "sim/hidraw3"; OpenPath matches paths against exactly this text.
  return kNodePrefix + std::to_string(number);
}

}  // namespace

// Shared through shared_ptr by the backend and every open handle, so the plug list and the sinks
// outlive the backend while any handle is open.
struct SimHidBackend::Impl {
  // One node per interface of a plugged device; its number is unique among all plugged devices
  // because LowestFreeNode hands it out.
  struct Node {
    int number = 0;
    int interface_number = 0;
  };
  struct Plugged {
    std::shared_ptr<SimDevice> device;
    std::vector<Node> nodes;
  };

  // Guards plugged; it is released before any sink is called and is never held while waiting for
  // sinks_lock.
  std::mutex lock;
  std::vector<Plugged> plugged;

  // Held while a sink is called, so removing a sink waits for a call in progress.
  std::recursive_mutex sinks_lock;
  std::vector<plat::HotplugRawSink*> sinks;

  // Matches by address, so it finds the very object passed rather than an equal device; callers
  // hold lock.
  Plugged* Find(const SimDevice& device) {
    for (Plugged& p : plugged) {
      if (p.device.get() == &device) return &p;
    }
    return nullptr;
  }

  // Counts every node already in plugged, including those just added to the entry being built, so
  // repeated calls inside Plug give distinct numbers: with 0, 1 and 3 in use the next is 2, then
  // 4.
  int LowestFreeNode() const {
    std::set<int> used;
    for (const Plugged& p : plugged) {
      for (const Node& n : p.nodes) used.insert(n.number);
    }
    int number = 0;
    while (used.count(number) != 0) ++number;
    return number;
  }

  // Sends each event to every sink before the next event; sinks_lock must be recursive because
  // Plug and Unplug already hold it when they call here.
  void Tell(const std::vector<plat::HotplugRawEvent>& events) {
    std::lock_guard<std::recursive_mutex> guard(sinks_lock);
    for (const plat::HotplugRawEvent& event : events) {
      for (plat::HotplugRawSink* sink : sinks) sink->OnRawEvent(event);
    }
  }

  // Holding sinks_lock from before the list changes until the Add events are delivered means a
  // sink being added meanwhile cannot get a node as Present and then again as Add.
  void Plug(const std::shared_ptr<SimDevice>& device) {
    std::lock_guard<std::recursive_mutex> sinksGuard(sinks_lock);
    std::vector<plat::HotplugRawEvent> events;
    {
      std::lock_guard<std::mutex> guard(lock);
      if (Find(*device) != nullptr) return;
      Plugged entry;
      entry.device = device;
      plugged.push_back(entry);
      // The reference stays valid through the loop because nothing else is pushed onto plugged
      // while lock is held.
      Plugged& added = plugged.back();
      for (const SimInterface& intf : device->Interfaces()) {
        // Nodes are handed out in the order Interfaces() returns the interfaces.
        Node node{LowestFreeNode(), intf.number};
        added.nodes.push_back(node);
        plat::HotplugRawEvent event;
        event.action = plat::HotplugRawEvent::Action::Add;
        event.devnode = NodeName(node.number);
        event.has_identity = true;
        event.identity = {device->VendorId(), device->ProductId(), intf.number};
        events.push_back(std::move(event));
      }
      // Runs under lock, before any sink hears of the new nodes.
      device->MarkPlugged();
    }
    Tell(events);
  }

  void Unplug(const SimDevice& device) {
    // Sinks first: a sink being added sees the node either present or removed, never both.
    std::lock_guard<std::recursive_mutex> sinksGuard(sinks_lock);
    std::vector<plat::HotplugRawEvent> events;
    std::shared_ptr<SimDevice> keep;
    {
      std::lock_guard<std::mutex> guard(lock);
      auto it =
          std::find_if(plugged.begin(), plugged.end(), [&](const Plugged& p) { return p.device.get() == &device; });
      if (it == plugged.end()) return;
      keep = it->device;
      for (const Node& n : it->nodes) {
        plat::HotplugRawEvent event;
        event.action = plat::HotplugRawEvent::Action::Remove;
        event.devnode = NodeName(n.number);  // udev cannot say any more whose node it was
        events.push_back(std::move(event));
      }
      // Erasing frees the node numbers, so the next Plug can reuse them.
      plugged.erase(it);
    }
    // Runs outside lock after the entry is gone; keep holds ownership so the device outlives the
    // erase.
    keep->MarkUnplugged();
    Tell(events);
  }
};

// An open node.
class SimHidHandle final : public HidDevice {
 public:
  // The generation read at open is passed with every read and write; NoteOpened here and
  // NoteClosed in the destructor pair up over the handle's life, which is why copying is deleted.
  SimHidHandle(std::shared_ptr<SimHidBackend::Impl> bus, std::shared_ptr<SimDevice> device, int interfaceNumber)
      : m_bus(std::move(bus)),
        m_device(std::move(device)),
        m_interface(interfaceNumber),
        m_generation(m_device->Generation()) {
    m_device->NoteOpened(m_interface);
  }
  ~SimHidHandle() override { m_device->NoteClosed(m_interface); }
  SimHidHandle(const SimHidHandle&) = delete;
  SimHidHandle& operator=(const SimHidHandle&) = delete;

  int Write(const unsigned char* data, std::size_t length) override {
    switch (m_device->OnOutputReport(m_interface, m_generation, data, length)) {
      case SimDevice::WriteOutcome::Taken:
        return static_cast<int>(length);
      case SimDevice::WriteOutcome::DropOff:
        // The handle stays open after the device leaves the bus, and the write still reports the
        // whole length as written.
        m_bus->Unplug(*m_device);
        return static_cast<int>(length);
      case SimDevice::WriteOutcome::Reenumerate:
        // It leaves the bus and comes back with the identity it has now.
        m_bus->Unplug(*m_device);
        // Plug hands out the lowest free numbers again, which may be the ones just freed, and its
        // Add events follow the Remove events.
        m_bus->Plug(m_device);
        return static_cast<int>(length);
      case SimDevice::WriteOutcome::Refused:
        break;
    }
    // Among the listed outcomes only Refused reaches here.
    m_error = L"write failed";
    return -1;
  }

  int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) override {
    // A negative count sets the disconnected error; zero and positive counts pass through
    // unchanged.
    int n = m_device->ReadInput(m_interface, m_generation, data, length, milliseconds);
    if (n < 0) m_error = L"device disconnected";
    return n;
  }

  bool GetProductString(std::wstring& text) override {
    text = m_device->ProductString();
    return true;
  }

  int InputDescriptor() override {
    // Only the handle on the command interface exposes the device's input signal; every other
    // interface gives -1 and ignores resets.
    return m_interface == m_device->CommandInterfaceNumber() ? m_device->InputSignal() : -1;
  }
  void ResetInputSignal() override {
    if (m_interface == m_device->CommandInterfaceNumber()) m_device->ResetInputSignal();
  }

  std::wstring LastError() override { return m_error; }

 private:
  // Keeps Impl alive, so Unplug and Plug from Write still work after the backend itself is
  // destroyed.
  std::shared_ptr<SimHidBackend::Impl> m_bus;
  std::shared_ptr<SimDevice> m_device;
  int m_interface;
  std::uint64_t m_generation;
  std::wstring m_error;
};

SimHidBackend::SimHidBackend() : m_impl(std::make_shared<Impl>()) {}

SimHidBackend::~SimHidBackend() = default;

void SimHidBackend::Plug(const std::shared_ptr<SimDevice>& device) {
  m_impl->Plug(device);
}

void SimHidBackend::Unplug(const std::shared_ptr<SimDevice>& device) {
  m_impl->Unplug(*device);
}

// Copies the device list under lock and unplugs outside it, because Unplug takes sinks_lock and
// then lock itself, and lock is not recursive.
void SimHidBackend::UnplugAll() {
  std::vector<std::shared_ptr<SimDevice>> devices;
  {
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (const Impl::Plugged& p : m_impl->plugged) devices.push_back(p.device);
  }
  for (const auto& device : devices) m_impl->Unplug(*device);
}

// Returns "" both for an unplugged device and for an interface that got no node.
std::string SimHidBackend::NodePath(const SimDevice& device, int interfaceNumber) const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  const Impl::Plugged* p = m_impl->Find(device);
  if (p == nullptr) return "";
  for (const Impl::Node& n : p->nodes) {
    if (n.interface_number == interfaceNumber) return NodeName(n.number);
  }
  return "";
}

std::string SimHidBackend::CommandNodePath(const SimDevice& device) const {
  return NodePath(device, device.CommandInterfaceNumber());
}

std::string SimHidBackend::InterfacePath(const SimDevice& device, int interfaceNumber) const {
  std::string node = NodePath(device, interfaceNumber);
  if (node.empty()) return "";
  // Built from the same identity and node that the Add event for this node carries.
  return plat::BuildInterfacePath({device.VendorId(), device.ProductId(), interfaceNumber}, node);
}

// One entry per collection of each node's interface, so an interface with two collections lists
// its node twice with different usage page and usage.
std::vector<HidDeviceInfo> SimHidBackend::Enumerate() {
  struct Row {
    int node;
    HidDeviceInfo info;
  };
  std::vector<Row> rows;
  {
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (const Impl::Plugged& p : m_impl->plugged) {
      const std::vector<SimInterface> interfaces = p.device->Interfaces();
      for (const Impl::Node& n : p.nodes) {
        for (const SimInterface& intf : interfaces) {
          if (intf.number != n.interface_number) continue;
          for (const SimCollection& c : intf.collections) {
            HidDeviceInfo info;
            info.path = NodeName(n.number);
            info.vendor_id = p.device->VendorId();
            info.product_id = p.device->ProductId();
            info.release_number = p.device->ReleaseNumber();
            info.usage_page = c.usage_page;
            info.usage = c.usage;
            info.interface_number = intf.number;
            rows.push_back(Row{n.number, std::move(info)});
          }
        }
      }
    }
  }
  // Listed in node order, as udev lists the hidraw class.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.node < b.node; });
  // The stable sort above keeps each node's collections in their interface order.
  std::vector<HidDeviceInfo> list;
  list.reserve(rows.size());
  for (Row& row : rows) list.push_back(std::move(row.info));
  return list;
}

// An unknown path or one of an unplugged device gives NotFound; AccessDenied is checked only for a
// found device and before a handle exists; status may be null.
std::unique_ptr<HidDevice> SimHidBackend::OpenPath(const std::string& path, HidOpenStatus* status) {
  std::shared_ptr<SimDevice> device;
  int interfaceNumber = -1;
  {
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (const Impl::Plugged& p : m_impl->plugged) {
      for (const Impl::Node& n : p.nodes) {
        // Node numbers are unique, so at most one node matches.
        if (NodeName(n.number) == path) {
          device = p.device;
          interfaceNumber = n.interface_number;
        }
      }
    }
  }
  HidOpenStatus result = HidOpenStatus::Opened;
  std::unique_ptr<HidDevice> handle;
  if (!device) {
    result = HidOpenStatus::NotFound;
  } else if (device->AccessDenied()) {
    result = HidOpenStatus::PermissionDenied;
  } else {
    handle = std::make_unique<SimHidHandle>(m_impl, device, interfaceNumber);
  }
  if (status != nullptr) *status = result;
  return handle;
}

void SimHidBackend::AddHotplugSink(plat::HotplugRawSink* sink) {
  // The Present snapshot and the registration both happen under sinks_lock, so a Plug or Unplug on
  // another thread lands either before the snapshot or after the sink is listed.
  std::lock_guard<std::recursive_mutex> sinks(m_impl->sinks_lock);
  std::vector<plat::HotplugRawEvent> present;
  {
    std::lock_guard<std::mutex> guard(m_impl->lock);
    for (const Impl::Plugged& p : m_impl->plugged) {
      for (const Impl::Node& n : p.nodes) {
        plat::HotplugRawEvent event;
        event.action = plat::HotplugRawEvent::Action::Present;
        event.devnode = NodeName(n.number);
        event.has_identity = true;
        event.identity = {p.device->VendorId(), p.device->ProductId(), n.interface_number};
        present.push_back(std::move(event));
      }
    }
  }
  // Called directly rather than through Tell because the new sink is not in sinks yet.
  for (const plat::HotplugRawEvent& event : present) sink->OnRawEvent(event);
  m_impl->sinks.push_back(sink);
}

void SimHidBackend::RemoveHotplugSink(plat::HotplugRawSink* sink) {
  std::lock_guard<std::recursive_mutex> sinks(m_impl->sinks_lock);
  auto& list = m_impl->sinks;
  // Removes every copy of the pointer; a delivery running on another thread finishes first because
  // Tell holds sinks_lock.
  list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

}  // namespace sim
