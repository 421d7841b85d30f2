/*
 * Checks and orders dotted decimal version texts. IsVersionText splits on every dot and rejects
 * any empty or non-digit part, so "", ".1", "1." and "1..2" all fail. CompareVersions runs that
 * check on both texts first, then compares the parts pairwise by value through CompareDigits, and
 * the first part that differs decides.
 */
#include "device/VersionCompare.h"

#include <vector>

namespace {

// Empty pieces are kept: "1..2" gives "1", "", "2", which is what lets IsVersionText reject
// doubled dots.
std::vector<std::wstring> SplitParts(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::wstring::size_type start = 0;
  for (;;) {
    const std::wstring::size_type dot = text.find(L'.', start);
    parts.push_back(text.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start));
    if (dot == std::wstring::npos) return parts;
    start = dot + 1;
  }
}

// Compares two runs of decimal digits by value without converting them, so no length of part
// overflows: fewer significant digits is smaller, equal lengths compare digit by digit.
int CompareDigits(std::wstring a, std::wstring b) {
  auto strip = [](std::wstring& s) {
    const auto first = s.find_first_not_of(L'0');
    s = first == std::wstring::npos ? std::wstring() : s.substr(first);
  };
  strip(a);
  strip(b);
  // Example: "010" against "9" strips to "10" and "9", and the longer one is larger, so 1. Parts
  // that are all zeros strip to empty and compare equal.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

}  // namespace

bool IsVersionText(const std::wstring& text) {
  if (text.empty()) return false;
  for (const std::wstring& part : SplitParts(text)) {
    if (part.empty()) return false;
    for (const wchar_t c : part) {
      if (c < L'0' || c > L'9') return false;
    }
  }
  return true;
}

int CompareVersions(const std::wstring& a, const std::wstring& b) {
  if (!IsVersionText(a) || !IsVersionText(b)) return kVersionUnknown;
  const std::vector<std::wstring> left = SplitParts(a);
  const std::vector<std::wstring> right = SplitParts(b);
  // "1.0" against "1.0.0" returns here without comparing any values.
  if (left.size() != right.size()) return kVersionPartsDiffer;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const int order = CompareDigits(left[i], right[i]);
    // A larger part in a means a is the newer one, which the header's names report as
    // kVersionOlder.
    if (order > 0) return kVersionOlder;
    if (order < 0) return kVersionNewer;
  }
  return kVersionEqual;
}
