// printf-style formatting of wide text with the Windows meaning of the conversions: in a wide
// format "%s" and "%c" take wide arguments (const wchar_t*, wchar_t), "%S" and "%C" narrow ones.
// The C library gives "%s" the narrow meaning, so the format is rewritten before use; formats
// written for the Windows functions (and the ones in language files) work unchanged.
#pragma once

#include <cstdarg>
#include <string>

namespace plat {

std::wstring FormatW(const wchar_t* format, ...);
std::wstring VFormatW(const wchar_t* format, va_list args);

// The rewritten format that the C library's vswprintf understands (exposed for tests).
std::wstring ToLibcWideFormat(const wchar_t* format);

}  // namespace plat
