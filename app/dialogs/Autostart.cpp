// The autostart Desktop Entry of the program.
#include "app/dialogs/Autostart.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/os/AtomicFile.h"
#include "platform/os/Folders.h"
#include "platform/os/InstallLayout.h"
#include "platform/os/TextConvert.h"

namespace {

// Both results end with a separator, so the caller appends the file name directly.
std::wstring UserAutostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Relative values are invalid by the base-directory rules and are ignored.
  if (config != nullptr && config[0] == '/') return plat::WithTrailingSeparator(plat::FromUtf8(config)) + L"autostart/";
  return plat::WithTrailingSeparator(plat::GetHomeFolder()) + L".config/autostart/";
}

// Each character outside the plain set becomes one '-', including non-ASCII letters, so "Orvek
// Mouse 2" gives "Orvek-Mouse-2". Only an empty product name falls back to the default.
std::wstring FileNameFor(const std::wstring& product) {
  std::wstring name;
  for (wchar_t c : product) {
    const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
                       c == L'_' || c == L'.';
    name += plain ? c : L'-';
  }
  if (name.empty()) name = L"orvek-driver";
  return name;
}

// Key-file string values: newline, tab and backslash escaped.
std::string EscapeValue(const std::string& text) {
  // Carriage return is escaped as well. Every other byte, including UTF-8 sequences, is copied
  // unchanged.
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// '%' is doubled first so no field code is formed. The argument is quoted when empty, when it
// holds a reserved character, or when it holds '='. "/opt/a b" becomes "\"/opt/a b\"", and "x$y"
// becomes "x\$y" inside the quotes, which is written as "x\\$y" after the key-file escaping.
std::string DesktopExecArgument(const std::string& argument) {
  static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string arg;
  for (char c : argument) {
    if (c == '%') {
      arg += "%%";
    } else {
      arg += c;
    }
  }
  const bool quote =
      arg.empty() || arg.find_first_of(kReserved) != std::string::npos || arg.find('=') != std::string::npos;
  if (!quote) return EscapeValue(arg);
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return EscapeValue(quoted);
}

std::wstring RunningExecutable() {
  std::error_code error;
  // On failure the result is empty, LaunchedExecutable passes that on, and Enable then refuses to
  // write.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::wstring() : plat::FromUtf8(exe.string());
}

std::wstring LaunchedExecutable() {
  const std::wstring running = RunningExecutable();
  if (running.empty()) return running;
  return plat::FromUtf8(plat::InstallLayout::Current().Launcher(plat::ToUtf8(running)));
}

Autostart::Autostart(const std::wstring& productName, std::wstring autostartFolder) : m_name(productName) {
  const std::wstring folder =
      autostartFolder.empty() ? UserAutostartFolder() : plat::WithTrailingSeparator(std::move(autostartFolder));
  // The constructor only builds the path; nothing is read or written until one of the methods
  // runs.
  m_path = folder + FileNameFor(productName) + L".desktop";
}

// A missing or unreadable file counts as disabled. A readable file counts as enabled unless a line
// inside the [Desktop Entry] group equals exactly "Hidden=true" or
// "X-GNOME-Autostart-enabled=false", so "Hidden = true" does not disable it.
bool Autostart::IsEnabled() const {
  std::ifstream in(plat::ToUtf8(m_path));
  if (!in) return false;
  std::string line;
  bool inEntry = false;
  while (std::getline(in, line)) {
    // rfind with position 0 is a prefix test. Each group header switches the flag, so the
    // disabling keys in other groups are ignored.
    if (!line.empty() && line[0] == '[') inEntry = line.rfind("[Desktop Entry]", 0) == 0;
    if (inEntry && (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")) return false;
  }
  return true;
}

std::string Autostart::EntryText(const std::wstring& executable) const {
  std::ostringstream text;
  // The entry marks itself enabled, so IsEnabled agrees with the file Enable writes.
  text << "[Desktop Entry]\n"
       << "Type=Application\n"
       << "Name=" << EscapeValue(plat::ToUtf8(m_name)) << "\n"
       << "Exec=" << DesktopExecArgument(plat::ToUtf8(executable)) << " -autorun\n"
       << "Terminal=false\n"
       << "X-GNOME-Autostart-enabled=true\n";
  return text.str();
}

bool Autostart::Enable(const std::wstring& executable) const {
  if (executable.empty()) return false;
  const std::filesystem::path path(plat::ToUtf8(m_path));
  // The folder tree is created first, and a failure there stops before any file is written.
  if (!plat::CreateFolderTree(plat::FromUtf8(path.parent_path().string()))) return false;
  return plat::WriteFileAtomically(path.string(), EntryText(executable), 0644);
}

bool Autostart::Disable() const {
  std::error_code error;
  const std::filesystem::path path(plat::ToUtf8(m_path));
  // A failed removal is not reported directly; the result comes from symlink_status, which does
  // not follow links, so a dangling link still counts as present.
  std::filesystem::remove(path, error);
  return !std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
