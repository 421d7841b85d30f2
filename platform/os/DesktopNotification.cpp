// The desktop notification over the session bus.
#include "platform/os/DesktopNotification.h"

#include <systemd/sd-bus.h>

#include "platform/os/ProductName.h"
#include "platform/os/TextConvert.h"

namespace plat {

bool ShowDesktopNotification(const std::wstring& summary, const std::wstring& body) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  sd_bus_message* m = nullptr;
  bool sent = false;
  const std::string app = ToUtf8(GetProductName());
  const std::string title = ToUtf8(summary), text = ToUtf8(body);
  if (sd_bus_message_new_method_call(bus, &m, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", "Notify") >= 0 &&
      sd_bus_message_append(m, "susss", app.c_str(), 0u, "input-mouse", title.c_str(), text.c_str()) >= 0 &&
      sd_bus_message_append(m, "as", 0) >= 0 && sd_bus_message_append(m, "a{sv}", 0) >= 0 &&
      sd_bus_message_append(m, "i", -1) >= 0) {
    // No reply is awaited: a desktop without a server answers with an error nobody needs to see,
    // and a slow server never holds up the window.
    sd_bus_message_set_expect_reply(m, 0);
    sent = sd_bus_send(bus, m, nullptr) >= 0 && sd_bus_flush(bus) >= 0;
  }
  sd_bus_message_unref(m);
  sd_bus_flush_close_unref(bus);
  return sent;
}

}  // namespace plat
