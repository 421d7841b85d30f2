/*
 * Turns a Windows-style wide printf format into one the C library's vswprintf understands, then
 * formats into a buffer that grows until the text fits. In the rewrite, %s and %c without a length
 * become wide %ls and %lc, %S and %C become narrow %s and %c, and I64 becomes ll; flags, width and
 * precision are copied unchanged.
 */
#include "platform/os/Format.h"

#include <cwchar>
#include <vector>

namespace plat {

std::wstring ToLibcWideFormat(const wchar_t* format) {
  std::wstring out;
  if (format == nullptr) return out;
  for (const wchar_t* p = format; *p != 0;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    out += *p++;
    // "%%" is copied whole so its second '%' does not start a conversion.
    if (*p == L'%') {
      out += *p++;
      continue;
    }
    while (*p != 0 && std::wcschr(L"-+ #0'", *p) != nullptr) out += *p++;
    while (*p == L'*' || (*p >= L'0' && *p <= L'9')) out += *p++;
    if (*p == L'.') {
      out += *p++;
      while (*p == L'*' || (*p >= L'0' && *p <= L'9')) out += *p++;
    }
    std::wstring length;
    // "%I64d" becomes "%lld".
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      length = L"ll";
      p += 3;
    } else {
      while (*p != 0 && std::wcschr(L"hlLqjzt", *p) != nullptr) length += *p++;
    }
    wchar_t conv = *p;
    // A format that ends inside a conversion stops with what was copied so far.
    if (conv == 0) break;
    ++p;
    // "%s" becomes "%ls", "%S" becomes "%s", and "%hs" stays "%hs".
    if (length.empty()) {
      if (conv == L's' || conv == L'c') {
        length = L"l";
      } else if (conv == L'S' || conv == L'C') {
        conv = conv == L'S' ? L's' : L'c';
      }
    }
    out += length;
    out += conv;
  }
  return out;
}

std::wstring VFormatW(const wchar_t* format, va_list args) {
  const std::wstring fmt = ToLibcWideFormat(format);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list copy;
    // Each attempt uses a fresh copy, because vswprintf consumes the list it is given.
    va_copy(copy, args);
    int n = std::vswprintf(buffer.data(), buffer.size(), fmt.c_str(), copy);
    va_end(copy);
    if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) return std::wstring(buffer.data(), n);
    // vswprintf gives -1 both for a short buffer and for an argument it cannot encode.
    if (buffer.size() >= (1u << 20)) return std::wstring();
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring FormatW(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = VFormatW(format, args);
  va_end(args);
  return out;
}

}  // namespace plat
