/*
 * Turns orvekctl's argument list into a CtlResult without printing anything. RunCtl parses the
 * options and answers --help before any device or lock is touched. If another process holds the
 * program's single-instance lock, the request is packed into a CtlRequest and handed to that
 * process; otherwise the command runs in this process. The standalone run holds a lock file for
 * its whole length, installs the simulated device set as the DeviceManager's backend when asked,
 * runs CtlCommands against a StandaloneTarget, and saves the simulated state last.
 */
#include "cli/CtlMain.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "cli/CtlOptions.h"
#include "cli/CtlRequest.h"
#include "cli/StandaloneTarget.h"
#include "platform/os/AppRegistry.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/ProductName.h"
#include "platform/os/SingleInstance.h"
#include "platform/os/TextConvert.h"
#include "sim/SimDeviceSet.h"

namespace {

// Messages built here go to err with the orvekctl: prefix and a closing newline; out stays empty.
CtlResult Message(int status, const std::string& text) {
  CtlResult r;
  r.status = status;
  r.err = "orvekctl: " + text + "\n";
  return r;
}

// The interface language of the program (profile names, function names), without changing it.
void UseProgramLanguage() {
  // A stored 0 counts as unset, so the user's default UI language is used instead.
  const int stored = plat::ReadAppRegInt(L"LCID");
  plat::CurrentLanguage = stored != 0 ? stored : plat::GetUserDefaultUILanguage();
}

// Standalone runs take turns: two at once would each write the settings file and the simulated
// mice's state from what they read, and one of the changes would be lost.
class StandaloneTurn {
 public:
  StandaloneTurn() {
    const std::string path = plat::ToUtf8(plat::WithTrailingSeparator(plat::GetRuntimeFolder())) + "orvekctl.lock";
    // The lock is a file in the runtime folder; flock's lock belongs to this descriptor, so
    // closing it in the destructor ends the turn.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;  // without the runtime folder there is nothing to share it with
    // Blocks until the other run closes its descriptor; a wait cut short by a signal is retried,
    // and any other failure goes on without the lock.
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~StandaloneTurn() {
    if (m_fd >= 0) ::close(m_fd);
  }
  StandaloneTurn(const StandaloneTurn&) = delete;
  StandaloneTurn& operator=(const StandaloneTurn&) = delete;

 private:
  int m_fd = -1;
};

CtlResult RunStandalone(const CtlOptions& options) {
  // Held until return, so the save of the simulated state below also happens inside the turn.
  const StandaloneTurn turn;
  DeviceManager& manager = DeviceManager::Instance();
  std::unique_ptr<sim::SimDeviceSet> simulated;
  if (options.simulate) {
    simulated = std::make_unique<sim::SimDeviceSet>(
        sim::SimDeviceSet::DefaultStateFolder(),
        options.simulateFactory ? sim::SimDeviceSet::Start::Factory : sim::SimDeviceSet::Start::Saved);
    // Installed before the target opens any device, and reset to null at the end while simulated
    // still exists, so the manager is left with no pointer to a freed bus.
    manager.SetBackend(&simulated->Bus());
  }
  CtlResult result;
  {
    // The store and the target live in this block, so both are destroyed before the simulated
    // state is saved.
    SettingsStore store;
    StandaloneTarget::Options targetOptions;
    targetOptions.model = options.model;
    targetOptions.profile = options.profile;
    StandaloneTarget target(manager, store, targetOptions);
    int status = 0;
    std::string message;
    if (!target.Open(status, message)) {
      result = Message(status, message);
    } else {
      result = CtlCommands(target).Run(options.command, options.json);
    }
  }
  if (simulated) {
    manager.SetBackend(nullptr);
    if (!simulated->Save()) {
      result.err += "orvekctl: the simulated devices' state could not be saved.\n";
      // A failed save only replaces a success: status 3 stays 3, while 0 becomes 1.
      if (result.status == ctl_exit::kOk) result.status = ctl_exit::kFailed;
    }
  }
  return result;
}

// The running program may need its time: a profile write waits for the mouse.
constexpr int kHandOffTimeoutMs = 60000;

// One owner of the mouse: the running program applies the request.
CtlResult HandOff(const plat::SingleInstance& instance, const CtlOptions& options) {
  if (options.simulateFactory) {
    return Message(ctl_exit::kUsage,
                   "orvek-driver is running: its simulated mice keep their state.  Quit it to start them from "
                   "their factory state.");
  }
  CtlRequest request;
  request.args = options.command;
  request.json = options.json;
  request.model = options.model;
  request.profile = options.profile;
  request.simulate = options.simulate;
  std::error_code ec;
  // On failure ec is set and the folder is sent empty instead of an exception being thrown.
  request.folder = std::filesystem::current_path(ec).string();
  const std::optional<std::string> text = instance.SendRequest(request.ToText(), kHandOffTimeoutMs);
  // A send that returns no text and text that does not parse as an answer both end as kNoAnswer.
  const std::optional<CtlResult> answer = text ? AnswerFromText(*text) : std::nullopt;
  if (!answer) {
    return Message(ctl_exit::kNoAnswer,
                   "orvek-driver is running but did not take the request (it may still be starting); try again.");
  }
  return *answer;
}

}  // namespace

CtlResult RunCtl(const std::vector<std::string>& arguments) {
  const CtlOptions options = ParseCtlOptions(arguments);
  if (!options.error.empty()) return Message(ctl_exit::kUsage, options.error + ".  Try orvekctl --help.");
  if (options.command.empty()) {
    if (options.help) {
      CtlResult r;
      r.out = CtlUsage();
      return r;
    }
    return Message(ctl_exit::kUsage, "a command is missing.  Try orvekctl --help.");
  }
  // COMMAND --help is answered here and never handed off; only command[0] is looked up, so the
  // --help that ParseCtlOptions appends to the command is ignored.
  if (options.help) return CtlCommands::CommandHelp(options.command[0]).empty()
                               ? Message(ctl_exit::kUsage, "unknown command " + options.command[0] + ".  Try orvekctl --help.")
                               : CtlResult{ctl_exit::kOk, CtlCommands::CommandHelp(options.command[0]), {}};
  const plat::SingleInstance instance(plat::GetProductName(), plat::GetRuntimeFolder());
  if (instance.IsHeldElsewhere()) return HandOff(instance, options);
  // The program's language is set only on the standalone path.
  UseProgramLanguage();
  return RunStandalone(options);
}
