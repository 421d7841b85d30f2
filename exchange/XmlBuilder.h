// Writes an exchange file with the cursor calls of XmlDocument: the UTF-8 declaration, then
// elements and attributes in the order they are added.  Remembers whether every call worked, so
// a failed insert never lets an attribute land on the element before it and a document that
// went wrong is not saved.
#pragma once

#include <string>
#include <string_view>

#include "exchange/XmlDocument.h"

class XmlBuilder {
 public:
  // The declaration every exported file starts with, line end included.
  static constexpr const wchar_t* kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

  XmlBuilder();

  // An element after the current one (the first child after Into), now current.
  void Add(std::wstring_view name);
  void Set(std::wstring_view attribute, const std::wstring& value);
  void Set(std::wstring_view attribute, int value);  // decimal
  void Into();
  void Out();

  bool Ok() const { return m_ok; }
  const std::wstring& Text() const { return m_doc.GetDoc(); }
  // Writes the file (UTF-8, no byte-order mark); false when a call failed or the file cannot be
  // written.  Nothing is written after a failed call.
  bool Save(const std::wstring& path);

 private:
  XmlDocument m_doc;
  bool m_ok = true;
};
