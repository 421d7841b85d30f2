// Profile names shown in the user's language.  Names are stored as they were created or typed;
// on every read a name that starts with a known profile word of another language is shown with
// the profile word of the current language instead.
#pragma once

#include <string>

// The name as shown under the language identifier lcid (2052, 1033, 1028, 1041, 1049).  The
// first listed foreign word the name starts with is replaced; the rest of the name, its leading
// blank included, follows the language's word and a blank.  Any other name, and any name under
// another language, is returned unchanged.
std::wstring LocalizeProfileName(const std::wstring& stored, int lcid);
