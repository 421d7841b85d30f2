/*
 * Converts file bytes into the wide text XmlDocument works on, and converts that text back into
 * bytes. Decoding chooses the encoding from a byte-order mark, from the UTF-16 pattern of the
 * first four bytes, or from an XML declaration or HTML meta tag in the head. It then uses the
 * platform's UTF-8 and UTF-16 converters or iconv. Encoding reads the declaration inside the text
 * itself. kAliases maps a name to a code page, and kConverters maps that code page to an iconv
 * name. Problems are not failures: each step appends words to the caller's report, and
 * unconvertible input becomes U+FFFD, or "?" when writing.
 */
#include "exchange/XmlEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "exchange/XmlSyntax.h"
#include "platform/os/TextConvert.h"

namespace xml {
namespace {

constexpr int kUtf8 = 65001;
constexpr int kUtf16Le = 1200;
constexpr int kUtf16Be = 1201;
// Only this many leading bytes (when reading) or characters (when writing) are searched for a
// declaration.
constexpr std::size_t kHeadBytes = 1024;
// Stands in for input that does not decode. Counting it shows whether anything was lost.
constexpr wchar_t kReplacement = 0xFFFD;

// CodePageOfCharset matches the lower-case name exactly.
struct Alias {
  const char* name;
  int codePage;
};

// Character-set names as files and web pages write them, lower case, with the Windows code page
// each stands for.
// clang-format off
constexpr Alias kAliases[] = {
    {"utf-8", kUtf8}, {"utf8", kUtf8}, {"unicode-1-1-utf-8", kUtf8}, {"unicode-2-0-utf-8", kUtf8},
    {"x-unicode20utf8", kUtf8},
    {"utf-16", kUtf16Le}, {"utf-16le", kUtf16Le}, {"unicode", kUtf16Le}, {"ucs-2", kUtf16Le},
    {"iso-10646-ucs-2", kUtf16Le}, {"csunicode", kUtf16Le},
    {"utf-16be", kUtf16Be}, {"unicodefffe", kUtf16Be},
    {"us-ascii", 20127}, {"ascii", 20127}, {"us", 20127}, {"ansi_x3.4-1968", 20127}, {"ansi_x3.4-1986", 20127},
    {"iso646-us", 20127}, {"iso_646.irv:1991", 20127}, {"iso-ir-6", 20127}, {"cp367", 20127}, {"ibm367", 20127},
    {"csascii", 20127},
    {"iso-8859-1", 28591}, {"iso8859-1", 28591}, {"iso_8859-1", 28591}, {"iso_8859-1:1987", 28591}, {"latin1", 28591},
    {"l1", 28591}, {"iso-ir-100", 28591}, {"cp819", 28591}, {"ibm819", 28591}, {"csisolatin1", 28591},
    {"iso-8859-2", 28592}, {"iso_8859-2", 28592}, {"latin2", 28592}, {"l2", 28592}, {"iso-ir-101", 28592},
    {"csisolatin2", 28592},
    {"iso-8859-3", 28593}, {"latin3", 28593}, {"l3", 28593}, {"iso-ir-109", 28593}, {"csisolatin3", 28593},
    {"iso-8859-4", 28594}, {"latin4", 28594}, {"l4", 28594}, {"iso-ir-110", 28594}, {"csisolatin4", 28594},
    {"iso-8859-5", 28595}, {"cyrillic", 28595}, {"iso-ir-144", 28595}, {"csisolatincyrillic", 28595},
    {"iso-8859-6", 28596}, {"arabic", 28596}, {"iso-ir-127", 28596}, {"ecma-114", 28596}, {"asmo-708", 28596},
    {"csisolatinarabic", 28596},
    {"iso-8859-7", 28597}, {"greek", 28597}, {"greek8", 28597}, {"iso-ir-126", 28597}, {"ecma-118", 28597},
    {"elot_928", 28597}, {"csisolatingreek", 28597},
    {"iso-8859-8", 28598}, {"hebrew", 28598}, {"iso-ir-138", 28598}, {"visual", 28598}, {"csisolatinhebrew", 28598},
    {"iso-8859-8-i", 38598}, {"logical", 38598},
    {"iso-8859-9", 28599}, {"latin5", 28599}, {"l5", 28599}, {"iso-ir-148", 28599}, {"csisolatin5", 28599},
    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605}, {"latin-9", 28605}, {"latin9", 28605}, {"l9", 28605}, {"csisolatin9", 28605},
    {"windows-1250", 1250}, {"cp1250", 1250}, {"x-cp1250", 1250},
    {"windows-1251", 1251}, {"cp1251", 1251}, {"x-cp1251", 1251},
    {"windows-1252", 1252}, {"cp1252", 1252}, {"x-ansi", 1252},
    {"windows-1253", 1253}, {"cp1253", 1253},
    {"windows-1254", 1254}, {"cp1254", 1254},
    {"windows-1255", 1255}, {"cp1255", 1255},
    {"windows-1256", 1256}, {"cp1256", 1256},
    {"windows-1257", 1257}, {"cp1257", 1257},
    {"windows-1258", 1258}, {"cp1258", 1258},
    {"windows-874", 874}, {"dos-874", 874}, {"tis-620", 874}, {"iso-8859-11", 874}, {"cp874", 874},
    {"shift_jis", 932}, {"shift-jis", 932}, {"sjis", 932}, {"x-sjis", 932}, {"ms_kanji", 932}, {"csshiftjis", 932},
    {"cswindows31j", 932}, {"windows-31j", 932}, {"cp932", 932},
    {"gb2312", 936}, {"gbk", 936}, {"cp936", 936}, {"x-gbk", 936}, {"gb_2312-80", 936}, {"csgb2312", 936},
    {"chinese", 936}, {"iso-ir-58", 936}, {"csiso58gb231280", 936}, {"euc-cn", 936}, {"x-euc-cn", 936},
    {"windows-936", 936},
    {"gb18030", 54936},
    {"ks_c_5601-1987", 949}, {"ks_c_5601", 949}, {"ks_c_5601_1987", 949}, {"ksc_5601", 949}, {"ksc5601", 949},
    {"korean", 949}, {"csksc56011987", 949}, {"iso-ir-149", 949}, {"cp949", 949}, {"uhc", 949}, {"windows-949", 949},
    {"euc-kr", 51949}, {"cseuckr", 51949},
    {"johab", 1361},
    {"big5", 950}, {"csbig5", 950}, {"x-x-big5", 950}, {"cn-big5", 950}, {"cp950", 950},
    {"euc-jp", 51932}, {"x-euc-jp", 51932}, {"cseucpkdfmtjapanese", 51932},
    {"extended_unix_code_packed_format_for_japanese", 51932},
    {"iso-2022-jp", 50220}, {"csiso2022jp", 50220},
    {"iso-2022-kr", 50225}, {"csiso2022kr", 50225},
    {"hz-gb-2312", 52936},
    {"koi8-r", 20866}, {"koi", 20866}, {"koi8", 20866}, {"cskoi8r", 20866},
    {"koi8-u", 21866}, {"koi8-ru", 21866},
    {"macintosh", 10000}, {"mac", 10000}, {"x-mac-roman", 10000}, {"csmacintosh", 10000},
    {"x-mac-cyrillic", 10007},
    {"ibm437", 437}, {"cp437", 437}, {"437", 437}, {"cspc8codepage437", 437},
    {"ibm850", 850}, {"cp850", 850}, {"850", 850},
    {"ibm852", 852}, {"cp852", 852},
    {"ibm855", 855}, {"cp855", 855},
    {"ibm857", 857}, {"cp857", 857},
    {"ibm860", 860}, {"cp860", 860},
    {"ibm861", 861}, {"cp861", 861},
    {"ibm862", 862}, {"cp862", 862},
    {"ibm863", 863}, {"cp863", 863},
    {"ibm864", 864}, {"cp864", 864},
    {"ibm865", 865}, {"cp865", 865},
    {"ibm866", 866}, {"cp866", 866},
    {"ibm869", 869}, {"cp869", 869},
    {"ibm037", 37}, {"cp037", 37}, {"ebcdic-cp-us", 37},
    {"x-cp20001", 20001},
};
// clang-format on

struct CodePageName {
  int codePage;
  const char* iconvName;  // null: no converter on this system
};

// Gives the iconv name for each code page that kAliases can return, and two code pages may share a
// name. A null entry makes IconvNameOfCharset return empty, so decoding falls back to UTF-8 and
// reports "unknown_encoding".
constexpr CodePageName kConverters[] = {
    {kUtf8, "UTF-8"},        {kUtf16Le, "UTF-16LE"}, {kUtf16Be, "UTF-16BE"}, {20127, "ASCII"},
    {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},   {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},
    {38598, "ISO-8859-8"},   {28599, "ISO-8859-9"},  {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
    {1250, "CP1250"},        {1251, "CP1251"},       {1252, "CP1252"},       {1253, "CP1253"},
    {1254, "CP1254"},        {1255, "CP1255"},       {1256, "CP1256"},       {1257, "CP1257"},
    {1258, "CP1258"},        {874, "CP874"},         {932, "CP932"},         {936, "CP936"},
    {54936, "GB18030"},      {949, "CP949"},         {51949, "EUC-KR"},      {1361, "JOHAB"},
    {950, "CP950"},          {51932, "EUC-JP"},      {50220, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
    {52936, nullptr},        {20866, "KOI8-R"},      {21866, "KOI8-U"},      {10000, "MACINTOSH"},
    {10007, "MAC-CYRILLIC"}, {437, "CP437"},         {850, "CP850"},         {852, "CP852"},
    {855, "CP855"},          {857, "CP857"},         {860, "CP860"},         {861, "CP861"},
    {862, "CP862"},          {863, "CP863"},         {864, "CP864"},         {865, "CP865"},
    {866, "CP866"},          {869, "CP869"},         {37, "IBM037"},         {20001, nullptr},
};

// Words are separated by single spaces, with none before the first.
void Note(std::wstring& report, std::wstring_view word) {
  if (!report.empty()) report += L' ';
  report += word;
}

// Only A to Z are folded. Each wide character becomes exactly one char, so offsets in the result
// match those in the input.
std::string AsciiLower(std::wstring_view name) {
  std::string out;
  out.reserve(name.size());
  for (wchar_t c : name) out += static_cast<char>((c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c);
  return out;
}

// Names handed to iconv: letters, digits and a few punctuation marks, nothing that could select
// iconv options ("//TRANSLIT").
bool IsCharsetName(std::wstring_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' ||
           c == L'.' || c == L':';
  });
}

// Only tests whether the system's iconv knows the name, as a source for wide text; nothing is
// converted.
bool CanConvert(const std::string& name) {
  iconv_t cd = iconv_open("WCHAR_T", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::size_t CountReplacements(std::wstring_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), kReplacement));
}

// Whether the bytes end inside a multi-byte UTF-8 sequence.
bool EndsInsideUtf8Sequence(std::string_view bytes) {
  // The last three bytes at most are examined. Continuation bytes are passed over, and the first
  // lead byte found says how long its sequence must be. For example, a three-byte lead followed by
  // one continuation byte gives need 3 and back 2, so the text is cut. An ASCII last byte needs 1
  // and gives false.
  std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    auto b = static_cast<unsigned char>(bytes[n - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    std::size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    return need > back;
  }
  return false;
}

std::wstring DecodeUtf8(std::string_view bytes, std::wstring& report) {
  // Only replacement characters beyond those spelled out in the file count as loss.
  std::wstring text = plat::FromUtf8(bytes);
  // U+FFFD written in the file itself is not a loss.
  std::size_t written = 0;
  for (std::size_t p = bytes.find("\xEF\xBF\xBD"); p != std::string_view::npos; p = bytes.find("\xEF\xBF\xBD", p + 3))
    ++written;
  // The truncation check is separate, so a cut last character can produce both words.
  if (EndsInsideUtf8Sequence(bytes)) Note(report, L"truncation_error");
  if (CountReplacements(text) > written) Note(report, L"conversion_loss");
  return text;
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian, std::wstring& report) {
  // An odd byte count leaves one final byte that cannot form a code unit.
  if (bytes.size() % 2 != 0) Note(report, L"truncation_error");
  std::wstring text = plat::FromUtf16Bytes(bytes, bigEndian);
  std::size_t written = 0;
  // Counts U+FFFD units present in the file, read in the chosen byte order, mirroring DecodeUtf8.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    if ((bigEndian ? (a << 8 | b) : (b << 8 | a)) == 0xFFFD) ++written;
  }
  if (CountReplacements(text) > written) Note(report, L"conversion_loss");
  return text;
}

// iconv from a code page to the wide text; a byte that does not convert becomes U+FFFD.
std::wstring DecodeIconv(std::string_view bytes, const std::string& charset, std::wstring& report) {
  // A charset that iconv cannot open falls back to UTF-8 decoding and is reported as
  // "unknown_encoding".
  iconv_t cd = iconv_open("WCHAR_T", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    Note(report, L"unknown_encoding");
    return DecodeUtf8(bytes, report);
  }
  std::wstring text;
  text.reserve(bytes.size());
  // iconv takes a non-const input pointer, so the bytes are copied.
  std::string input(bytes);
  char* in = input.data();
  std::size_t inLeft = input.size();
  wchar_t buffer[2048];
  bool loss = false;
  // Each call converts as much as fits in the buffer and appends what it produced before the error
  // is checked.
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof buffer;
    std::size_t before = inLeft;
    std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    std::size_t produced = (sizeof buffer - outLeft) / sizeof(wchar_t);
    text.append(buffer, produced);
    // On success iconv has consumed all the input, so the loop condition ends the loop.
    if (result != static_cast<std::size_t>(-1)) continue;
    // A full buffer after some progress simply loops with a fresh buffer. E2BIG with no progress
    // falls through to the one-byte skip, so the loop cannot spin.
    if (errno == E2BIG && (produced > 0 || inLeft < before)) continue;
    if (errno == EINVAL) {  // an incomplete sequence at the end
      Note(report, L"truncation_error");
      text += kReplacement;
      // The incomplete bytes at the end become a single replacement character.
      break;
    }
    loss = true;  // EILSEQ, or no progress at all: skip one byte
    text += kReplacement;
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  if (loss) Note(report, L"conversion_loss");
  return text;
}

std::string EncodeIconv(std::wstring_view text, const std::string& charset, std::wstring& report) {
  iconv_t cd = iconv_open(charset.c_str(), "WCHAR_T");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    Note(report, L"unknown_encoding");
    return plat::ToUtf8(text);
  }
  std::string bytes;
  bytes.reserve(text.size());
  char buffer[4096];
  bool loss = false;
  // Calls iconv again whenever it stopped only for lack of space after writing something. It
  // returns false on a character that does not convert or when nothing fits. Called with null
  // pointers, it flushes the shift sequence.
  auto run = [&](char** in, std::size_t* inLeft) -> bool {  // false: a character did not convert
    while (true) {
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t result = iconv(cd, in, inLeft, &out, &outLeft);
      bytes.append(buffer, sizeof buffer - outLeft);
      if (result != static_cast<std::size_t>(-1)) return true;
      if (errno == E2BIG && outLeft < sizeof buffer) continue;
      return false;
    }
  };
  // iconv needs a writable pointer, so the text is copied. inLeft counts bytes, not characters.
  std::wstring input(text);
  char* in = reinterpret_cast<char*>(input.data());
  std::size_t inLeft = input.size() * sizeof(wchar_t);
  while (inLeft > 0) {
    // On success the loop ends. On failure one wide character is skipped and "?" is converted in
    // its place.
    if (run(&in, &inLeft)) break;
    loss = true;
    in += sizeof(wchar_t);  // skip the character and write "?" in its place
    // std::min keeps inLeft from wrapping when fewer bytes than one character remain.
    inLeft -= std::min(inLeft, sizeof(wchar_t));
    wchar_t question = L'?';
    char* q = reinterpret_cast<char*>(&question);
    std::size_t qLeft = sizeof question;
    // The result is ignored: if the target cannot encode "?", nothing is written for the skipped
    // character.
    run(&q, &qLeft);
  }
  run(nullptr, nullptr);  // back to the initial shift state
  iconv_close(cd);
  if (loss) Note(report, L"conversion_loss");
  return bytes;
}

