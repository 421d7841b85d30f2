// The user-interface language and the text lookup.  Every user-visible text is looked up by
// number in "<program folder>language/<CurrentLanguage>.lan", section "LAN".
#pragma once

#include <atomic>
#include <string>

namespace plat {

constexpr int kLangChinese = 2052;  // Simplified Chinese
constexpr int kLangEnglish = 1033;

// Windows language identifier of the user interface.  2052 and 1033 have shipped files; any
// other identifier names its own file, and without that file every text is empty.
extern std::atomic<int> CurrentLanguage;

// "<program folder>language/<CurrentLanguage>.lan", rebuilt on every call.
std::wstring LanguageFilePath();

// The text with that identifier, at most 259 characters; empty when the file, section or key
// is missing.  The section is always "LAN".
std::wstring GetLanText(const std::wstring& section, int id);
// GetLanText(L"LAN", id).
std::wstring LanText(int id);

// The language identifier of the user's locale (LC_ALL, LC_MESSAGES, LANG), as Windows would
// report it for the matching language; 1033 when the locale says nothing we know.
int GetUserDefaultUILanguage();
int LanguageIdFromLocale(const std::string& locale);

}  // namespace plat
