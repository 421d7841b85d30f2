// The byte encodings of XML files: how XmlDocument turns the bytes of a file into its wide text
// and back.  Character-set names are looked up in a table of the common IANA names and aliases
// (mapped to the Windows code page numbers the files were written with) and converted with
// iconv; names outside the table are handed to iconv as they are.
#pragma once

#include <string>
#include <string_view>

namespace xml {

// The reading rules.  A byte-order mark decides (EF BB BF UTF-8, FF FE UTF-16 little-endian,
// FE FF UTF-16 big-endian, which is byte-swapped); UTF-16 without a mark is recognised by its
// first character "<".  Otherwise the first 1024 bytes are read as UTF-8 for the "encoding" of
// an XML declaration or the "charset" of an HTML meta element, and without one the text is
// UTF-8.  NUL characters are removed.  Never fails: bytes that do not convert become U+FFFD.
// Appends what happened to report as blank-separated words ("encoding=GBK", "endian_swap",
// "utf8_detection", "nulls_removed", "conversion_loss", "truncation_error", ...).
std::wstring DecodeDocumentBytes(std::string_view bytes, std::wstring& report);

// The writing rules: the encoding named by the text's own XML declaration (UTF-8 without one,
// or when iconv does not know the name); no byte-order mark.  Characters the encoding cannot
// hold become "?" and add "conversion_loss" to the report.
std::string EncodeDocumentText(std::wstring_view text, std::wstring& report);

// The "encoding" pseudo-attribute of a leading XML declaration, else the "charset" of an HTML
// <meta http-equiv="Content-Type" content="...; charset=..."> element; empty when neither.
std::wstring FindEncodingDeclaration(std::wstring_view head);

// The Windows code page of a character-set name ("gb2312" 936, "ks_c_5601-1987" 949, ...;
// case is ignored), or 0 for a name outside the alias table.
int CodePageOfCharset(std::wstring_view name);

// The iconv name to convert a character-set name with: from the alias table, else the name
// itself.  Empty when iconv has no converter for it.
std::string IconvNameOfCharset(std::wstring_view name);

}  // namespace xml