// Uses the UTF-16 code units from plat::ToUtf16, each written as two bytes in the requested order,
// with no byte-order mark.
std::string ToUtf16Bytes(std::wstring_view text, bool bigEndian) {
  std::string bytes;
  std::u16string units = plat::ToUtf16(text);
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

// Checks for values above U+10FFFF and surrogate values. Writing to UTF-8 or UTF-16 reports either
// as "conversion_loss".
bool HasLostCharacters(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) {
    auto u = static_cast<std::uint32_t>(c);
    return u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF);
  });
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

// The text from "charset=" to the next ";", blank or quotation mark.
std::wstring CharsetOfContentType(std::wstring_view content) {
  // The search runs on a lower-case copy but the value is cut from the original, so its case is
  // kept. For "text/html; Charset=Shift_JIS" the result is "Shift_JIS".
  std::string lower = AsciiLower(content);
  std::size_t at = lower.find("charset=");
  if (at == std::string::npos) return {};
  std::size_t begin = at + 8, end = begin;
  while (end < content.size() && content[end] != L';' && !IsBlank(content[end]) && content[end] != L'"' &&
         content[end] != L'\'')
    ++end;
  return std::wstring(content.substr(begin, end - begin));
}

}  // namespace

// The match is exact after lower-casing. An unknown or empty name gives 0.
int CodePageOfCharset(std::wstring_view name) {
  std::string lower = AsciiLower(name);
  for (const Alias& alias : kAliases) {
    if (lower == alias.name) return alias.codePage;
  }
  return 0;
}

