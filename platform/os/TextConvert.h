// Conversions between the wide text the program keeps in memory and the byte encodings at its
// boundaries (UTF-8 for files, SQLite, paths and Pango; UTF-16 for files that carry it).
// Malformed input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view units);

// UTF-16 given as raw bytes in little- or big-endian order; an odd trailing byte is dropped.
std::wstring FromUtf16Bytes(std::string_view bytes, bool bigEndian);

// _wtoi: optional blanks, optional sign, decimal digits up to the first other character.
// No digits gives 0; values beyond the int range are clamped.
int ParseDecimal(std::wstring_view text);

}  // namespace plat
