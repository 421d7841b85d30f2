// orvekctl's commands: the arguments after the global options, applied to a ControlTarget with
// the rules the pages apply to a click, answered with text or JSON and an exit status.  The
// same code runs in orvekctl (standalone) and in the running program (a handed-over request).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/ControlTarget.h"
#include "platform/os/InstallLayout.h"

// The exit statuses of orvekctl, documented in its --help.
namespace ctl_exit {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;      // a file could not be read or written, the store failed
inline constexpr int kUsage = 2;       // unknown command, key or option; a value that is no value
inline constexpr int kNoDevice = 3;    // no supported device found (or no such model)
inline constexpr int kPermission = 4;  // devices found that this user may not open
inline constexpr int kNoAnswer = 5;    // the mouse did not answer (switched off, out of range)
inline constexpr int kOutOfRange = 6;  // a value outside what the mouse or the store offers
}  // namespace ctl_exit

struct CtlResult {
  int status = ctl_exit::kOk;
  std::string out;  // standard output
  std::string err;  // standard error, one message per line
};

class CtlCommands {
 public:
  // baseFolder: where relative file names are (orvekctl's working folder); empty: this
  // process's working folder.
  explicit CtlCommands(ControlTarget& target, std::string baseFolder = {})
      : m_target(target), m_base_folder(std::move(baseFolder)) {}

  // args[0] is the command.  json: answer reading commands with JSON.
  CtlResult Run(const std::vector<std::string>& args, bool json);

  // Where this copy of the program is and where udev reads rules, for the fix a permission
  // message names; unset: the running program's (InstallLayout::Current()).
  void SetInstallLayout(plat::InstallLayout layout) { m_layout = std::move(layout); }

  // The whole configuration of the profile, in the documented shape (README).
  nlohmann::ordered_json ShowJson();
  // The keys of get and set, in the order show lists them.
  static std::vector<std::string> Keys();
  static std::vector<std::string> Commands();
  // --help of a command; "" for an unknown one.
  static std::string CommandHelp(const std::string& command);

 private:
  CtlResult List(bool json);
  CtlResult Show(bool json);
  CtlResult Get(const std::vector<std::string>& args, bool json);
  CtlResult Set(const std::vector<std::string>& args);
  CtlResult Profile(const std::vector<std::string>& args, bool json);
  CtlResult Button(const std::vector<std::string>& args, bool json);
  CtlResult Macro(const std::vector<std::string>& args, bool json);
  CtlResult Text(const std::vector<std::string>& args, bool json);
  CtlResult ExportProfile(const std::vector<std::string>& args);
  CtlResult ImportProfile(const std::vector<std::string>& args);

  // The mouse must be there and answer; else the status and message that say why.
  bool RequireMouse(CtlResult& result);
  // A store must be open for the selected model with a profile.
  bool RequireStore(CtlResult& result);
  // The value of a key as get prints it (and set takes it back), as JSON.
  bool KeyValue(const std::string& key, nlohmann::ordered_json& value, CtlResult& result);
  nlohmann::ordered_json ButtonsJson();
  nlohmann::ordered_json LightingJson();

  std::wstring AbsolutePath(const std::string& path) const;
  // Why the node cannot be opened and what gives access, for the way the program is installed.
  std::string AccessMessage(const std::string& node) const;

  ControlTarget& m_target;
  std::string m_base_folder;
  std::optional<plat::InstallLayout> m_layout;
};