// A known alias gives its kConverters name, or empty when that name is null or the system lacks
// it. Any other name is handed to iconv as written, but only if it passes IsCharsetName and
// CanConvert. Empty means no converter.
std::string IconvNameOfCharset(std::wstring_view name) {
  if (int codePage = CodePageOfCharset(name)) {
    for (const CodePageName& c : kConverters) {
      if (c.codePage == codePage) return c.iconvName != nullptr && CanConvert(c.iconvName) ? c.iconvName : "";
    }
    return "";
  }
  if (!IsCharsetName(name)) return "";
  std::string ascii = plat::ToUtf8(name);
  return CanConvert(ascii) ? ascii : "";
}

std::wstring FindEncodingDeclaration(std::wstring_view head) {
  std::size_t i = 0;
  while (i < head.size() && (IsBlank(head[i]) || head[i] == 0xFEFF)) ++i;
  if (head.substr(i, 5) == L"<?xml" && i + 5 < head.size() && (IsBlank(head[i + 5]) || head[i + 5] == L'?')) {
    std::size_t end = head.find(L"?>", i + 5);
    std::wstring value;
    // Attributes are scanned up to "?>", or the end of the head, and the first "encoding" wins.
    // When a declaration is present the meta tags are not searched, even if it has no encoding.
    ScanAttributes(head, i + 5, end == std::wstring_view::npos ? head.size() : end, [&](const AttribSpan& a) {
      if (head.substr(a.nameStart, a.nameEnd - a.nameStart) != L"encoding") return false;
      value = head.substr(a.valueStart, a.valueEnd - a.valueStart);
      return true;
    });
    return value;
  }
  // HTML: <meta http-equiv="Content-Type" content="text/html; charset=...">.
  std::string lower = AsciiLower(head);
  // Every <meta tag is checked. Offsets found in lower are used on head, which works because both
  // have the same length. The callback returns false so all attributes are visited.
  for (std::size_t m = lower.find("<meta"); m != std::string::npos; m = lower.find("<meta", m + 5)) {
    std::size_t end = lower.find('>', m);
    if (end == std::string::npos) end = head.size();
    bool contentType = false;
    std::wstring charset;
    ScanAttributes(head, m + 5, end, [&](const AttribSpan& a) {
      std::wstring_view name = head.substr(a.nameStart, a.nameEnd - a.nameStart);
      std::wstring_view value = head.substr(a.valueStart, a.valueEnd - a.valueStart);
      if (EqualsIgnoringCase(name, L"http-equiv")) contentType = EqualsIgnoringCase(value, L"content-type");
      if (EqualsIgnoringCase(name, L"content")) charset = CharsetOfContentType(value);
      return false;
    });
    if (contentType && !charset.empty()) return charset;
  }
  return {};
}

