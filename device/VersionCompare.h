// Firmware and software versions as the devices, the catalog and the update server give them:
// decimal parts separated by dots ("1.0.12").
#pragma once

#include <string>

// Results of CompareVersions.  A result above 0 means that b is newer than a.
inline constexpr int kVersionOlder = -1;         // a is newer than b
inline constexpr int kVersionEqual = 0;
inline constexpr int kVersionNewer = 1;          // b is newer than a
inline constexpr int kVersionPartsDiffer = 2;    // different numbers of parts: counts as newer
inline constexpr int kVersionUnknown = -2;       // a or b is no version: nothing can be said

// Whether text is a version: one or more parts of decimal digits separated by single dots.
bool IsVersionText(const std::wstring& text);

// Compares part by part by numeric value (1.0.9 is older than 1.0.10; leading zeros do not count
// and no part overflows).  A text that is not a version (empty, letters, blanks, "1..2") gives
// kVersionUnknown, never "newer".
int CompareVersions(const std::wstring& a, const std::wstring& b);
