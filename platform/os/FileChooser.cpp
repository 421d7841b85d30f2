/*
 * Picks a file path through a chain: a scripted answer held under a mutex, then the desktop
 * portal's FileChooser over the session bus, then a zenity child process. The portal path predicts
 * the request object from a random token, matches its Response signal, calls OpenFile or SaveFile,
 * and pumps the bus until the answer arrives. The URI it returns is turned into a local path. The
 * zenity path spawns the program with its output piped, reads all of it and interprets the exit
 * code.
 */
#include "platform/os/FileChooser.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "platform/os/Shell.h"
#include "platform/os/TextConvert.h"

extern char** environ;

namespace plat {
namespace {

// ChooseFile copies the script under this lock and calls it outside, so a script may itself call
// SetFileChooserScript without deadlock.
std::mutex g_scriptLock;
FileChooserScript g_script;

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// ---------------------------------------------------------------------------------------------
// The portal

struct PortalWait {
  // First the predicted path, then replaced by the handle the call's reply names.
  std::string handle;  // the request object the answer comes from
  bool answered = false;
  bool chosen = false;
  std::string uri;
};

int OnResponse(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* wait = static_cast<PortalWait*>(userdata);
  const char* path = sd_bus_message_get_path(m);
  // Responses of other requests are ignored; an empty handle accepts any.
  if (path == nullptr || (!wait->handle.empty() && wait->handle != path)) return 0;
  uint32_t response = 2;
  if (sd_bus_message_read(m, "u", &response) < 0) return 0;
  wait->answered = true;
  // Only response 0 carries a choice; any other value still counts as answered, with no path.
  wait->chosen = response == 0;
  if (!wait->chosen) return 0;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return 0;
  // Walks the results dictionary, reading only "uris" and keeping its first entry; every other
  // value is skipped.
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read(m, "s", &key) < 0) break;
    if (key != nullptr && std::strcmp(key, "uris") == 0 && sd_bus_message_enter_container(m, 'v', "as") > 0) {
      char** uris = nullptr;
      if (sd_bus_message_read_strv(m, &uris) >= 0 && uris != nullptr) {
        if (uris[0] != nullptr) wait->uri = uris[0];
        // sd_bus_message_read_strv allocates the array and each string, so the caller frees both.
        for (char** u = uris; *u != nullptr; ++u) free(*u);
        free(uris);
      }
      sd_bus_message_exit_container(m);
    } else {
      sd_bus_message_skip(m, "v");
    }
    sd_bus_message_exit_container(m);
  }
  return 0;
}

// The request path the portal will use for our token: the sender name without its ':' and with
// '.' as '_'.
std::string RequestPath(sd_bus* bus, const std::string& token) {
  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus, &unique) < 0 || unique == nullptr) return std::string();
  // A unique name ":1.42" with token "t" gives "/org/freedesktop/portal/desktop/request/1_42/t".
  std::string sender = unique[0] == ':' ? unique + 1 : unique;
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

bool AppendOptions(sd_bus_message* m, const FileChoice& choice, const std::string& token) {
  const std::string label = ToUtf8(choice.filterLabel);
  const std::string pattern = ToUtf8(choice.pattern);
  if (sd_bus_message_open_container(m, 'a', "{sv}") < 0) return false;
  // handle_token is what makes the request path predictable before the call.
  if (sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str()) < 0) return false;
  if (sd_bus_message_append(m, "{sv}", "modal", "b", 1) < 0) return false;
  if (!pattern.empty()) {
    // filters: a(sa(us)), one filter with one glob pattern (kind 0)
    if (sd_bus_message_open_container(m, 'e', "sv") < 0 || sd_bus_message_append(m, "s", "filters") < 0 ||
        sd_bus_message_open_container(m, 'v', "a(sa(us))") < 0 ||
        sd_bus_message_open_container(m, 'a', "(sa(us))") < 0 ||
        sd_bus_message_append(m, "(sa(us))", label.c_str(), 1, 0u, pattern.c_str()) < 0 ||
        sd_bus_message_close_container(m) < 0 || sd_bus_message_close_container(m) < 0 ||
        sd_bus_message_close_container(m) < 0) {
      return false;
    }
  }
  // current_name is sent only for save dialogs with a suggested name.
  if (choice.save && !choice.suggestedName.empty()) {
    if (sd_bus_message_append(m, "{sv}", "current_name", "s", ToUtf8(choice.suggestedName).c_str()) < 0) return false;
  }
  return sd_bus_message_close_container(m) >= 0;
}

// ---------------------------------------------------------------------------------------------
// zenity