std::wstring DecodeDocumentBytes(std::string_view bytes, std::wstring& report) {
  // Past the end this gives 0x100, a value no byte can have, so a short input matches none of the
  // patterns below.
  auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
  std::wstring text;
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    Note(report, L"encoding=UTF-8 bom");
    text = DecodeUtf8(bytes.substr(3), report);
  } else if (at(0) == 0xFF && at(1) == 0xFE) {
    Note(report, L"encoding=UTF-16LE bom");
    text = DecodeUtf16(bytes.substr(2), false, report);
  } else if (at(0) == 0xFE && at(1) == 0xFF) {
    Note(report, L"encoding=UTF-16BE bom endian_swap");
    text = DecodeUtf16(bytes.substr(2), true, report);
  } else if (at(0) != 0 && at(0) < 0x80 && at(1) == 0 && at(2) != 0 && at(2) < 0x80 && at(3) == 0) {
    // Two ASCII characters as UTF-16 little-endian: a file written without a byte-order mark.
    Note(report, L"encoding=UTF-16LE");
    text = DecodeUtf16(bytes, false, report);
  } else if (at(0) == 0 && at(1) != 0 && at(1) < 0x80 && at(2) == 0 && at(3) != 0 && at(3) < 0x80) {
    Note(report, L"encoding=UTF-16BE endian_swap");
    text = DecodeUtf16(bytes, true, report);
  } else {
    // The head is read as UTF-8 to find the declaration, which is plain ASCII in any 8-bit
    // encoding.
    std::wstring declared = FindEncodingDeclaration(plat::FromUtf8(bytes.substr(0, kHeadBytes)));
    int codePage = CodePageOfCharset(declared);
    // With no declaration, or one naming UTF-8, the bytes are decoded as UTF-8.
    if (declared.empty() || codePage == kUtf8) {
      Note(report, declared.empty() ? L"encoding=UTF-8 utf8_detection" : L"encoding=UTF-8");
      text = DecodeUtf8(bytes, report);
    } else if (codePage == kUtf16Le || codePage == kUtf16Be) {
      // The declaration was legible as 8-bit text, so the file is not UTF-16 whatever it says.
      Note(report, L"encoding=UTF-8 encoding_mismatch");
      text = DecodeUtf8(bytes, report);
    } else {
      std::string charset = IconvNameOfCharset(declared);
      // The declared name goes into the report only when it passes IsCharsetName; otherwise "?" is
      // reported.
      Note(report, L"encoding=" + (IsCharsetName(declared) ? declared : std::wstring(L"?")));
      if (charset.empty()) {
        Note(report, L"unknown_encoding");
        text = DecodeUtf8(bytes, report);
      } else {
        text = DecodeIconv(bytes, charset, report);
      }
    }
  }
  std::size_t before = text.size();
  // Every branch ends here. NUL characters are dropped from the decoded text and reported as
  // "nulls_removed".
  text.erase(std::remove(text.begin(), text.end(), L'\0'), text.end());
  if (text.size() != before) Note(report, L"nulls_removed");
  return text;
}

