/*
 * Picks the language and reads translated texts: the current language id names a .lan file in the
 * program's language folder, a text is looked up there by numeric id within a section, and the
 * starting language comes from the POSIX locale variables.
 */
#include "platform/os/Language.h"

#include <cstdlib>
#include <cstring>

#include "platform/os/Folders.h"
#include "platform/os/ProfileString.h"

namespace plat {

// Atomic so that any thread may read or change the language; it starts at kLangChinese.
std::atomic<int> CurrentLanguage{kLangChinese};

std::wstring LanguageFilePath() {
  return GetAppFolder() + L"language/" + std::to_wstring(CurrentLanguage.load()) + L".lan";
}

std::wstring GetLanText(const std::wstring& section, int id) {
  // An id missing from the file yields the empty default, and the read is limited to 260
  // characters.
  return GetPrivateProfileString(section, std::to_wstring(id), L"", 260, LanguageFilePath());
}

std::wstring LanText(int id) { return GetLanText(L"LAN", id); }

int LanguageIdFromLocale(const std::string& locale) {
  struct Entry {
    const char* prefix;
    int id;
  };
  // Longer prefixes first: "zh_TW" before "zh".
  static const Entry kTable[] = {
      {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_MO", 5124}, {"zh_SG", 4100}, {"zh", 2052},
      {"en_GB", 2057}, {"en", 1033},    {"ja", 1041},    {"ko", 1042},    {"de", 1031},
      {"fr", 1036},    {"es", 3082},    {"it", 1040},    {"pt_BR", 1046}, {"pt", 2070},
      {"ru", 1049},    {"pl", 1045},    {"nl", 1043},    {"tr", 1055},    {"vi", 1066},
      {"th", 1054},    {"ar", 1025},    {"he", 1037},    {"uk", 1058},    {"cs", 1029},
      {"sv", 1053},    {"da", 1030},    {"fi", 1035},    {"nb", 1044},    {"hu", 1038},
      {"el", 1032},    {"id", 1057},
  };
  for (const Entry& e : kTable) {
    std::size_t n = std::strlen(e.prefix);
    // The prefix must end the locale or be followed by _, . or @, so en_US.UTF-8 matches en but a
    // locale eng does not; order matters because the first match wins.
    if (locale.compare(0, n, e.prefix) == 0 && (locale.size() == n || std::strchr("_.@", locale[n]) != nullptr)) {
      return e.id;
    }
  }
  // Unmatched locales such as C or POSIX fall back to English.
  return kLangEnglish;
}

int GetUserDefaultUILanguage() {
  // The variables are checked in POSIX precedence order; an unset or empty one is skipped, and the
  // first set one decides even when it matches no language.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != 0) return LanguageIdFromLocale(value);
  }
  return kLangEnglish;
}

}  // namespace plat
