// The program's folders.  Every folder string ends with the separator "/".
#pragma once

#include <string>

namespace plat {

// The folder of the running executable (from /proc/self/exe), or the folder set with
// SetAppFolder (tests and tools that run the program's code from elsewhere).
std::wstring GetAppFolder();
void SetAppFolder(const std::wstring& folder);  // empty restores the executable's folder

// $HOME; when it is unset, the account's home from the user database, else /tmp/orvek-<uid>/
// when that folder is ours and private; empty when there is no safe folder at all.
std::wstring GetHomeFolder();

// $XDG_DATA_HOME (default ~/.local/share) + "/<product name> Files/".
std::wstring GetLocalDataFolder();

// $XDG_CONFIG_HOME (default ~/.config) + "/<product name>/": the application's settings key.
std::wstring GetAppConfigFolder();

// $XDG_RUNTIME_DIR when it is set and usable, otherwise a private folder under /tmp.
std::wstring GetRuntimeFolder();

bool PathIsDirectory(const std::wstring& path);

// Makes sure the folder and all its missing parents exist (created 0700: they hold the user's
// settings); true when the folder exists afterwards.
bool CreateFolderTree(const std::wstring& path);

// Appends "/" unless the text already ends with it.
std::wstring WithTrailingSeparator(std::wstring folder);

}  // namespace plat
