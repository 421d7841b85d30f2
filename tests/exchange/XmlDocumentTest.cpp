/*
 * Tests XmlDocument end to end. Load reads a file, works out its byte-order mark or declared
 * encoding and converts it to wide text. SetDoc parses that text and reports well-formedness as
 * words in GetResult. A cursor moved by FindElem, IntoElem and OutOfElem selects the element that
 * GetAttrib, SetAttrib and AddElem read or edit. Edits splice the document text, so several tests
 * reparse GetDoc in a second XmlDocument to check that the cursor's index still matches the text.
 * Save encodes by the declared encoding and reports losses and file errors in the result as Load
 * does.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "exchange/XmlDocument.h"
#include "platform/os/TextConvert.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;

// Builds the raw UTF-16 bytes of text from the char16_t units of plat::ToUtf16, writing each unit
// high byte first when bigEndian and low byte first otherwise; a character above U+FFFF takes two
// units and so four bytes.
std::string Utf16(const std::wstring& text, bool bigEndian, bool bom) {
  // The mark is U+FEFF in the chosen byte order; without bom the bytes start directly with the
  // text.
  std::string bytes = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char16_t u : plat::ToUtf16(text)) {
    // For 'A' (U+0041) hi is 0x00 and lo is 0x41, so big-endian gives 00 41 and little-endian 41
    // 00.
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

// Load and Save take wide paths, so the narrow path string is read as UTF-8 and widened.
std::wstring PathOf(const std::filesystem::path& path) {
  return plat::FromUtf8(path.string());
}

// --- Reading files ---------------------------------------------------------------------------

// A FIFO in a file's place (config.xml, a model layout, an imported profile) would block an open
// for reading until a writer came.
TEST(XmlDocumentLoad, AFifoIsRefusedWithoutBlocking) {
  TempDir dir;
  const auto fifo = dir.Path() / "config.xml";
  // The pipe gets owner read/write only; if it cannot be made the test stops rather than going on
  // with no FIFO in place.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  XmlDocument xml;
  // Load must return false instead of waiting; a blocking open for reading would hang the test
  // here.
  EXPECT_FALSE(xml.Load(PathOf(fifo)));
  // A FIFO is reported with the same file_error word as a missing file.
  EXPECT_EQ(xml.GetResult(), L"file_error");
}

TEST(XmlDocumentLoad, ByteOrderMarksAndUnmarkedTextLoadTheSameText) {
  // CJK characters, a Latin-1 letter and a character outside the Basic Multilingual Plane exercise
  // multi-byte UTF-8 and UTF-16 surrogates, and the \r\n must come through unchanged.
  const std::wstring doc = L"<?xml version=\"1.0\"?>\r\n<mouse name=\"左键 é 😀\"><key/></mouse>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8", plat::ToUtf8(doc)},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + plat::ToUtf8(doc)},
      {"UTF-16LE with mark", Utf16(doc, false, true)},
      {"UTF-16BE with mark", Utf16(doc, true, true)},
      {"UTF-16LE without mark", Utf16(doc, false, false)},
      {"UTF-16BE without mark", Utf16(doc, true, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder and document, so nothing carries from one byte form to the
    // next.
    TempDir dir;
    XmlDocument xml;
    // The unmarked UTF-16 cases carry no mark, so Load has to tell the byte order from the bytes
    // themselves.
    ASSERT_TRUE(xml.Load(PathOf(dir.Write("a.xml", c.bytes))));
    // Every byte form yields the same wide text, with any mark removed.
    EXPECT_EQ(xml.GetDoc(), doc);
    ASSERT_TRUE(xml.FindElem(L"mouse"));
    EXPECT_EQ(xml.GetAttrib(L"name"), L"左键 é 😀");
  }
}

TEST(XmlDocumentLoad, DeclaredCodePagesAreConverted) {
  const struct {
    const char* declaration;  // encoding="..." or a meta element
    std::string value;        // the attribute's bytes in that encoding
    std::wstring expected;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"GB2312\"?>", "\xD7\xF3\xBC\xFC", L"左键"},
      {"<?xml version='1.0' encoding='ks_c_5601-1987'?>", "\xC5\xB0", L"키"},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "\x83\x4C\x81\x5B", L"キー"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\xE9\x80", L"é€"},
      {"<?xml version=\"1.0\" encoding=\"latin1\"?>", "\xE9", L"é"},
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>", "\xEB\xCC\xC0\xDE", L"Ключ"},
      {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"></head></html>",
       "\xD7\xF3\xBC\xFC", L"左键"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xE5\xB7\xA6", L"左"},
      // A name no converter knows: read as UTF-8.
      {"<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>", "\xE5\xB7\xA6", L"左"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declaration);
    TempDir dir;
    // The value bytes are appended raw in the declared code page, after a comment that holds a
    // tag-like k element with a different value.
    std::string bytes = std::string(c.declaration) + "<!-- <k v='x'/> --><k v=\"" + c.value + "\"/>";
    XmlDocument xml;
    // The return value is not checked because the HTML case fails to parse; only the converted
    // text is compared.
    xml.Load(PathOf(dir.Write("a.xml", bytes)));
    // The HTML case has two roots and does not parse as a document; the text is still converted.
    EXPECT_NE(xml.GetDoc().find(L"v=\"" + c.expected + L"\""), std::wstring::npos) << plat::ToUtf8(xml.GetDoc());
  }
}

TEST(XmlDocumentLoad, FailuresAndRepairsAreReported) {
  TempDir dir;
  XmlDocument xml;
  // A well-formed document is set first, so the failed loads below can be shown to leave it in
  // place.
  ASSERT_TRUE(xml.SetDoc(L"<kept/>"));
  EXPECT_FALSE(xml.Load(dir.Folder() + L"missing.xml"));
  EXPECT_EQ(xml.GetResult(), L"file_error");
  EXPECT_FALSE(xml.Load(dir.Folder()));  // a folder
  EXPECT_EQ(xml.GetDoc(), L"<kept/>");   // a file that was not read leaves the document alone

  // The length 11 is passed because the literal holds an embedded NUL; built from the pointer
  // alone the string would stop after two bytes.
  ASSERT_TRUE(xml.Load(PathOf(dir.Write("nul.xml", std::string("<a\0 x='1'/>", 11)))));
  // The NUL is dropped, the load still succeeds, and nulls_removed is added to the result.
  EXPECT_EQ(xml.GetDoc(), L"<a x='1'/>");
  EXPECT_NE(xml.GetResult().find(L"nulls_removed"), std::wstring::npos);

  // A lone 0xFF is not valid UTF-8; it becomes U+FFFD, the load succeeds, and conversion_loss is
  // reported.
  ASSERT_TRUE(xml.Load(PathOf(dir.Write("bad.xml", "<a x='\xFF'/>"))));
  EXPECT_EQ(xml.GetDoc(), L"<a x='\uFFFD'/>");
  EXPECT_NE(xml.GetResult().find(L"conversion_loss"), std::wstring::npos);

  // This file is read and converted, so GetDoc holds its text even though Load returns false for
  // the second root, unlike the unreadable cases above that kept the earlier text.
  EXPECT_FALSE(xml.Load(PathOf(dir.Write("two.xml", "<a/><b/>"))));
  EXPECT_EQ(xml.GetDoc(), L"<a/><b/>");
}

// --- Parsing -----------------------------------------------------------------------------------

TEST(XmlDocumentParse, WellFormedness) {
  // The accepted cases show '>' and '/>' skipped inside quoted values, comments, CDATA and a
  // DOCTYPE internal subset, and a '<' followed by a space allowed in text; each rejected case
  // names the report word it must produce.
  const struct {
    const wchar_t* doc;
    bool wellFormed;
    const wchar_t* error;  // a word of the result report
  } cases[] = {
      {L"<a/>", true, L""},
      {L"<?xml version=\"1.0\"?>\r\n<!-- c --><a x='>' y=\"/>\"><b></b><![CDATA[<c>]]></a>\r\n", true, L""},
      {L"<!DOCTYPE a [<!ENTITY e '>'><!-- ' -->]><a/>", true, L""},
      {L"<a>1 < 2</a>", true, L""},
      {L"", false, L"no_root_element"},
      {L"<?xml version=\"1.0\"?>\r\n", false, L"no_root_element"},
      {L"<a/><b/>", false, L"root_has_sibling"},
      {L"<a></a>\r\n<a></a>", false, L"root_has_sibling"},
      {L"<a><b></a>", false, L"unended_start_tag"},
      {L"<a>", false, L"unended_start_tag"},
      {L"<a></b></a>", false, L"lone_end_tag"},
      {L"<a x='1", false, L"unterminated_tag_syntax"},
      {L"<a><b x=1 <c/></a>", false, L"unterminated_tag_syntax"},
      {L"<a><!-- open</a>", false, L"unterminated_tag_syntax"},
      {L"<a></a", false, L"unterminated_tag_syntax"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.doc));
    XmlDocument xml;
    // SetDoc returns the same verdict that IsWellFormed reports afterwards.
    EXPECT_EQ(xml.SetDoc(c.doc), c.wellFormed);
    EXPECT_EQ(xml.IsWellFormed(), c.wellFormed);
    // For the well-formed cases error is empty, and find of an empty string returns 0, so the
    // check only bites where a word is expected.
    EXPECT_NE(xml.GetResult().find(c.error), std::wstring::npos) << plat::ToUtf8(xml.GetResult());
  }
}

TEST(XmlDocumentParse, IllFormedDocumentsKeepWhatCouldBeParsed) {
  XmlDocument xml;
  // b and c are never closed, yet the elements that were scanned stay navigable, so the cursor can
  // descend a, b, c and read their attributes.
  EXPECT_FALSE(xml.SetDoc(L"<a><b k='1'><c k='2'></a>"));
  ASSERT_TRUE(xml.FindElem(L"a"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem(L"b"));
  EXPECT_EQ(xml.GetAttrib(L"k"), L"1");
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem(L"c"));
  EXPECT_EQ(xml.GetAttrib(L"k"), L"2");
  // A null pointer is accepted and empties the document, after which no element can be found.
  EXPECT_FALSE(xml.SetDoc(nullptr));
  EXPECT_EQ(xml.GetDoc(), L"");
  EXPECT_FALSE(xml.FindElem());
}

TEST(XmlDocumentParse, DeepNestingAndHugeValues) {
  // The loop below reaches the leaf with one FindElem and one IntoElem per level through 200000
  // nested d elements.
  constexpr int kDepth = 200000;
  std::wstring doc;
  for (int i = 0; i < kDepth; ++i) doc += L"<d>";
  doc += L"<leaf v='deep'/>";
  for (int i = 0; i < kDepth; ++i) doc += L"</d>";
  XmlDocument xml;
  ASSERT_TRUE(xml.SetDoc(doc));
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_TRUE(xml.FindElem(L"d"));
    ASSERT_TRUE(xml.IntoElem());
  }
  ASSERT_TRUE(xml.FindElem(L"leaf"));
  EXPECT_EQ(xml.GetAttrib(L"v"), L"deep");
  EXPECT_FALSE(xml.SetDoc(doc.substr(0, doc.size() / 2)));  // every start tag unended

  // 8 << 20 is 8388608 characters; the trailing &amp; checks that reference decoding still happens
  // at the end of a very long value.
  const std::wstring value(8 << 20, L'x');
  ASSERT_TRUE(xml.SetDoc(L"<a v=\"" + value + L"&amp;\"/>"));
  ASSERT_TRUE(xml.FindElem());
  EXPECT_EQ(xml.GetAttrib(L"v"), value + L"&");
}

// --- Navigation --------------------------------------------------------------------------------

TEST(XmlDocumentNavigate, FindElemWalksTheSiblingsInOrder) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetDoc(L"<r><k n='1'/><x/><k n='2'><k n='inner'/></k></r>"));
  EXPECT_FALSE(xml.IntoElem());  // nothing current yet
  EXPECT_FALSE(xml.OutOfElem());
  ASSERT_TRUE(xml.FindElem(L"r"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem(L"k"));
  EXPECT_EQ(xml.GetAttrib(L"n"), L"1");
  ASSERT_TRUE(xml.FindElem(L"k"));
  EXPECT_EQ(xml.GetAttrib(L"n"), L"2");
  EXPECT_FALSE(xml.FindElem(L"k"));  // the child of the second k is on another level
  // Names are compared case-sensitively, so K does not match k.
  EXPECT_FALSE(xml.FindElem(L"K"));
  EXPECT_EQ(xml.GetAttrib(L"n"), L"2");  // failures leave the cursor where it was

  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem());  // any name
  EXPECT_EQ(xml.GetAttrib(L"n"), L"inner");
  ASSERT_TRUE(xml.OutOfElem());
  EXPECT_EQ(xml.GetAttrib(L"n"), L"2");
  ASSERT_TRUE(xml.IntoElem());  // back to the child the cursor came from
  EXPECT_EQ(xml.GetAttrib(L"n"), L"inner");
  ASSERT_TRUE(xml.OutOfElem());
  // The first OutOfElem went from inner to the second k; this one goes from k to r.
  ASSERT_TRUE(xml.OutOfElem());
  EXPECT_EQ(xml.GetTagName(), L"r");
  // r is at the top level and has no parent, so OutOfElem fails.
  EXPECT_FALSE(xml.OutOfElem());
}

TEST(XmlDocumentNavigate, GetAttribDecodesReferences) {
  // The fifth case lists references left as written: unknown names, a missing semicolon, an empty
  // numeric reference, a code point above U+10FFFF, a surrogate, zero, and a known entity name in
  // the wrong case.
  const struct {
    const wchar_t* written;
    const wchar_t* read;
  } cases[] = {
      {L"a&amp;b", L"a&b"},
      {L"&lt;&gt;&quot;&apos;", L"<>\"'"},
      {L"&#65;&#x42;&#X43;&#128512;", L"ABC😀"},
      {L"&oslash;&ugrave;&omega;&yacute;&delta;&icirc;&sup1;&euro;&nbsp;&yuml;&diams;", L"øùωýδî¹€\u00A0ÿ♦"},
      {L"&bogus; &amp &#; &#x110000; &#xD800; &#0; &OSLASH;", L"&bogus; &amp &#; &#x110000; &#xD800; &#0; &OSLASH;"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.written));
    XmlDocument xml;
    // Other attributes sit on both sides of v, so the lookup must match the whole name rather than
    // take the first attribute.
    ASSERT_TRUE(xml.SetDoc(std::wstring(L"<a other='x' v=\"") + c.written + L"\" w='2'/>"));
    ASSERT_TRUE(xml.FindElem(L"a"));
    EXPECT_EQ(xml.GetAttrib(L"v"), c.read);
  }
  XmlDocument xml;
  // Spaces around '=', an attribute with no value and an unquoted value are all accepted; a
  // valueless attribute reads as empty, the same as a missing one.
  ASSERT_TRUE(xml.SetDoc(L"<a v = 'single' bare u=plain/>"));
  EXPECT_EQ(xml.GetAttrib(L"v"), L"");  // no current element
  ASSERT_TRUE(xml.FindElem());
  EXPECT_EQ(xml.GetAttrib(L"v"), L"single");
  EXPECT_EQ(xml.GetAttrib(L"u"), L"plain");
  EXPECT_EQ(xml.GetAttrib(L"bare"), L"");
  EXPECT_EQ(xml.GetAttrib(L"missing"), L"");
}

// --- Writing -----------------------------------------------------------------------------------

const wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(XmlDocumentWrite, WriterSequenceProducesOneElementPerLine) {
  XmlDocument xml;
  EXPECT_FALSE(xml.SetDoc(kDeclaration));  // no root yet
  // With no root yet, AddElem at the top level places the root after the declaration.
  ASSERT_TRUE(xml.AddElem(L"profile"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.AddElem(L"profileinfo"));
  // The value is escaped on write: &, <, >, " and ' all become references, as the expected text
  // shows.
  ASSERT_TRUE(xml.SetAttrib(L"name", L"Tom & \"Jerry\" <'1'>"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.AddElem(L"keyitems"));
  ASSERT_TRUE(xml.IntoElem());
  for (int key : {1, 2}) {
    ASSERT_TRUE(xml.AddElem(L"item"));
    // The integer overload writes decimal text, including the minus sign of -1.
    ASSERT_TRUE(xml.SetAttrib(L"key_code", key));
    ASSERT_TRUE(xml.SetAttrib(L"macro_type", -1));
  }
  // One level up at a time; the three OutOfElem calls further down return from the Mouse subtree
  // to the top.
  ASSERT_TRUE(xml.OutOfElem());
  ASSERT_TRUE(xml.AddElem(L"Mouse"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.AddElem(L"e-sports_flag"));
  ASSERT_TRUE(xml.SetAttrib(L"value", 1));
  ASSERT_TRUE(xml.OutOfElem());
  ASSERT_TRUE(xml.OutOfElem());
  ASSERT_TRUE(xml.OutOfElem());
  EXPECT_TRUE(xml.IsWellFormed());

  // Each element goes on its own line after \r\n; a childless element is an empty-element tag, and
  // one that got children has its end tag on a line of its own.
  const std::wstring expected = std::wstring(kDeclaration) +
                                L"<profile>\r\n"
                                L"<profileinfo name=\"Tom &amp; &quot;Jerry&quot; &lt;&apos;1&apos;&gt;\">\r\n"
                                L"<keyitems>\r\n"
                                L"<item key_code=\"1\" macro_type=\"-1\"/>\r\n"
                                L"<item key_code=\"2\" macro_type=\"-1\"/>\r\n"
                                L"</keyitems>\r\n"
                                L"<Mouse>\r\n"
                                L"<e-sports_flag value=\"1\"/>\r\n"
                                L"</Mouse>\r\n"
                                L"</profileinfo>\r\n"
                                L"</profile>";
  EXPECT_EQ(xml.GetDoc(), expected);

  // The text reads back to the same structure and values.
  XmlDocument back;
  ASSERT_TRUE(back.SetDoc(xml.GetDoc()));
  // && stops at the first failing step, so a failure of any of the three navigation calls fails
  // the assertion.
  ASSERT_TRUE(back.FindElem(L"profile") && back.IntoElem() && back.FindElem(L"profileinfo"));
  EXPECT_EQ(back.GetAttrib(L"name"), L"Tom & \"Jerry\" <'1'>");
}

TEST(XmlDocumentWrite, AddElemPlacement) {
  // The parent is an empty-element tag that AddElem turns into a start and end tag, a parent with
  // an empty end tag, or a parent with a child, after which b is appended.
  const struct {
    const char* what;
    const wchar_t* doc;
    const wchar_t* expected;
  } cases[] = {
      {"empty-element parent", L"<a x='1' />", L"<a x='1'>\r\n<b/>\r\n</a>"},
      {"parent with an end tag", L"<a></a>", L"<a>\r\n<b/>\r\n</a>"},
      {"after the last child", L"<a>\r\n<c/>\r\n</a>", L"<a>\r\n<c/>\r\n<b/>\r\n</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDoc(c.doc));
    ASSERT_TRUE(xml.FindElem(L"a"));
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.AddElem(L"b"));
    EXPECT_EQ(xml.GetDoc(), c.expected);
    EXPECT_EQ(xml.GetTagName(), L"b");
    ASSERT_TRUE(xml.SetAttrib(L"k", L"v"));  // the index follows the splice
    ASSERT_TRUE(xml.OutOfElem());
    // The cursor is back on a; this edit lengthens a's start tag and shifts b, and the reparse
    // below confirms b's attribute is still where the text says.
    ASSERT_TRUE(xml.SetAttrib(L"n", 2));
    XmlDocument back;
    ASSERT_TRUE(back.SetDoc(xml.GetDoc()));
    ASSERT_TRUE(back.FindElem(L"a") && back.IntoElem());
    ASSERT_TRUE(back.FindElem(L"b"));
    EXPECT_EQ(back.GetAttrib(L"k"), L"v");
  }
}

TEST(XmlDocumentWrite, AddElemAfterTheCurrentElementAndWithData) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetDoc(L"<r><a/><c/></r>"));
  ASSERT_TRUE(xml.FindElem(L"r") && xml.IntoElem() && xml.FindElem(L"a"));
  // Inserted after a, the current element; < and & in the data are escaped while the quotation
  // marks are kept as they are.
  ASSERT_TRUE(xml.AddElem(L"b", L"1 < 2 & \"3\""));
  // With kElemWithCData the data goes into a CDATA section, and the ]]> inside it is split across
  // two sections so the first does not end early.
  ASSERT_TRUE(xml.AddElem(L"cd", L"x]]>y", XmlDocument::kElemWithCData));
  // kElemNoLines leaves out the surrounding \r\n, and empty data gives an empty-element tag.
  ASSERT_TRUE(xml.AddElem(L"n", L"", XmlDocument::kElemNoLines));
  EXPECT_EQ(xml.GetDoc(),
            L"<r><a/>\r\n<b>1 &lt; 2 &amp; \"3\"</b>\r\n<cd><![CDATA[x]]]]><![CDATA[>y]]></cd><n/><c/></r>");
  ASSERT_TRUE(xml.FindElem(L"c"));  // the following sibling is still found after the splices
  XmlDocument back;
  EXPECT_TRUE(back.SetDoc(xml.GetDoc()));
}

// Every element with its "k" attribute, depth first, walked with the cursor from the top.
std::wstring Outline(XmlDocument& xml) {
  // ResetPos starts before the first top-level element; the loop descends into each element it
  // finds and climbs one level when a level has no further sibling, giving a depth-first walk.
  std::wstring out;
  xml.ResetPos();
  int depth = 0;
  while (true) {
    if (xml.FindElem()) {
      // An element without k adds "name= ".
      out += xml.GetTagName() + L"=" + xml.GetAttrib(L"k") + L" ";
      xml.IntoElem();
      ++depth;
    } else if (depth > 0) {
      xml.OutOfElem();
      --depth;
    } else {
      return out;
    }
  }
}

TEST(XmlDocumentWrite, EditsDeepInsideKeepTheIndexOfWhatFollows) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetDoc(L"<r><a k='long value'><b/></a><c k='1'><d k='2'/></c></r>"));
  ASSERT_TRUE(xml.FindElem(L"r") && xml.IntoElem() && xml.FindElem(L"a"));
  ASSERT_TRUE(xml.SetAttrib(L"k", L"s"));  // shorter: what follows moves back
  ASSERT_TRUE(xml.IntoElem() && xml.FindElem(L"b"));
  // b had no attributes, so k is appended and everything after b moves forward.
  ASSERT_TRUE(xml.SetAttrib(L"k", L"a much longer value than before"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.AddElem(L"e"));  // b was an empty-element tag
  ASSERT_TRUE(xml.SetAttrib(L"k", 5));
  ASSERT_TRUE(xml.OutOfElem());
  // Back at b's level, f is added after b inside a.
  ASSERT_TRUE(xml.AddElem(L"f"));
  const std::wstring expected = L"r= a=s b=a much longer value than before e=5 f= c=1 d=2 ";
  EXPECT_EQ(Outline(xml), expected);
  // The outline must agree on the edited document's own index and after a fresh parse of its text.
  XmlDocument reparsed;
  ASSERT_TRUE(reparsed.SetDoc(xml.GetDoc()));
  EXPECT_EQ(Outline(reparsed), expected);
}

TEST(XmlDocumentWrite, AddElemRefusals) {
  XmlDocument xml;
  ASSERT_TRUE(xml.SetDoc(L"<root/>"));
  EXPECT_FALSE(xml.AddElem(L"second"));  // a second root element would make the file unreadable
  ASSERT_TRUE(xml.FindElem());
  // Even with the root current, another top-level element is refused.
  EXPECT_FALSE(xml.AddElem(L"second"));
  ASSERT_TRUE(xml.IntoElem());
  // Names that are empty, contain a space or markup characters, start with a digit or hold a
  // control character are refused, and a refused AddElem leaves no child for FindElem to find.
  for (const wchar_t* name : {L"", L"a b", L"a>", L"1a", L"a/b", L"a=b", L"a&b", L"a\"", L"\u0001"}) {
    EXPECT_FALSE(xml.AddElem(name)) << plat::ToUtf8(name);
    EXPECT_FALSE(xml.FindElem());
  }
  EXPECT_FALSE(xml.SetAttrib(L"bad name", L"v"));
  // None of the refused calls changed the text.
  EXPECT_EQ(xml.GetDoc(), L"<root/>");
}

TEST(XmlDocumentWrite, SetAttribReplacesInPlaceOrAppends) {
  // An existing attribute is replaced in place and keeps its quote character, so a single-quoted
  // value escapes ' as &apos;; a new attribute is double-quoted and placed after the last
  // attribute, before " />" or before the '>' of a start tag; an unquoted or valueless attribute
  // is rewritten with double quotes when it is the one set.
  const struct {
    const wchar_t* doc;
    const wchar_t* name;
    const wchar_t* value;
    const wchar_t* expected;
  } cases[] = {
      {L"<a x=\"1\" y='2'/>", L"x", L"10", L"<a x=\"10\" y='2'/>"},
      {L"<a x=\"1\" y='2'/>", L"y", L"it's", L"<a x=\"1\" y='it&apos;s'/>"},
      {L"<a x=\"1\"/>", L"z", L"3", L"<a x=\"1\" z=\"3\"/>"},
      {L"<a />", L"z", L"3", L"<a z=\"3\" />"},
      {L"<a>text</a>", L"z", L"", L"<a z=\"\">text</a>"},
      {L"<a x=plain y/>", L"x", L"q", L"<a x=\"q\" y/>"},
      {L"<a x=plain y/>", L"y", L"q", L"<a x=plain y=\"q\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.doc));
    XmlDocument xml;
    ASSERT_TRUE(xml.SetDoc(c.doc));
    EXPECT_FALSE(xml.SetAttrib(c.name, c.value));  // no current element
    ASSERT_TRUE(xml.FindElem());
    ASSERT_TRUE(xml.SetAttrib(c.name, c.value));
    EXPECT_EQ(xml.GetDoc(), c.expected);
    // The value reads back unchanged, so the escaping on write and the decoding on read agree.
    EXPECT_EQ(xml.GetAttrib(c.name), c.value);
  }
}

// --- Saving ------------------------------------------------------------------------------------

TEST(XmlDocumentSave, WritesTheDeclaredEncodingWithoutAMark) {
  TempDir dir;
  XmlDocument xml;
  // The declaration names UTF-8; SetDoc's result is not checked here.
  xml.SetDoc(std::wstring(kDeclaration) + L"<a v=\"左键\"/>");
  std::filesystem::path utf8 = dir.Path() / "utf8.xml";
  ASSERT_TRUE(xml.Save(PathOf(utf8)));
  // The file is the document's UTF-8 bytes with no mark in front.
  EXPECT_EQ(ReadFileBytes(utf8), plat::ToUtf8(xml.GetDoc()));

  // Each case gives an encoding and the bytes é€左 must take in it; ISO-8859-1 has no byte for € or
  // 左, so they become '?' and the result reports conversion_loss.
  const struct {
    const wchar_t* declaration;
    std::string bytes;  // of the attribute value "é€左"
    bool loss;
  } cases[] = {
      {L"<?xml version=\"1.0\" encoding=\"GBK\"?>", "\xA8\xA6\x80\xD7\xF3", false},
      {L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\xE9??", true},
      {L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", std::string("\xE9\x00\xAC\x20\xE6\x5D", 6), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.declaration));
    const std::wstring doc = std::wstring(c.declaration) + L"<a v=\"é€左\"/>";
    ASSERT_TRUE(xml.SetDoc(doc));
    std::filesystem::path file = dir.Path() / "cp.xml";
    ASSERT_TRUE(xml.Save(PathOf(file)));
    EXPECT_NE(ReadFileBytes(file).find(c.bytes), std::string::npos);
    // conversion_loss appears exactly when some character could not be encoded.
    EXPECT_EQ(xml.GetResult().find(L"conversion_loss") != std::wstring::npos, c.loss);
    XmlDocument back;
    ASSERT_TRUE(back.Load(PathOf(file)));
    // A lossy file cannot read back to the same text, so only lossless cases compare it.
    if (!c.loss) {
      EXPECT_EQ(back.GetDoc(), doc);
    }
  }
  // Saving into a folder that does not exist fails and reports file_error.
  EXPECT_FALSE(xml.Save(dir.Folder() + L"no/such/folder/x.xml"));
  EXPECT_NE(xml.GetResult().find(L"file_error"), std::wstring::npos);
}

}  // namespace
