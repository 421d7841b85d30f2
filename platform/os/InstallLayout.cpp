// The program's install layout and the device rule's place (see InstallLayout.h).
#include "platform/os/InstallLayout.h"

#include <filesystem>
#include <system_error>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// The same file, links followed; false when either cannot be resolved.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

// Single quotes for a shell: a path with spaces or quotes stays one word.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

std::vector<std::string> UdevRuleFolders() {
  // udev's own search path; /lib/ is the same folder as /usr/lib/ on merged systems.
  return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
          "/lib/udev/rules.d"};
}

InstallLayout::InstallLayout(std::string programFolder, std::vector<std::string> ruleFolders)
    : m_folder(std::move(programFolder)), m_ruleFolders(std::move(ruleFolders)) {
  while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

InstallLayout InstallLayout::Current() {
  return InstallLayout(ToUtf8(GetAppFolder()), UdevRuleFolders());
}

bool InstallLayout::Installed() const {
  const fs::path folder(m_folder);
  if (folder.filename() != kProgramExecutableName || folder.parent_path().filename() != "lib") return false;
  const fs::path prefix = folder.parent_path().parent_path();
  return SameFile(prefix / "bin" / kProgramExecutableName, folder / kProgramExecutableName);
}

std::string InstallLayout::Launcher(const std::string& executable) const {
  if (!Installed()) return executable;
  const fs::path link = fs::path(m_folder).parent_path().parent_path() / "bin" / kProgramExecutableName;
  return SameFile(link, executable) ? link.lexically_normal().string() : executable;
}

bool InstallLayout::DeviceRuleActive() const {
  for (const std::string& folder : m_ruleFolders) {
    std::error_code ec;
    // is_regular_file follows links: a rule masked by a link to /dev/null is no rule.
    if (fs::is_regular_file(fs::path(folder) / kDeviceRuleName, ec)) return true;
  }
  return false;
}

std::string InstallLayout::ShippedDeviceRule() const {
  const fs::path folder(m_folder);
  if (Installed()) return (folder.parent_path() / "udev" / "rules.d" / kDeviceRuleName).string();
  return (folder / "udev" / kDeviceRuleName).string();
}

std::vector<std::string> InstallLayout::DeviceAccessCommands() const {
  if (DeviceRuleActive()) return {};
  return {"sudo install -m 0644 " + ShellQuoted(ShippedDeviceRule()) + " /etc/udev/rules.d/" + kDeviceRuleName,
          "sudo udevadm control --reload-rules", "sudo udevadm trigger --subsystem-match=hidraw"};
}

}  // namespace plat
