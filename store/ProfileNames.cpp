/*
 * Rewrites a stored profile name for display: the rule table is searched for the given language
 * identifier, and the first of that rule's prefixes the name starts with is swapped for the rule's
 * own word. Identifiers without a rule, and names that match no prefix, come back unchanged.
 */
#include "store/ProfileNames.h"

#include <array>
#include <string_view>

namespace {

struct LanguageRule {
  int lcid;
  std::array<std::wstring_view, 4> prefixes;  // tested in order; empty entries end the list
  std::wstring_view word;                     // the language's own word, followed by a blank
};

constexpr std::wstring_view kEnglish = L"Profile";
constexpr std::wstring_view kSimplified = L"配置";
constexpr std::wstring_view kTraditional = L"配寘";
constexpr std::wstring_view kJapanese = L"ボタン";

constexpr std::array<LanguageRule, 5> kRules{{
    {2052, {kEnglish, kTraditional, kJapanese, {}}, kSimplified},
    {1033, {kSimplified, kTraditional, kJapanese, {}}, kEnglish},
    {1028, {kEnglish, kSimplified, kJapanese, {}}, kTraditional},
    {1041, {kEnglish, kSimplified, kTraditional, {}}, kJapanese},
    {1049, {kEnglish, kSimplified, kTraditional, kJapanese}, L"Профиль"},
}};

}  // namespace

std::wstring LocalizeProfileName(const std::wstring& stored, int lcid) {
  for (const LanguageRule& rule : kRules) {
    if (rule.lcid != lcid) continue;
    for (std::wstring_view prefix : rule.prefixes) {
      if (prefix.empty()) break;
      if (std::wstring_view(stored).starts_with(prefix)) {
        std::wstring shown(rule.word);
        shown += L' ';
        // Example under 2052: "Profile 3" matches kEnglish and becomes kSimplified, a blank, then
        // " 3", so two blanks stand before the 3.
        shown.append(stored, prefix.size());
        return shown;
      }
    }
    break;
  }
  return stored;
}
