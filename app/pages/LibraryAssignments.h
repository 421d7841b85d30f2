// The button assignments that point into the shared libraries (macros, texts): every profile's
// buttons that play a macro or type a text follow its renaming and removal, not only the buttons
// of the profile shown.
#pragma once

#include <string>

#include "keys/KeyFunctionType.h"

class SettingsStore;

namespace library_assignments {

// Every button of every profile assigned (type, value) gets name as its description.  The number
// of buttons changed.
int Rename(SettingsStore& store, KeyFunctionType type, int value, const std::wstring& name);
// Every button of every profile assigned (type, value) gets its default function back.  The
// number of buttons changed.
int Remove(SettingsStore& store, KeyFunctionType type, int value);

}  // namespace library_assignments
