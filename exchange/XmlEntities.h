// Escaping of element data and attribute values, and decoding of character references and
// named entities, as XmlDocument writes and reads them.
#pragma once

#include <string>
#include <string_view>

namespace xml {

// "<" "&" ">" become "&lt;" "&amp;" "&gt;".
std::wstring EscapeText(std::wstring_view text);
// As EscapeText, and "'" and '"' become "&apos;" and "&quot;".
std::wstring EscapeAttrib(std::wstring_view text);

// Replaces the five predefined entities, decimal and hexadecimal character references and the
// HTML 4 named entities by their characters.  Anything else after an ampersand (an unknown
// name, a missing semicolon, a reference to no character) stays as it is written.
std::wstring DecodeReferences(std::wstring_view text);

// The character of a named entity ("amp", "oslash", ...), or 0 for an unknown name.
char32_t NamedEntity(std::wstring_view name);

}  // namespace xml
