/*
 * Publishes a tray icon as a StatusNotifierItem object on the user's D-Bus through sd-bus. Add
 * opens a bus connection, takes a per-process name, exports the item vtable, subscribes to watcher
 * owner changes and host registration, registers with the watcher and then starts a thread running
 * Run, which from then on is the only user of the bus. The tooltip, image and click handler are
 * shared with that thread under Impl::lock, while stop, hostAvailable and tooltipChanged are
 * atomics. SetTooltip wakes the thread through an eventfd so it emits change signals, and Shutdown
 * stops and joins the thread before releasing bus resources.
 */
#include "platform/os/TrayIcon.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/os/TextConvert.h"

namespace plat {
namespace {

// Object path and interface of the exported item, and the bus name, path and interface of the
// watcher that items register with.
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";

// The mouse messages a Windows tray icon reports to its window.
constexpr UINT kLeftButtonDown = 0x0201;
constexpr UINT kRightButtonUp = 0x0205;
constexpr UINT kMiddleButtonUp = 0x0208;

// Combined with the process id, this makes each Add's bus name differ from every earlier one in
// the process.
std::atomic<int> g_itemCounter{0};

}  // namespace

struct TrayIcon::Impl {
  sd_bus* bus = nullptr;
  sd_bus_slot* vtableSlot = nullptr;
  sd_bus_slot* ownerSlot = nullptr;
  sd_bus_slot* hostSlot = nullptr;
  // An eventfd that Notify increments so Run's poll returns at once.
  int wakeFd = -1;
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<bool> hostAvailable{false};
  std::atomic<bool> tooltipChanged{false};
  std::string busName;

  mutable std::mutex lock;  // guards the fields below, read by the bus thread
  std::string tooltip;
  TrayIconImage image;
  ClickHandler onClick;

  ~Impl() { Shutdown(); }

  // The handler is copied under the lock and called outside it, so it may call SetTooltip, which
  // takes the same lock.
  void Click(UINT message, int x, int y) {
    ClickHandler handler;
    {
      std::lock_guard<std::mutex> guard(lock);
      handler = onClick;
    }
    if (handler) handler(message, x, y);
  }

  // Runs on the thread that owns the bus (Add before the thread starts, then the bus thread).
  void RegisterWithWatcher() {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The error object is freed after each call because it is reused; the 500 ms call time-out set
    // in Add bounds each call when the watcher does not answer.
    int r = sd_bus_call_method(bus, kWatcherName, kWatcherPath, kWatcherInterface, "RegisterStatusNotifierItem",
                               &error, nullptr, "s", busName.c_str());
    sd_bus_error_free(&error);
    int registered = 0;
    if (r >= 0) {
      r = sd_bus_get_property_trivial(bus, kWatcherName, kWatcherPath, kWatcherInterface,
                                      "IsStatusNotifierHostRegistered", &error, 'b', &registered);
      sd_bus_error_free(&error);
    }
    // Any failed call leaves hostAvailable false.
    hostAvailable = r >= 0 && registered != 0;
  }

