// Open and save dialogs for files: the desktop portal's FileChooser over the session bus (it
// shows the desktop's own dialog, also inside a sandbox), else the zenity program, else none.
// Tests give a scripted answer instead, so no dialog is ever shown under test.
#pragma once

#include <functional>
#include <string>

namespace plat {

struct FileChoice {
  bool save = false;
  std::wstring title;
  std::wstring filterLabel;    // "Macros (*.xml)"
  std::wstring pattern;        // "*.xml"
  std::wstring suggestedName;  // save dialogs: the name offered
};

// What the script returns is the answer (empty: cancelled).  Null gives the desktop's dialogs
// back.
using FileChooserScript = std::function<std::wstring(const FileChoice&)>;
void SetFileChooserScript(FileChooserScript script);
bool HasFileChooserScript();

// Shows the dialog and waits for it (call it off the UI thread, or from a loop that keeps the
// windows served).  The chosen path; empty when cancelled or no dialog could be shown (shown,
// when given, tells the two apart).
std::wstring ChooseFile(const FileChoice& choice, bool* shown = nullptr);

// The two desktop dialogs on their own (what ChooseFile tries in turn).  nullopt-like: false
// when that dialog could not be shown at all; path is empty when the user cancelled.
bool ChooseFileWithPortal(const FileChoice& choice, std::wstring& path);
bool ChooseFileWithZenity(const FileChoice& choice, std::wstring& path);

// "file:///home/a%20b/m.xml" → "/home/a b/m.xml"; empty for other schemes.
std::string PathOfFileUri(const std::string& uri);

}  // namespace plat
