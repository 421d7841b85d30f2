// Reading and writing the stored form of a profile's application links.
#include "store/ProfileLinks.h"

#include <algorithm>
#include <cwctype>

namespace {
// Separates the names in the stored text, so CleanName refuses any name that contains it.
constexpr wchar_t kSeparator = L';';
}  // namespace

// Equal length and equal character by character after towlower, so "Game.EXE" matches "game.exe";
// the folding follows the current C locale.
bool SameAppName(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
         });
}

// Trims leading and trailing whitespace; an all-blank name, or one with ';' or a control character
// inside, gives "", which Add, Has and Remove treat as no name.
std::wstring ProfileLinks::CleanName(const std::wstring& name) {
  const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
  const auto first = std::find_if_not(name.begin(), name.end(), blank);
  const auto last = std::find_if_not(name.rbegin(), name.rend(), blank).base();
  if (first >= last) return std::wstring();
  std::wstring clean(first, last);
  // A separator or a control character would split or hide the name when it is read back.
  if (std::any_of(clean.begin(), clean.end(), [](wchar_t c) { return c == kSeparator || c < 0x20 || c == 0x7F; })) {
    return std::wstring();
  }
  return clean;
}

// Splits on every separator and hands each piece to Add, so blank pieces, bad names and
// case-insensitive duplicates drop out: "a;;A; b" gives a and b.
ProfileLinks ProfileLinks::Parse(const std::wstring& stored) {
  ProfileLinks links;
  std::size_t start = 0;
  // The <= lets the piece after a trailing separator, and the single empty piece of an empty text,
  // be read; start passes the end only after the last piece.
  while (start <= stored.size()) {
    const std::size_t end = std::min(stored.find(kSeparator, start), stored.size());
    links.Add(stored.substr(start, end - start));
    start = end + 1;
  }
  return links;
}

// Joins with ';' and no trailing separator; every name was cleaned by Add, so Parse reads the same
// list back.
std::wstring ProfileLinks::Format() const {
  std::wstring text;
  for (const std::wstring& name : m_names) {
    if (!text.empty()) text += kSeparator;
    text += name;
  }
  return text;
}

bool ProfileLinks::Has(const std::wstring& name) const {
  const std::wstring clean = CleanName(name);
  return !clean.empty() &&
         std::any_of(m_names.begin(), m_names.end(), [&](const std::wstring& n) { return SameAppName(n, clean); });
}

// Keeps the first spelling added and refuses a later name that differs only in case.
bool ProfileLinks::Add(const std::wstring& name) {
  const std::wstring clean = CleanName(name);
  if (clean.empty() || Has(clean)) return false;
  m_names.push_back(clean);
  return true;
}

// Removes only the first match, since Add lets in no second one.
bool ProfileLinks::Remove(const std::wstring& name) {
  const std::wstring clean = CleanName(name);
  const auto found =
      std::find_if(m_names.begin(), m_names.end(), [&](const std::wstring& n) { return SameAppName(n, clean); });
  if (clean.empty() || found == m_names.end()) return false;
  m_names.erase(found);
  return true;
}