  void Notify() {
    std::uint64_t one = 1;
    // Several notifies before Run reads simply add up in the eventfd counter and are drained by
    // one read.
    [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
  }

  void Run() {
    while (!stop) {
      int r;
      // Drains every queued message; sd_bus_process returns 0 once nothing is left to do.
      while ((r = sd_bus_process(bus, nullptr)) > 0) {
      }
      // A negative result ends the thread; the item then stays unanswered until Remove or a new
      // Add.
      if (r < 0) break;  // the bus went away
      // exchange clears the flag before emitting, so a change made during emission raises it again
      // and is signalled on the next pass.
      if (tooltipChanged.exchange(false)) {
        sd_bus_emit_signal(bus, kItemPath, kItemInterface, "NewToolTip", "");
        sd_bus_emit_signal(bus, kItemPath, kItemInterface, "NewTitle", "");
      }
      std::uint64_t timeoutUs = 0;
      int timeoutMs = -1;
      if (sd_bus_get_timeout(bus, &timeoutUs) > 0 && timeoutUs != UINT64_MAX) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u + now.tv_nsec / 1000;
        // sd-bus gives an absolute monotonic deadline in microseconds; rounding up keeps poll from
        // waking early and spinning, so a deadline 1,500 us away gives (1500 + 999) / 1000 = 2 ms.
        timeoutMs = timeoutUs > nowUs ? static_cast<int>((timeoutUs - nowUs + 999) / 1000) : 0;
      }
      pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0}, {wakeFd, POLLIN, 0}};
      if (::poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN) != 0) {
        std::uint64_t value;
        // Reading resets the eventfd counter; without it the descriptor would stay readable and
        // poll would never block.
        [[maybe_unused]] ssize_t n = ::read(wakeFd, &value, sizeof value);
      }
    }
  }

  void Shutdown() {
    // The thread is stopped and joined first because it uses the bus and the slots released below.
    if (thread.joinable()) {
      stop = true;
      Notify();
      thread.join();
    }
    sd_bus_slot_unref(vtableSlot);
    sd_bus_slot_unref(ownerSlot);
    sd_bus_slot_unref(hostSlot);
    vtableSlot = ownerSlot = hostSlot = nullptr;
    if (bus != nullptr) {
      // busName is non-empty only after Add chose one; Add clears it on failure before calling
      // here.
      if (!busName.empty()) sd_bus_release_name(bus, busName.c_str());
      sd_bus_flush_close_unref(bus);
      bus = nullptr;
    }
    if (wakeFd >= 0) ::close(wakeFd);
    wakeFd = -1;
    hostAvailable = false;
  }

  // Property getters and methods of the item.
  static Impl* Self(void* userdata) { return static_cast<Impl*>(userdata); }

  // One getter serves several string properties and tells them apart by name; only Title reads
  // shared state.
  static int GetString(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata,
                       sd_bus_error*) {
    Impl* self = Self(userdata);
    if (std::strcmp(property, "Category") == 0) return sd_bus_message_append(reply, "s", "Hardware");
    if (std::strcmp(property, "Id") == 0) return sd_bus_message_append(reply, "s", "orvek-driver");
    if (std::strcmp(property, "Status") == 0) return sd_bus_message_append(reply, "s", "Active");
    if (std::strcmp(property, "Title") == 0) {
      std::lock_guard<std::mutex> guard(self->lock);
      return sd_bus_message_append(reply, "s", self->tooltip.c_str());
    }
    return sd_bus_message_append(reply, "s", "");  // IconName and the other names
  }

  static int AppendPixmaps(sd_bus_message* reply, const TrayIconImage& image) {
    int r = sd_bus_message_open_container(reply, 'a', "(iiay)");
    if (r < 0) return r;
    // An empty array is sent when the size is not positive or argb does not hold exactly width
    // times height pixels.
    if (image.width > 0 && image.height > 0 &&
        image.argb.size() == static_cast<std::size_t>(image.width) * image.height) {
      std::vector<std::uint8_t> bytes;
      bytes.reserve(image.argb.size() * 4);
      // A 16 by 16 image yields 1024 bytes, and pixel 0xFF102030 becomes FF 10 20 30.
      for (std::uint32_t p : image.argb) {  // network byte order: A R G B
        bytes.push_back(static_cast<std::uint8_t>(p >> 24));
        bytes.push_back(static_cast<std::uint8_t>(p >> 16));
        bytes.push_back(static_cast<std::uint8_t>(p >> 8));
        bytes.push_back(static_cast<std::uint8_t>(p));
      }
      if ((r = sd_bus_message_open_container(reply, 'r', "iiay")) < 0) return r;
      if ((r = sd_bus_message_append(reply, "ii", image.width, image.height)) < 0) return r;
      if ((r = sd_bus_message_append_array(reply, 'y', bytes.data(), bytes.size())) < 0) return r;
      if ((r = sd_bus_message_close_container(reply)) < 0) return r;
    }
    return sd_bus_message_close_container(reply);
  }

  static int GetPixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                       sd_bus_error*) {
    Impl* self = Self(userdata);
    std::lock_guard<std::mutex> guard(self->lock);
    return AppendPixmaps(reply, self->image);
  }

  static int GetToolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                        sd_bus_error*) {
    Impl* self = Self(userdata);
    std::lock_guard<std::mutex> guard(self->lock);
    // The tooltip struct holds an empty icon name, an empty pixmap array, the tooltip text as
    // title and an empty description.
    int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
    if (r < 0) return r;
    if ((r = sd_bus_message_append(reply, "s", "")) < 0) return r;
    if ((r = AppendPixmaps(reply, TrayIconImage{})) < 0) return r;
    if ((r = sd_bus_message_append(reply, "ss", self->tooltip.c_str(), "")) < 0) return r;
    return sd_bus_message_close_container(reply);
  }

  static int GetFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 0);
  }

  static int GetWindowId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                         sd_bus_error*) {
    return sd_bus_message_append(reply, "i", 0);
  }

  // Reads the x and y coordinates, runs the click handler on the bus thread with the given message
  // code, and then sends an empty reply.
  static int ClickMethod(sd_bus_message* message, void* userdata, UINT mouseMessage) {
    int x = 0, y = 0;
    int r = sd_bus_message_read(message, "ii", &x, &y);
    if (r < 0) return r;
    Self(userdata)->Click(mouseMessage, x, y);
    return sd_bus_reply_method_return(message, "");
  }
  static int Activate(sd_bus_message* m, void* u, sd_bus_error*) { return ClickMethod(m, u, kLeftButtonDown); }
  static int ContextMenu(sd_bus_message* m, void* u, sd_bus_error*) { return ClickMethod(m, u, kRightButtonUp); }
  static int Secondary(sd_bus_message* m, void* u, sd_bus_error*) { return ClickMethod(m, u, kMiddleButtonUp); }
  // Replies without reading its arguments; scrolling has no effect.
  static int Scroll(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

  // The watcher came, went or was replaced: register again with a new one.
  static int OnOwnerChanged(sd_bus_message* message, void* userdata, sd_bus_error*) {
    const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
    if (name == nullptr || std::strcmp(name, kWatcherName) != 0) return 0;
    Impl* self = Self(userdata);
    // An empty new owner means the watcher left the bus, so no host can show the item until a
    // watcher returns.
    if (newOwner != nullptr && newOwner[0] != 0) {
      self->RegisterWithWatcher();
    } else {
      self->hostAvailable = false;
    }
    return 0;
  }

  static int OnHostRegistered(sd_bus_message*, void* userdata, sd_bus_error*) {
    Self(userdata)->hostAvailable = true;
    return 0;
  }
};

