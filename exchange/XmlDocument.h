// The program's XML reader and writer.  The whole document is one wide text plus an index of
// its element positions; a cursor (parent, current and child element) walks it instead of a node
// tree.  New elements and attributes are spliced into the text, so a written file is exactly the
// text built: a line break ("\r\n") before every new element, no indentation.
//
// Readers: Load, FindElem of the root, IntoElem, FindElem of the children, GetAttrib, OutOfElem.
// Writers: SetDoc with the declaration, then AddElem / IntoElem / SetAttrib / OutOfElem, Save.
// Every operation returns false on failure; a failed navigation leaves the cursor where it was.
// Any text or file content is accepted without harm: parsing and navigation never recurse, so
// deep nesting and huge attribute values are fine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XmlDocument {
 public:
  // Options of AddElem.
  enum AddElemFlags : int {
    kElemNoLines = 1,    // no line breaks around the new element
    kElemWithCData = 2,  // the data as a CDATA section instead of escaped text
  };

  XmlDocument();

  // Reads the file (encoding by byte-order mark or declaration, see XmlEncoding.h) and parses it.
  // True only when the file was read and the document is well formed.  When the file cannot be
  // read the document is left as it was; an ill-formed file replaces it (with the positions that
  // could be parsed).  Files above kMaxFileBytes are not read.
  bool Load(const std::wstring& path);
  // Replaces the text (null or empty clears it) and parses it; true when well formed.
  bool SetDoc(const wchar_t* text);
  bool SetDoc(std::wstring_view text);
  const std::wstring& GetDoc() const { return m_doc; }
  // Writes the text in the encoding of its own XML declaration (UTF-8 without one), without a
  // byte-order mark.
  bool Save(const std::wstring& path);

  // The next sibling after the current element (from the first element of the level when none
  // is current) whose tag name is name (exact; empty or null matches any); it becomes current.
  bool FindElem(std::wstring_view name = {});
  bool FindElem(const wchar_t* name) { return FindElem(name ? std::wstring_view(name) : std::wstring_view()); }
  // The current element becomes the parent; the remembered child (set by OutOfElem, cleared by
  // FindElem and AddElem) becomes current, so the next FindElem searches the children from there.
  bool IntoElem();
  // The parent becomes current again (and remembers where the cursor was as its child).
  bool OutOfElem();
  // Back to the top level with nothing current, as after SetDoc.
  void ResetPos() { ResetCursor(); }

  // The decoded value of the current element's attribute; empty when it or the element is missing.
  std::wstring GetAttrib(std::wstring_view name) const;
  // The tag name of the current element; empty when none is current.
  std::wstring GetTagName() const;

  // Inserts an element after the current one (as the last child of the parent when none is
  // current) and makes it current: "<name>escaped data</name>", or "<name/>" without data.
  // Fails for an invalid name and for a second root element.
  bool AddElem(std::wstring_view name, std::wstring_view data = {}, int flags = 0);
  // Replaces the value of an attribute of the current element in place, or appends
  // ` name="value"` to its start tag.  The value is escaped, quotation marks included.
  bool SetAttrib(std::wstring_view name, std::wstring_view value);
  bool SetAttrib(std::wstring_view name, int value);  // decimal text

  // A short report of the last Load, SetDoc or Save: the encoding words of XmlEncoding.h,
  // "file_error", and the parse errors ("unended_start_tag", "lone_end_tag",
  // "unterminated_tag_syntax", "no_root_element", "root_has_sibling") with their offsets.
  const std::wstring& GetResult() const { return m_result; }
  bool IsWellFormed() const { return m_errors == 0; }

  static constexpr std::size_t kMaxFileBytes = 16u << 20;

 private:
  enum ElemFlags : std::uint32_t {
    kEmptyTag = 1,  // written as "<name/>"
    kUnended = 2,   // a start tag without its end tag (ill-formed document)
  };
  enum ParseErrors : unsigned {
    kUnendedStartTag = 1,
    kLoneEndTag = 2,
    kUnterminatedTag = 4,
    kNoRoot = 8,
    kRootHasSibling = 16,
  };

  // One element.  Index 0 stands for the document itself: its children are the top level.
  struct ElemPos {
    std::uint32_t start = 0;           // offset of "<"
    std::uint32_t length = 0;          // up to and including the end tag
    std::uint32_t startTagLength = 0;  // up to and including the start tag's ">"
    std::int32_t parent = 0;
    std::int32_t firstChild = 0;
    std::int32_t next = 0;
    std::int32_t prev = 0;
    std::uint32_t flags = 0;
    std::uint32_t End() const { return start + length; }
  };

  bool Parse();
  void ParseError(unsigned error, std::wstring_view word, std::size_t offset);
  std::size_t NameLength(std::int32_t index) const;
  std::wstring_view Name(std::int32_t index) const;
  std::size_t AttributeLimit(std::int32_t index) const;
  std::int32_t LastChild(std::int32_t parent) const;
  // Replaces text and moves the index with it.  inside: the innermost element holding the change
  // (0: the document); after: its child right before the change, 0 when the change comes before
  // all of inside's children.
  void Splice(std::size_t offset, std::size_t removed, std::wstring_view text, std::int32_t inside, std::int32_t after);
  void ShiftSubtree(std::int32_t root, std::int64_t delta);
  void ResetCursor();

  std::wstring m_doc;
  std::wstring m_result;
  std::vector<ElemPos> m_pos;
  std::int32_t m_iPosParent = 0;
  std::int32_t m_iPos = 0;
  std::int32_t m_iPosChild = 0;
  unsigned m_errors = 0;
};
