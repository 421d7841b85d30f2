/*
 * Converts between wide strings, read as one code point per wchar_t, and UTF-8 or UTF-16,
 * replacing each invalid code point or malformed sequence with U+FFFD. The encoders share IsScalar
 * to reject surrogates and values past U+10FFFF. Both UTF-16 decoders go through DecodeUtf16,
 * which takes a unit accessor, so in-memory units and raw bytes in either order get the same
 * surrogate pairing. ParseDecimal is a separate clamping integer parser.
 */
#include "platform/os/TextConvert.h"

#include <climits>
#include <cstdint>

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// U+20AC takes the three-byte branch: 0x20AC >> 12 = 2 gives E2, the middle six bits 0x02 give 82,
// the low six bits 0x2C give AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (!IsScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (!IsScalar(c)) c = kReplacement;
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // U+1F600 minus 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low ten bits 0x200
    // give DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

template <typename Unit>
std::wstring DecodeUtf16(std::size_t count, Unit unitAt) {
  std::wstring out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = unitAt(i);
    // D83D followed by DE00 decodes to 0x10000 + (0x3D << 10) + 0x200 = U+1F600; a high surrogate
    // as the last unit or before a non-low unit falls through to U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      char32_t lo = unitAt(i + 1);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    out += static_cast<wchar_t>((u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
  }
  return out;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) AppendUtf8(out, static_cast<char32_t>(w));
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    // A continuation byte or a byte from F8 up matches none of these and leaves len 0, so it
    // becomes one U+FFFD.
    if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; min = 0x10000; }
    int got = 1;
    if (len != 0) {
      // Stops at the first byte that is not a continuation, so the next character is not
      // swallowed.
      while (got < len && i + got < n && (p[i + got] & 0xC0) == 0x80) {
        c = (c << 6) | (p[i + got] & 0x3F);
        ++got;
      }
    }
    // E2 82 41 stops with got 2, gives U+FFFD, and decodes 41 as 'A'; C0 80 is complete but 0 is
    // below min, so an overlong form also gives U+FFFD.
    if (len == 0 || got < len || c < min || !IsScalar(c)) {
      out += static_cast<wchar_t>(kReplacement);
      i += got;  // skip the lead byte and the continuation bytes that belonged to it
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += len;
  }
  return out;
}

std::u16string ToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t w : text) AppendUtf16(out, static_cast<char32_t>(w));
  return out;
}

std::wstring FromUtf16(std::u16string_view units) {
  return DecodeUtf16(units.size(), [&](std::size_t i) { return static_cast<char32_t>(units[i]); });
}

std::wstring FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Integer division drops an odd trailing byte; little-endian 41 00 gives unit 0x0041.
  return DecodeUtf16(bytes.size() / 2, [&](std::size_t i) {
    unsigned a = p[2 * i], b = p[2 * i + 1];
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  });
}

int ParseDecimal(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Stopping just past INT_MAX + 1 keeps the long long from overflowing and keeps "-2147483648"
    // exact: 2147483648 is not above the bound, and negated it equals INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace plat
