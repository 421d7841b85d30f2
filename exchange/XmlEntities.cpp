/*
 * Converts between plain text and its XML form. Escape writes "<", "&" and ">" (and, for attribute
 * values, both quotation marks) as entity references, and DecodeReferences turns references back
 * into characters. A reference starting with "#" is decoded by NumericReference; any other is
 * decoded by NamedEntity, which binary-searches one table built on first use from the two entity
 * lists. A result of 0 means "nothing decoded", and the reference is then copied through as
 * written.
 */
#include "exchange/XmlEntities.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace xml {
namespace {

// One named entity of kOthers: its name as written between "&" and ";", and the code point it
// stands for.
struct Entity {
  const wchar_t* name;
  char32_t code;
};

// The HTML 4 Latin-1 entities name U+00A0 ... U+00FF in order.
constexpr const wchar_t* kLatin1[96] = {
    L"nbsp",   L"iexcl",  L"cent",   L"pound",  L"curren", L"yen",    L"brvbar", L"sect",   L"uml",    L"copy",
    L"ordf",   L"laquo",  L"not",    L"shy",    L"reg",    L"macr",   L"deg",    L"plusmn", L"sup2",   L"sup3",
    L"acute",  L"micro",  L"para",   L"middot", L"cedil",  L"sup1",   L"ordm",   L"raquo",  L"frac14", L"frac12",
    L"frac34", L"iquest", L"Agrave", L"Aacute", L"Acirc",  L"Atilde", L"Auml",   L"Aring",  L"AElig",  L"Ccedil",
    L"Egrave", L"Eacute", L"Ecirc",  L"Euml",   L"Igrave", L"Iacute", L"Icirc",  L"Iuml",   L"ETH",    L"Ntilde",
    L"Ograve", L"Oacute", L"Ocirc",  L"Otilde", L"Ouml",   L"times",  L"Oslash", L"Ugrave", L"Uacute", L"Ucirc",
    L"Uuml",   L"Yacute", L"THORN",  L"szlig",  L"agrave", L"aacute", L"acirc",  L"atilde", L"auml",   L"aring",
    L"aelig",  L"ccedil", L"egrave", L"eacute", L"ecirc",  L"euml",   L"igrave", L"iacute", L"icirc",  L"iuml",
    L"eth",    L"ntilde", L"ograve", L"oacute", L"ocirc",  L"otilde", L"ouml",   L"divide", L"oslash", L"ugrave",
    L"uacute", L"ucirc",  L"uuml",   L"yacute", L"thorn",  L"yuml",
};

// The predefined XML entities, the HTML 4 special characters and the HTML 4 symbols.
constexpr Entity kOthers[] = {
    {L"quot", 34},      {L"amp", 38},      {L"apos", 39},     {L"lt", 60},       {L"gt", 62},       {L"OElig", 338},
    {L"oelig", 339},    {L"Scaron", 352},  {L"scaron", 353},  {L"Yuml", 376},    {L"circ", 710},    {L"tilde", 732},
    {L"ensp", 8194},    {L"emsp", 8195},   {L"thinsp", 8201}, {L"zwnj", 8204},   {L"zwj", 8205},    {L"lrm", 8206},
    {L"rlm", 8207},     {L"ndash", 8211},  {L"mdash", 8212},  {L"lsquo", 8216},  {L"rsquo", 8217},  {L"sbquo", 8218},
    {L"ldquo", 8220},   {L"rdquo", 8221},  {L"bdquo", 8222},  {L"dagger", 8224}, {L"Dagger", 8225}, {L"permil", 8240},
    {L"lsaquo", 8249},  {L"rsaquo", 8250}, {L"euro", 8364},   {L"fnof", 402},    {L"Alpha", 913},   {L"Beta", 914},
    {L"Gamma", 915},    {L"Delta", 916},   {L"Epsilon", 917}, {L"Zeta", 918},    {L"Eta", 919},     {L"Theta", 920},
    {L"Iota", 921},     {L"Kappa", 922},   {L"Lambda", 923},  {L"Mu", 924},      {L"Nu", 925},      {L"Xi", 926},
    {L"Omicron", 927},  {L"Pi", 928},      {L"Rho", 929},     {L"Sigma", 931},   {L"Tau", 932},     {L"Upsilon", 933},
    {L"Phi", 934},      {L"Chi", 935},     {L"Psi", 936},     {L"Omega", 937},   {L"alpha", 945},   {L"beta", 946},
    {L"gamma", 947},    {L"delta", 948},   {L"epsilon", 949}, {L"zeta", 950},    {L"eta", 951},     {L"theta", 952},
    {L"iota", 953},     {L"kappa", 954},   {L"lambda", 955},  {L"mu", 956},      {L"nu", 957},      {L"xi", 958},
    {L"omicron", 959},  {L"pi", 960},      {L"rho", 961},     {L"sigmaf", 962},  {L"sigma", 963},   {L"tau", 964},
    {L"upsilon", 965},  {L"phi", 966},     {L"chi", 967},     {L"psi", 968},     {L"omega", 969},   {L"thetasym", 977},
    {L"upsih", 978},    {L"piv", 982},     {L"bull", 8226},   {L"hellip", 8230}, {L"prime", 8242},  {L"Prime", 8243},
    {L"oline", 8254},   {L"frasl", 8260},  {L"weierp", 8472}, {L"image", 8465},  {L"real", 8476},   {L"trade", 8482},
    {L"alefsym", 8501}, {L"larr", 8592},   {L"uarr", 8593},   {L"rarr", 8594},   {L"darr", 8595},   {L"harr", 8596},
    {L"crarr", 8629},   {L"lArr", 8656},   {L"uArr", 8657},   {L"rArr", 8658},   {L"dArr", 8659},   {L"hArr", 8660},
    {L"forall", 8704},  {L"part", 8706},   {L"exist", 8707},  {L"empty", 8709},  {L"nabla", 8711},  {L"isin", 8712},
    {L"notin", 8713},   {L"ni", 8715},     {L"prod", 8719},   {L"sum", 8721},    {L"minus", 8722},  {L"lowast", 8727},
    {L"radic", 8730},   {L"prop", 8733},   {L"infin", 8734},  {L"ang", 8736},    {L"and", 8743},    {L"or", 8744},
    {L"cap", 8745},     {L"cup", 8746},    {L"int", 8747},    {L"there4", 8756}, {L"sim", 8764},    {L"cong", 8773},
    {L"asymp", 8776},   {L"ne", 8800},     {L"equiv", 8801},  {L"le", 8804},     {L"ge", 8805},     {L"sub", 8834},
    {L"sup", 8835},     {L"nsub", 8836},   {L"sube", 8838},   {L"supe", 8839},   {L"oplus", 8853},  {L"otimes", 8855},
    {L"perp", 8869},    {L"sdot", 8901},   {L"lceil", 8968},  {L"rceil", 8969},  {L"lfloor", 8970}, {L"rfloor", 8971},
    {L"lang", 9001},    {L"rang", 9002},   {L"loz", 9674},    {L"spades", 9824}, {L"clubs", 9827},  {L"hearts", 9829},
    {L"diams", 9830},
};

using Table = std::vector<std::pair<std::wstring_view, char32_t>>;

// Merges both lists into one vector sorted by name, because NamedEntity's lower_bound needs that
// order. It is a function-local static, so it is built once, on the first call, and its
// initialisation is thread-safe. Names compare case-sensitively, so "Alpha" and "alpha" stay
// separate entries.
const Table& SortedTable() {
  static const Table table = [] {
    Table t;
    t.reserve(std::size(kLatin1) + std::size(kOthers));
    // Entry i of kLatin1 gets code 0xA0 + i, so "nbsp" at index 0 is U+00A0 and "yuml" at index 95
    // is U+00FF.
    for (std::size_t i = 0; i < std::size(kLatin1); ++i) t.emplace_back(kLatin1[i], static_cast<char32_t>(0xA0 + i));
    for (const Entity& e : kOthers) t.emplace_back(e.name, e.code);
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// Longest text between "&" and ";" that can name something ("thetasym", "#x10FFFF", "#1114111").
constexpr std::size_t kMaxReference = 10;

// A code point that a reference may produce: not NUL, at most U+10FFFF and not a surrogate. NUL is
// also excluded because 0 is the "no character" result.
bool IsCharacter(char32_t c) {
  return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The character of "#65" or "#x41" (the text between "&" and ";"), or 0.
char32_t NumericReference(std::wstring_view ref) {
  // The caller has already checked that ref[0] is '#'; an 'x' or 'X' at position 1 selects
  // hexadecimal.
  bool hex = ref.size() > 1 && (ref[1] == L'x' || ref[1] == L'X');
  std::size_t i = hex ? 2 : 1;
  // "#" or "#x" with no digits after them gives 0.
  if (i >= ref.size()) return 0;
  std::uint32_t value = 0;
  for (; i < ref.size(); ++i) {
    wchar_t c = ref[i];
    int digit;
    if (c >= L'0' && c <= L'9') {
      digit = c - L'0';
    } else if (hex && c >= L'a' && c <= L'f') {
      digit = c - L'a' + 10;
    } else if (hex && c >= L'A' && c <= L'F') {
      digit = c - L'A' + 10;
    } else {
      return 0;
    }
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    // Stopping as soon as the value passes U+10FFFF keeps the uint32_t from overflowing on long
    // digit strings. For example, "#x41" goes 4, then 4*16+1 = 65, which is 'A'.
    if (value > 0x10FFFF) return 0;
  }
  return IsCharacter(value) ? value : 0;
}

// Shared by EscapeText and EscapeAttrib; quotes chooses whether "'" and '"' are escaped as well.
std::wstring Escape(std::wstring_view text, bool quotes) {
  std::wstring out;
  // Leaves room for some growth, since each escape adds three to five characters.
  out.reserve(text.size() + text.size() / 8);
  for (wchar_t c : text) {
    switch (c) {
      case L'<':
        out += L"&lt;";
        break;
      case L'&':
        out += L"&amp;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'\'':
        if (quotes) {
          out += L"&apos;";
        } else {
          out += c;
        }
        break;
      case L'"':
        if (quotes) {
          out += L"&quot;";
        } else {
          out += c;
        }
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

}  // namespace

std::wstring EscapeText(std::wstring_view text) {
  return Escape(text, false);
}
std::wstring EscapeAttrib(std::wstring_view text) {
  return Escape(text, true);
}

// Only an exact, case-sensitive match counts: lower_bound finds the first entry not less than
// name, and that entry must equal it, so "AMP" gives 0.
char32_t NamedEntity(std::wstring_view name) {
  const Table& table = SortedTable();
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const auto& entry, std::wstring_view key) { return entry.first < key; });
  return (it != table.end() && it->first == name) ? it->second : 0;
}

std::wstring DecodeReferences(std::wstring_view text) {
  std::size_t amp = text.find(L'&');
  // Text without any "&" is returned as an unchanged copy.
  if (amp == std::wstring_view::npos) return std::wstring(text);
  std::wstring out(text.substr(0, amp));
  out.reserve(text.size());
  std::size_t i = amp;
  while (i < text.size()) {
    wchar_t c = text[i];
    if (c != L'&') {
      out += c;
      ++i;
      continue;
    }
    // Only a short reference can name anything: look no further for its semicolon.
    std::size_t semi = text.substr(0, std::min(text.size(), i + 2 + kMaxReference)).find(L';', i + 1);
    char32_t decoded = 0;
    // semi > i + 1 rejects "&;", an empty reference.
    if (semi != std::wstring_view::npos && semi > i + 1) {
      std::wstring_view ref = text.substr(i + 1, semi - i - 1);
      decoded = ref[0] == L'#' ? NumericReference(ref) : NamedEntity(ref);
    }
    // On failure only the "&" itself is copied and scanning resumes at the next character, so
    // "&&amp;" becomes "&&".
    if (decoded == 0) {
      out += c;
      ++i;
    } else {
      out += static_cast<wchar_t>(decoded);
      i = semi + 1;
    }
  }
  return out;
}

}  // namespace xml
