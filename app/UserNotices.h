// The texts that tell the user what is broken and what to do about it: a settings file that
// cannot be opened or written, a device catalog that cannot be read, a mouse found without
// permission to use it.  In the interface language, with the paths and commands that apply.
#pragma once

#include <string>
#include <vector>

namespace plat {
class InstallLayout;
}

// The message for the model's settings file at path: unreadable (not opened) or read-only.
std::wstring SettingsFileNotice(const std::wstring& path, bool readOnly);

// What the home page says instead of "Waiting for a device…": the catalog could not be read, or
// mice were found that this user may not open, with the fix for the way this copy of the
// program was installed (the commands that install the device rule, or, with the rule in
// place, plugging the device in again).  Empty when the usual waiting text applies.
std::wstring HomePageNotice(bool catalogRead, const std::vector<std::string>& inaccessibleNodes,
                            const plat::InstallLayout& layout);
