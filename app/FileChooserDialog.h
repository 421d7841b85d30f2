// The desktop's file dialog over one of the program's windows: the dialog runs on a thread of its
// own while this thread's message loop keeps the program's windows served and painted; the owner
// takes no input until the dialog is answered.  With a scripted answer (tests) nothing is shown.
#pragma once

#include <string>

#include "platform/os/FileChooser.h"
#include "platform/window/Messages.h"

// The chosen path; empty when cancelled or no dialog could be shown (shown, when given, tells
// the two apart).
std::wstring RunFileChooser(plat::HWND owner, const plat::FileChoice& choice, bool* shown = nullptr);

// The choices of the program's dialogs: profile files and macro files, open or save.
plat::FileChoice ProfileFileChoice(bool save);
plat::FileChoice MacroFileChoice(bool save);
// The program a button starts.
plat::FileChoice ProgramFileChoice();