namespace {

// Properties marked CONST are never announced as changed; Title and ToolTip changes are announced
// by Run through the NewTitle and NewToolTip signals.
const sd_bus_vtable kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", TrayIcon::Impl::GetString, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", TrayIcon::Impl::GetString, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", TrayIcon::Impl::GetString, 0, 0),
    SD_BUS_PROPERTY("Status", "s", TrayIcon::Impl::GetString, 0, 0),
    SD_BUS_PROPERTY("WindowId", "i", TrayIcon::Impl::GetWindowId, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", TrayIcon::Impl::GetString, 0, 0),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", TrayIcon::Impl::GetPixmap, 0, 0),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", TrayIcon::Impl::GetToolTip, 0, 0),
    SD_BUS_PROPERTY("ItemIsMenu", "b", TrayIcon::Impl::GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", TrayIcon::Impl::Activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", TrayIcon::Impl::ContextMenu, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", TrayIcon::Impl::Secondary, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", TrayIcon::Impl::Scroll, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

}  // namespace

TrayIcon::TrayIcon() : m_impl(std::make_unique<Impl>()) {}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Add(const std::wstring& tooltip, const TrayIconImage& image, ClickHandler onClick) {
  // Calling Add again first tears down the previous item, thread and bus.
  Remove();
  Impl& d = *m_impl;
  {
    // The fields are stored before the bus exists, so the first property read from a host already
    // sees them.
    std::lock_guard<std::mutex> guard(d.lock);
    d.tooltip = ToUtf8(tooltip);
    d.image = image;
    d.onClick = std::move(onClick);
  }
  if (sd_bus_open_user(&d.bus) < 0) {
    d.bus = nullptr;
    return false;
  }
  sd_bus_set_method_call_timeout(d.bus, 500000);  // a stuck watcher must not stall start-up
  d.busName = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(++g_itemCounter);
  d.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (d.wakeFd < 0 || sd_bus_request_name(d.bus, d.busName.c_str(), 0) < 0 ||
      sd_bus_add_object_vtable(d.bus, &d.vtableSlot, kItemPath, kItemInterface, kItemVtable, &d) < 0) {
    // Clearing the name first keeps Shutdown from releasing a name that may never have been
    // acquired.
    d.busName.clear();
    d.Shutdown();
    return false;
  }
  sd_bus_match_signal(d.bus, &d.ownerSlot, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "NameOwnerChanged", &Impl::OnOwnerChanged, &d);
  sd_bus_match_signal(d.bus, &d.hostSlot, nullptr, kWatcherPath, kWatcherInterface, "StatusNotifierHostRegistered",
                      &Impl::OnHostRegistered, &d);
  // This runs on the calling thread, before the bus thread exists, so the bus is never used from
  // two threads at once.
  d.RegisterWithWatcher();
  d.stop = false;
  // Capturing d by reference relies on Impl staying at one address, which the unique_ptr ownership
  // guarantees until destruction.
  d.thread = std::thread([&d] { d.Run(); });
  return true;
}

void TrayIcon::SetTooltip(const std::wstring& tooltip) {
  {
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->tooltip = ToUtf8(tooltip);
  }
  // Without a running thread only the stored text changes; a later Add overwrites it anyway.
  if (m_impl->thread.joinable()) {
    m_impl->tooltipChanged = true;
    m_impl->Notify();
  }
}

void TrayIcon::Remove() {
  m_impl->Shutdown();
  // The name is cleared only after Shutdown, which still needs it to release the name on the bus.
  m_impl->busName.clear();
}

bool TrayIcon::IsHostAvailable() const { return m_impl->hostAvailable; }

std::string TrayIcon::BusName() const { return m_impl->busName; }

}  // namespace plat