// Runs the program and collects its standard output; false when it could not be started.
bool RunForOutput(const std::string& program, const std::vector<std::string>& arguments, std::string& out,
                  int& status) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The child inherits our environment and standard input; argv points into program and arguments,
  // which outlive the call.
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (error != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

void SetFileChooserScript(FileChooserScript script) {
  std::lock_guard<std::mutex> hold(g_scriptLock);
  g_script = std::move(script);
}

bool HasFileChooserScript() {
  std::lock_guard<std::mutex> hold(g_scriptLock);
  return static_cast<bool>(g_script);
}

std::string PathOfFileUri(const std::string& uri) {
  const std::string scheme = "file://";
  // Any other scheme gives an empty path.
  if (uri.compare(0, scheme.size(), scheme) != 0) return std::string();
  std::string rest = uri.substr(scheme.size());
  // "file://host/path": only the local host's files are files of ours.
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return std::string();
  const std::string host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::string();
  rest.erase(0, slash);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      // "%20" becomes a space; a '%' without two hex digits after it is kept as it is.
      path.push_back(static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  return path;
}

bool ChooseFileWithPortal(const FileChoice& choice, std::wstring& path) {
  path.clear();
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  std::mt19937 random(std::random_device{}());
  // The random token keeps the request paths of separate calls apart.
  const std::string token = "orvek" + std::to_string(random() % 1000000000u);
  PortalWait wait;
  wait.handle = RequestPath(bus, token);
  sd_bus_slot* slot = nullptr;
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  bool shown = false;
  // The answer's signal is matched before the call, so it cannot slip by.
  if (!wait.handle.empty() &&
      sd_bus_match_signal(bus, &slot, kPortalName, nullptr, kRequestInterface, "Response", OnResponse, &wait) >= 0 &&
      sd_bus_message_new_method_call(bus, &call, kPortalName, kPortalPath, kChooserInterface,
                                     choice.save ? "SaveFile" : "OpenFile") >= 0 &&
      sd_bus_message_append(call, "ss", "", ToUtf8(choice.title).c_str()) >= 0 && AppendOptions(call, choice, token) &&
      sd_bus_call(bus, call, 0, &error, &reply) >= 0) {
    const char* handle = nullptr;
    if (sd_bus_message_read(reply, "o", &handle) >= 0 && handle != nullptr) wait.handle = handle;
    shown = true;
    // sd_bus_process returns more than 0 while it has work and 0 when idle, so the loop waits only
    // then; an error leaves answered false and the function returns false.
    while (!wait.answered) {
      const int r = sd_bus_process(bus, nullptr);
      if (r < 0) break;
      if (r > 0) continue;
      if (sd_bus_wait(bus, UINT64_MAX) < 0) break;
    }
    // A URI that is not a local file gives an empty path even though a file was chosen.
    if (wait.chosen) path = FromUtf8(PathOfFileUri(wait.uri));
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  sd_bus_slot_unref(slot);
  sd_bus_flush_close_unref(bus);
  // A cancel also returns true, with path empty.
  return shown && wait.answered;
}

bool ChooseFileWithZenity(const FileChoice& choice, std::wstring& path) {
  path.clear();
  const std::wstring zenity = FindProgramInPath(L"zenity");
  if (zenity.empty()) return false;
  std::vector<std::string> arguments = {"--file-selection", "--title=" + ToUtf8(choice.title)};
  if (choice.save) {
    arguments.emplace_back("--save");
    arguments.emplace_back("--confirm-overwrite");
    if (!choice.suggestedName.empty()) arguments.push_back("--filename=" + ToUtf8(choice.suggestedName));
  }
  if (!choice.pattern.empty()) {
    // zenity takes the filter as "label | pattern".
    arguments.push_back("--file-filter=" + ToUtf8(choice.filterLabel) + " | " + ToUtf8(choice.pattern));
  }
  std::string out;
  int status = 0;
  if (!RunForOutput(ToUtf8(zenity), arguments, out, status)) return false;
  // zenity ends with 1 on cancel and 5 on a timeout; other codes mean it could not show.
  if (!WIFEXITED(status)) return false;
  // Cancel (1) and timeout (5) count as shown with an empty path; any other code makes ChooseFile
  // report no dialog.
  if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 5;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  path = FromUtf8(out);
  return true;
}

std::wstring ChooseFile(const FileChoice& choice, bool* shown) {
  FileChooserScript script;
  {
    std::lock_guard<std::mutex> hold(g_scriptLock);
    script = g_script;
  }
  bool ignored = false;
  // Binding a reference lets the code below set the flag whether or not the caller asked for it.
  bool& dialogShown = shown != nullptr ? *shown : ignored;
  dialogShown = true;
  // A scripted answer counts as a shown dialog.
  if (script) return script(choice);
  std::wstring path;
  if (ChooseFileWithPortal(choice, path)) return path;
  if (ChooseFileWithZenity(choice, path)) return path;
  dialogShown = false;
  return std::wstring();
}

}  // namespace plat
