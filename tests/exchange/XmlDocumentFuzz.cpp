// Fuzz target: any text given to SetDoc, then a walk over every element reading attributes, then
// a few edits.  Nothing may crash, hang or read outside the text; an attribute that was set reads
// back unchanged, and an edited well-formed document stays well formed.
//
// The first input byte chooses how the rest becomes text: as UTF-8, through the reading rules of
// Load (byte-order marks, declarations, code pages), or as raw wide characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/XmlDocument.h"
#include "exchange/XmlEncoding.h"
#include "platform/os/TextConvert.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::wstring TextOf(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      return plat::FromUtf8(bytes);
    case 1: {
      std::wstring report;
      return xml::DecodeDocumentBytes(bytes, report);
    }
    default: {
      std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
      std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
      return text;
    }
  }
}

// Depth-first over every element with the cursor alone.
void Walk(XmlDocument& doc) {
  int depth = 0;
  for (int steps = 0; steps < 20000; ++steps) {
    if (doc.FindElem()) {
      doc.GetAttrib(L"v");
      doc.GetAttrib(doc.GetTagName());
      Check(doc.IntoElem());
      ++depth;
    } else {
      if (depth == 0) break;
      Check(doc.OutOfElem());
      --depth;
    }
  }
}

// Walks two documents side by side: the same elements with the same attributes.
bool SameTree(XmlDocument& a, XmlDocument& b) {
  int depth = 0;
  for (int steps = 0; steps < 20000; ++steps) {
    bool found = a.FindElem();
    if (found != b.FindElem()) return false;
    if (found) {
      if (a.GetTagName() != b.GetTagName() || a.GetAttrib(L"v") != b.GetAttrib(L"v") ||
          a.GetAttrib(L"fz") != b.GetAttrib(L"fz"))
        return false;
      a.IntoElem();
      b.IntoElem();
      ++depth;
    } else {
      if (depth == 0) return true;
      a.OutOfElem();
      b.OutOfElem();
      --depth;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::wstring text = TextOf(data, size);

  XmlDocument doc;
  const bool wellFormed = doc.SetDoc(text);
  Walk(doc);
  std::wstring report;
  xml::EncodeDocumentText(doc.GetDoc(), report);

  // Edits on an element the input chooses: values taken from the input must read back as
  // written, before and after the elements added behind them.
  XmlDocument edit;
  edit.SetDoc(text);
  if (!edit.FindElem()) return 0;
  for (int steps = data[0] / 3 % 8; steps > 0; --steps) {
    // One level deeper when there is a child, else on to the next sibling.
    if (edit.IntoElem()) {
      if (edit.FindElem()) continue;
      edit.OutOfElem();
    }
    if (!edit.FindElem()) break;
  }
  const std::wstring value = text.substr(0, 40);
  Check(edit.SetAttrib(L"fz", value));
  Check(edit.GetAttrib(L"fz") == value);
  Check(edit.IntoElem());
  Check(edit.AddElem(L"n", value.substr(0, 8)));
  Check(edit.SetAttrib(L"v", value));
  Check(edit.GetAttrib(L"v") == value);
  Check(edit.AddElem(L"m"));
  Check(edit.OutOfElem());
  Check(edit.GetAttrib(L"fz") == value);
  Check(edit.SetAttrib(L"fz", value.substr(0, 1)));  // shorter again
  if (wellFormed) {
    // The index kept up with every splice: a fresh parse of the text finds the same tree.
    XmlDocument again;
    Check(again.SetDoc(edit.GetDoc()));
    edit.ResetPos();
    Check(SameTree(edit, again));
  }
  return 0;
}
