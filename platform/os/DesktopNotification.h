// A short message in the desktop's notification bubble (org.freedesktop.Notifications on the
// session bus).  Without a session bus or a notification server nothing is shown and nothing
// is reported: the message is a courtesy, never needed to use the program.
#pragma once

#include <string>

namespace plat {

// Sends the message without waiting for the server's answer.  False when it could not be sent
// (no session bus); a missing notification server is not seen here.
bool ShowDesktopNotification(const std::wstring& summary, const std::wstring& body);

}  // namespace plat
