#include "exchange/XmlBuilder.h"

XmlBuilder::XmlBuilder() {
  m_doc.SetDoc(kDeclaration);  // not a document yet (no root): SetDoc reports that, the text is set
}

void XmlBuilder::Add(std::wstring_view name) {
  m_ok = m_ok && m_doc.AddElem(name);
}

void XmlBuilder::Set(std::wstring_view attribute, const std::wstring& value) {
  m_ok = m_ok && m_doc.SetAttrib(attribute, value);
}

void XmlBuilder::Set(std::wstring_view attribute, int value) {
  m_ok = m_ok && m_doc.SetAttrib(attribute, value);
}

void XmlBuilder::Into() {
  m_ok = m_ok && m_doc.IntoElem();
}

void XmlBuilder::Out() {
  m_ok = m_ok && m_doc.OutOfElem();
}

bool XmlBuilder::Save(const std::wstring& path) {
  return m_ok && m_doc.Save(path);
}
