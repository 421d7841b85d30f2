// How this copy of the program was laid out on the machine: a build tree (the program folder is
// the build folder) or an installed tree (<prefix>/lib/orvek-driver/ with <prefix>/bin links),
// and whether the device rule sits where udev reads rules.  The autostart entry and the
// permission messages name what applies to the copy that runs.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The name of the program's executable and of its installed folder under <prefix>/lib/.
inline constexpr const char* kProgramExecutableName = "orvek-driver";
// The device rule's file name, in the program folder's udev/ and in udev's rule folders.
inline constexpr const char* kDeviceRuleName = "70-orvek.rules";

// The folders udev reads rule files from, the administrator's first.
std::vector<std::string> UdevRuleFolders();

class InstallLayout {
 public:
  // programFolder: the folder of the executable (with or without a trailing "/"); ruleFolders:
  // where udev reads rules.
  InstallLayout(std::string programFolder, std::vector<std::string> ruleFolders);
  // The running program's folder and udev's own rule folders.
  static InstallLayout Current();

  // The program folder is <prefix>/lib/orvek-driver/ and <prefix>/bin/orvek-driver leads to
  // its executable.
  bool Installed() const;

  // What a desktop entry should start instead of `executable`: <prefix>/bin/orvek-driver when
  // the program is installed and that link leads to the same file; otherwise `executable`.
  std::string Launcher(const std::string& executable) const;

  // A rule file of that name is in one of udev's folders (a rule masked by a link to
  // /dev/null does not count).
  bool DeviceRuleActive() const;

  // The rule file that came with this copy: <program folder>/udev/ in a build tree,
  // <prefix>/lib/udev/rules.d/ when installed.
  std::string ShippedDeviceRule() const;

  // The shell commands that give the user at the seat access to the devices; empty when the
  // rule is already active, where unplugging and plugging the device in again is the whole fix.
  std::vector<std::string> DeviceAccessCommands() const;

 private:
  std::string m_folder;  // without a trailing "/"
  std::vector<std::string> m_ruleFolders;
};

}  // namespace plat
