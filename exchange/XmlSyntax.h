// Small pieces of XML syntax shared by the document class and the encoding detection: blanks,
// names and the attribute scanner of a start tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xml {

inline bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The first character of a tag name: a letter, '_', ':' or any character beyond ASCII.
inline bool IsNameStart(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' ||
         static_cast<std::uint32_t>(c) >= 0x80;
}

// Characters that end a tag name.
inline bool EndsName(wchar_t c) {
  return IsBlank(c) || c == L'/' || c == L'>' || c == L'<' || c == L'=' || c == L'"' || c == L'\'';
}

// One attribute of a start tag: offsets into the scanned text.  A value without quotation marks
// has quoted = false; an attribute without "=" has an empty value at nameEnd.
struct AttribSpan {
  std::size_t nameStart = 0;
  std::size_t nameEnd = 0;
  std::size_t valueStart = 0;
  std::size_t valueEnd = 0;
  bool quoted = false;
};

// Scans the attributes in text[from, limit) (limit: the offset of the tag's closing ">" or "/>")
// and calls visit(span) for each until visit returns true.  Returns whether it did.  Every offset
// stays inside [from, limit].
template <typename Visit>
bool ScanAttributes(std::wstring_view text, std::size_t from, std::size_t limit, Visit visit) {
  if (limit > text.size()) limit = text.size();
  std::size_t k = from;
  while (k < limit) {
    while (k < limit && (IsBlank(text[k]) || text[k] == L'/')) ++k;
    if (k >= limit) break;
    AttribSpan span;
    span.nameStart = k;
    while (k < limit && !IsBlank(text[k]) && text[k] != L'=' && text[k] != L'/' && text[k] != L'"' && text[k] != L'\'')
      ++k;
    span.nameEnd = k;
    if (span.nameEnd == span.nameStart) {  // a stray quotation mark or "="
      ++k;
      continue;
    }
    std::size_t afterName = k;
    while (k < limit && IsBlank(text[k])) ++k;
    if (k < limit && text[k] == L'=') {
      ++k;
      while (k < limit && IsBlank(text[k])) ++k;
      if (k < limit && (text[k] == L'"' || text[k] == L'\'')) {
        wchar_t quote = text[k];
        span.quoted = true;
        span.valueStart = ++k;
        while (k < limit && text[k] != quote) ++k;
        span.valueEnd = k;
        if (k < limit) ++k;
      } else {
        span.valueStart = k;
        while (k < limit && !IsBlank(text[k])) ++k;
        span.valueEnd = k;
      }
    } else {
      span.valueStart = span.valueEnd = afterName;
      k = afterName;
    }
    if (visit(span)) return true;
  }
  return false;
}

}  // namespace xml