std::string EncodeDocumentText(std::wstring_view text, std::wstring& report) {
  // The encoding is taken from the text's own declaration, searched within the first kHeadBytes
  // characters.
  std::wstring declared = FindEncodingDeclaration(text.substr(0, kHeadBytes));
  int codePage = CodePageOfCharset(declared);
  // UTF-16 is written without a byte-order mark. Characters that cannot be encoded are only noted.
  if (codePage == kUtf16Le || codePage == kUtf16Be) {
    Note(report, codePage == kUtf16Le ? L"encoding=UTF-16LE" : L"encoding=UTF-16BE");
    if (HasLostCharacters(text)) Note(report, L"conversion_loss");
    return ToUtf16Bytes(text, codePage == kUtf16Be);
  }
  std::string charset;
  // UTF-8 is used when there is no declaration, when UTF-8 is declared, or when no converter
  // exists, which also reports "unknown_encoding". A text declaring ISO-8859-1 gets the iconv name
  // "ISO-8859-1" and is encoded through iconv.
  if (!declared.empty() && codePage != kUtf8) {
    charset = IconvNameOfCharset(declared);
    if (charset.empty()) Note(report, L"unknown_encoding");
  }
  if (charset.empty()) {
    Note(report, L"encoding=UTF-8");
    if (HasLostCharacters(text)) Note(report, L"conversion_loss");
    return plat::ToUtf8(text);
  }
  // The declared name is reported exactly as written in the text.
  Note(report, L"encoding=" + declared);
  return EncodeIconv(text, charset, report);
}

}  // namespace xml
