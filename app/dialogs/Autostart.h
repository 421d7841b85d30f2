// Starting the program when the user logs in: a Desktop Entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, default ~/.config/autostart) whose Exec line runs the program with
// -autorun.  The desktop session reads that folder at log-in.
#pragma once

#include <string>

class Autostart {
 public:
  // The entry "<autostart folder>/<file name>.desktop"; the file name is the product name with
  // every character that is not a letter, a digit, '-', '_' or '.' replaced by '-'.
  // autostartFolder empty: the user's own ($XDG_CONFIG_HOME/autostart).
  explicit Autostart(const std::wstring& productName, std::wstring autostartFolder = L"");

  std::wstring EntryPath() const { return m_path; }

  // Whether the entry exists and is not marked Hidden=true.
  bool IsEnabled() const;
  // Writes the entry (atomically) that starts `executable` with -autorun; false when the folder
  // or the file cannot be written.
  bool Enable(const std::wstring& executable) const;
  // Removes the entry; true when it is gone afterwards (also when it never existed).
  bool Disable() const;

  // The whole text of the entry for executable.
  std::string EntryText(const std::wstring& executable) const;

 private:
  std::wstring m_name;
  std::wstring m_path;
};

// One argument of an Exec line by the Desktop Entry rules: quoted when it holds a reserved
// character, '"', '`', '$' and '\\' escaped inside the quotes, '%' doubled; then the string-value
// escaping of the key file (a backslash written twice).
std::string DesktopExecArgument(const std::string& argument);

// The running executable: /proc/self/exe resolved.
std::wstring RunningExecutable();
// What the entry starts: the installed program's link on the search path (<prefix>/bin/), which
// stays valid across upgrades, when this copy is installed; else the running executable.
std::wstring LaunchedExecutable();
