// The texts of UserNotices.h.
#include "app/UserNotices.h"

#include "app/MainWindowIds.h"
#include "platform/os/Format.h"
#include "platform/os/InstallLayout.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"

// The read-only flag picks between the two texts, and the path fills the chosen text's format
// argument.
std::wstring SettingsFileNotice(const std::wstring& path, bool readOnly) {
  return plat::FormatW(plat::LanText(readOnly ? frame_text::kStoreReadOnly : frame_text::kStoreUnreadable).c_str(),
                       path.c_str());
}

// An unread catalog outranks everything else. With the catalog read and no inaccessible node, the
// result is empty. Nodes are joined with ", ", so the nodes "a" and "b" give "a, b".
std::wstring HomePageNotice(bool catalogRead, const std::vector<std::string>& inaccessibleNodes,
                            const plat::InstallLayout& layout) {
  if (!catalogRead) return plat::LanText(frame_text::kCatalogUnreadable);
  if (inaccessibleNodes.empty()) return {};
  std::wstring nodes;
  for (const std::string& node : inaccessibleNodes) {
    if (!nodes.empty()) nodes += L", ";
    nodes += plat::FromUtf8(node);
  }
  // The rule gives the user at the seat access (uaccess); udev applies it to a plugged device.
  const std::vector<std::string> commands = layout.DeviceAccessCommands();
  // Without install commands the user is told to plug the device in again; otherwise each command
  // follows on its own line.
  if (commands.empty()) return plat::FormatW(plat::LanText(frame_text::kDeviceNoAccessReplug).c_str(), nodes.c_str());
  std::wstring text = plat::FormatW(plat::LanText(frame_text::kDeviceNoAccess).c_str(), nodes.c_str());
  for (const std::string& command : commands) text += L"\n" + plat::FromUtf8(command);
  return text;
}
