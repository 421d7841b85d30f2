/*
 * Implements XmlDocument by keeping the whole document as one wide string plus a flat vector of
 * ElemPos records, which are linked by parent, firstChild, next and prev indices, with record 0
 * standing for the document. Parse rebuilds that index from scratch in one forward pass, using an
 * explicit stack of open elements, and records error bits and a "word@offset" report; SetDoc and
 * Load feed it. FindElem, IntoElem and OutOfElem move the cursor trio of parent, current and
 * remembered child. AddElem and SetAttrib edit the text through Splice, which shifts the offsets
 * of every record after the change, so the index stays valid without a reparse. Offsets are
 * 32-bit, so every edit that grows the text is checked against kMaxChars first.
 */
#include "exchange/XmlDocument.h"

#include <cstdio>
#include <optional>

#include "exchange/XmlEncoding.h"
#include "exchange/XmlEntities.h"
#include "exchange/XmlSyntax.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/RegularFile.h"
#include "platform/os/TextConvert.h"

namespace {

using xml::EndsName;
using xml::IsBlank;
using xml::IsNameStart;

// Offsets are kept in 32 bits; longer texts are refused.
constexpr std::size_t kMaxChars = 0x7FFFFFFF;
// The result report keeps the first few parse errors only.
constexpr int kMaxReportedErrors = 16;

// The shared "not found" value for every find call in this file.
constexpr std::size_t npos = std::wstring_view::npos;

// Used by AddElem and SetAttrib to refuse names that would not read back as one name. The first
// character must pass IsNameStart, and no character may end a name, be '&', '!' or '?', lie below
// 0x20 or above 0x10FFFF, or be a surrogate value. An empty name fails.
bool IsValidName(std::wstring_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (wchar_t c : name) {
    auto u = static_cast<std::uint32_t>(c);
    if (EndsName(c) || c == L'&' || c == L'!' || c == L'?' || u < 0x20 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
      return false;
  }
  return true;
}

// The ">" that ends a declaration such as <!DOCTYPE ...>, which may hold quoted text, comments and an
// internal subset in brackets; npos when there is none.
std::size_t DeclarationEnd(std::wstring_view d, std::size_t from) {
  // depth counts the open '[' of an internal subset, so a '>' inside it does not end the
  // declaration. Quoted text and comments are jumped over whole, so a '>' inside them does not end
  // it either. For example, in <!DOCTYPE r [<!ENTITY e "x">]> the '>' after the entity is at depth
  // 1, so only the last '>' is returned.
  int depth = 0;
  for (std::size_t k = from; k < d.size(); ++k) {
    wchar_t c = d[k];
    if (c == L'"' || c == L'\'') {
      // An unmatched quotation mark means the declaration never ends.
      k = d.find(c, k + 1);
      if (k == npos) return npos;
    } else if (c == L'<' && d.substr(k).starts_with(L"<!--")) {
      k = d.find(L"-->", k + 4);
      if (k == npos) return npos;
      // k is left on the last '-' of "-->", and the loop's ++k then steps onto the '>', past the
      // comment.
      k += 2;
    } else if (c == L'[') {
      ++depth;
    } else if (c == L']' && depth > 0) {
      // A ']' with no '[' open is ignored instead of driving depth below zero.
      --depth;
    } else if (c == L'>' && depth == 0) {
      return k;
    }
  }
  return npos;
}

// Data as a CDATA section; a "]]>" inside it is split over two sections.
std::wstring CDataSection(std::wstring_view data) {
  // For "a]]>b", the first "]]>" is at 1. The code appends "a]]", then "]]><![CDATA[", and
  // continues from 3 with ">b". The result is <![CDATA[a]]]]><![CDATA[>b]]>, so no section
  // contains the closing sequence.
  std::wstring out = L"<![CDATA[";
  std::size_t from = 0;
  for (std::size_t at = data.find(L"]]>"); at != npos; at = data.find(L"]]>", from)) {
    out.append(data.substr(from, at + 2 - from));
    out += L"]]><![CDATA[";
    from = at + 2;
  }
  out.append(data.substr(from));
  out += L"]]>";
  return out;
}

}  // namespace

XmlDocument::XmlDocument() {
  // An empty text has no root, so a new document carries kNoRoot until AddElem adds a top-level
  // element.
  Parse();
}

void XmlDocument::ResetCursor() {
  m_iPosParent = m_iPos = m_iPosChild = 0;
}

// The error bit is always set. The text report counts the '@' marks it already holds and stops
// adding "word@offset" entries after kMaxReportedErrors.
void XmlDocument::ParseError(unsigned error, std::wstring_view word, std::size_t offset) {
  m_errors |= error;
  int reported = 0;
  for (wchar_t c : m_result) reported += c == L'@';
  if (reported >= kMaxReportedErrors) return;
  if (!m_result.empty()) m_result += L' ';
  m_result += word;
  m_result += L'@';
  m_result += std::to_wstring(offset);
}

// Starts from a reset cursor and a single document record. The result is true only when no error
// bit was set during the pass.
bool XmlDocument::Parse() {
  ResetCursor();
  m_errors = 0;
  m_pos.assign(1, ElemPos{});
  // Record 0 spans the whole text. Splice keeps its length equal to the text size after every
  // edit.
  m_pos[0].length = static_cast<std::uint32_t>(m_doc.size());

  const std::wstring_view d(m_doc);
  const std::size_t n = d.size();
  struct Open {
    std::int32_t index;
    std::size_t nameLength;
    std::int32_t lastChild;
  };
  // Each entry holds the element's index, its name length (to match end tags) and its last child
  // so far, so appending a sibling needs no walk of the list.
  std::vector<Open> open{{0, 0, 0}};  // the elements whose end tag is still to come; [0] = document

  // The new record starts with only its start tag as its length; when its end tag is found, the
  // length is widened. It is linked as the last child of the innermost open element.
  auto add = [&](std::size_t start, std::size_t tagLength, std::uint32_t flags) {
    ElemPos e;
    e.start = static_cast<std::uint32_t>(start);
    e.length = e.startTagLength = static_cast<std::uint32_t>(tagLength);
    e.flags = flags;
    Open& parent = open.back();
    e.parent = parent.index;
    auto index = static_cast<std::int32_t>(m_pos.size());
    if (parent.lastChild != 0) {
      e.prev = parent.lastChild;
      m_pos[parent.lastChild].next = index;
    } else {
      m_pos[parent.index].firstChild = index;
    }
    parent.lastChild = index;
    m_pos.push_back(e);
    return index;
  };
  // This closes an element implicitly, at an outer end tag or at the end of the text. The element
  // then reaches to at and is flagged kUnended, which AddElem uses to append at its end.
  auto unended = [&](const Open& o, std::size_t at) {
    ElemPos& e = m_pos[o.index];
    e.length = static_cast<std::uint32_t>(at - e.start);
    e.flags |= kUnended;
    ParseError(kUnendedStartTag, L"unended_start_tag", e.start);
  };
  // Returns the position after the closing sequence. When the closing sequence is missing, it
  // reports an error and returns n, which ends the scan.
  auto skipTo = [&](std::size_t lt, std::wstring_view opening, std::wstring_view closing) {
    std::size_t end = d.find(closing, lt + opening.size());
    if (end == npos) ParseError(kUnterminatedTag, L"unterminated_tag_syntax", lt);
    return end == npos ? n : end + closing.size();
  };

  std::size_t i = 0;
  while (i < n) {
    // Text between tags is never examined; only a '<' starts anything.
    const std::size_t lt = d.find(L'<', i);
    if (lt == npos) break;
    const std::wstring_view rest = d.substr(lt);
    // "<!--" and "<![CDATA[" are tested before the general "<!" case, because otherwise they would
    // be read as declarations.
    if (rest.starts_with(L"<!--")) {
      i = skipTo(lt, L"<!--", L"-->");
    } else if (rest.starts_with(L"<![CDATA[")) {
      i = skipTo(lt, L"<![CDATA[", L"]]>");
    } else if (rest.starts_with(L"<?")) {
      i = skipTo(lt, L"<?", L"?>");
    } else if (rest.starts_with(L"<!")) {
      std::size_t end = DeclarationEnd(d, lt + 2);
      if (end == npos) ParseError(kUnterminatedTag, L"unterminated_tag_syntax", lt);
      i = end == npos ? n : end + 1;
    } else if (rest.starts_with(L"</")) {
      std::size_t k = lt + 2;
      while (k < n && !EndsName(d[k])) ++k;
      const std::wstring_view name = d.substr(lt + 2, k - lt - 2);
      while (k < n && d[k] != L'>' && d[k] != L'<') ++k;
      // An end tag cut off by another '<' is reported, and scanning resumes at that '<' so the
      // following tag is still read.
      if (k >= n || d[k] == L'<') {
        ParseError(kUnterminatedTag, L"unterminated_tag_syntax", lt);
        i = k;
        continue;
      }
      // The innermost open element of that name; the ones opened inside it are unended.
      std::size_t depth = open.size();
      // The stack is walked from the innermost entry outwards, comparing names. For "<a><b></a>"
      // the stack is document, a, b. The name "a" matches at depth 2, so b becomes unended at
      // "</a>" and the stack shrinks to the document.
      while (depth > 1 && d.substr(m_pos[open[depth - 1].index].start + 1, open[depth - 1].nameLength) != name) {
        --depth;
      }
      if (depth > 1) {
        // Because depth is above 1 here, the descending u never wraps below zero.
        for (std::size_t u = open.size() - 1; u >= depth; --u) unended(open[u], lt);
        ElemPos& e = m_pos[open[depth - 1].index];
        e.length = static_cast<std::uint32_t>(k + 1 - e.start);
        open.resize(depth - 1);
      } else {
        // An end tag that matches no open element is reported and otherwise ignored.
        ParseError(kLoneEndTag, L"lone_end_tag", lt);
      }
      i = k + 1;
    } else if (lt + 1 < n && IsNameStart(d[lt + 1])) {
      std::size_t k = lt + 1;
      while (k < n && !EndsName(d[k])) ++k;
      const std::size_t nameLength = k - lt - 1;
      // The attributes, up to the ">" that ends the tag, read by the same rules as the attribute
      // scanner: name, optionally "=" and a quoted or plain value.  Anything else (a stray
      // quotation mark or "=", an "=" without a value, a "<") makes the tag unusable.
      bool closed = false;
      while (k < n) {
        wchar_t c = d[k];
        if (IsBlank(c) || c == L'/') {
          ++k;
          continue;
        }
        if (c == L'>') {
          closed = true;
          break;
        }
        if (c == L'<' || c == L'"' || c == L'\'' || c == L'=') break;
        while (k < n && !IsBlank(d[k]) && d[k] != L'=' && d[k] != L'/' && d[k] != L'"' && d[k] != L'\'' &&
               d[k] != L'>' && d[k] != L'<')
          ++k;
        const std::size_t afterName = k;
        while (k < n && IsBlank(d[k])) ++k;
        // A name with no '=' is a bare attribute. Scanning resumes right after the name, and the
        // loop top skips the blanks.
        if (k >= n || d[k] != L'=') {
          k = afterName;
          continue;
        }
        ++k;
        while (k < n && IsBlank(d[k])) ++k;
        if (k < n && (d[k] == L'"' || d[k] == L'\'')) {
          // A quoted value runs to its matching quotation mark, even across '>' or '<'. A missing
          // mark runs to the end of the text, leaving the tag unclosed.
          std::size_t quote = d.find(d[k], k + 1);
          k = quote == npos ? n : quote + 1;
        } else if (k < n && d[k] != L'>' && d[k] != L'/' && d[k] != L'<') {
          while (k < n && !IsBlank(d[k]) && d[k] != L'>' && d[k] != L'<') ++k;
        } else {
          // An '=' followed by '>', '/', '<' or the end of the text makes the tag unusable.
          break;
        }
      }
      if (!closed) {
        ParseError(kUnterminatedTag, L"unterminated_tag_syntax", lt);
        // In any other case the scan resumes one character past the stop, so it always advances.
        i = (k < n && d[k] == L'<') ? k : k + 1;  // go on at the "<" that cut the tag short
        continue;
      }
      // For "<a/>", lt is 0, nameLength is 1 and k is 3. Since d[2] is '/' and 2 > 1, the tag is
      // empty.
      const bool empty = d[k - 1] == L'/' && k - 1 > lt + nameLength;
      std::int32_t index = add(lt, k + 1 - lt, empty ? std::uint32_t{kEmptyTag} : 0u);
      // Empty-element tags never go on the stack, because there is no end tag to wait for.
      if (!empty) open.push_back({index, nameLength, 0});
      i = k + 1;
    } else {
      i = lt + 1;  // a "<" in text
    }
  }
  // Whatever is still open when the text ends becomes unended, reaching up to n.
  for (std::size_t u = open.size() - 1; u > 0; --u) unended(open[u], n);

  int roots = 0;
  // Counting stops at 2 because only none, one or more matters.
  for (std::int32_t c = m_pos[0].firstChild; c != 0 && roots < 2; c = m_pos[c].next) ++roots;
  if (roots == 0) ParseError(kNoRoot, L"no_root_element", 0);
  // The offset reported is that of the second top-level element.
  if (roots > 1) ParseError(kRootHasSibling, L"root_has_sibling", m_pos[m_pos[m_pos[0].firstChild].next].start);
  return m_errors == 0;
}

bool XmlDocument::SetDoc(const wchar_t* text) {
  // A null pointer is treated as empty text.
  return SetDoc(text ? std::wstring_view(text) : std::wstring_view());
}

bool XmlDocument::SetDoc(std::wstring_view text) {
  m_result.clear();
  // The document is cleared and reparsed so the index matches the empty text. The report is then
  // overwritten, replacing Parse's no-root word with "document_too_large".
  if (text.size() > kMaxChars) {
    m_doc.clear();
    Parse();
    m_result = L"document_too_large";
    return false;
  }
  m_doc.assign(text);
  return Parse();
}

// The document is replaced only after both the read and the size check succeed. The report then
// holds the decoder's encoding words followed by Parse's errors.
bool XmlDocument::Load(const std::wstring& path) {
  // A folder, a FIFO or a device in the file's place is refused without waiting on it.
  std::optional<std::string> bytes = plat::ReadRegularFile(plat::ToUtf8(path), kMaxFileBytes);
  if (!bytes) {
    m_result = L"file_error";
    return false;
  }
  std::wstring report;
  std::wstring text = xml::DecodeDocumentBytes(*bytes, report);
  // Decoded text longer than kMaxChars could not be indexed with 32-bit offsets.
  if (text.size() > kMaxChars) {
    m_result = L"file_error";
    return false;
  }
  m_doc = std::move(text);
  m_result = std::move(report);
  return Parse();
}

bool XmlDocument::Save(const std::wstring& path) {
  m_result.clear();
  // The encoding words go into m_result first, and "file_error" is appended when the write fails.
  std::string bytes = xml::EncodeDocumentText(m_doc, m_result);
  // A failed write leaves the file that was there, not a cut one.
  bool ok = plat::WriteFileAtomically(plat::ToUtf8(path), bytes);
  if (!ok) m_result += m_result.empty() ? L"file_error" : L" file_error";
  return ok;
}

// Counts name characters only within the start tag, so the count never runs past its '>'.
std::size_t XmlDocument::NameLength(std::int32_t index) const {
  const ElemPos& e = m_pos[index];
  std::size_t k = e.start + 1, end = e.start + e.startTagLength;
  while (k < end && !EndsName(m_doc[k])) ++k;
  return k - e.start - 1;
}

std::wstring_view XmlDocument::Name(std::int32_t index) const {
  return std::wstring_view(m_doc).substr(m_pos[index].start + 1, NameLength(index));
}

// For <a x="1"/> at offset 0, startTagLength is 10, so the limit is 9 (the '>'). Because the tag
// is empty, the limit becomes 8 (the '/'), and the '/' is never read as part of an attribute.
std::size_t XmlDocument::AttributeLimit(std::int32_t index) const {
  const ElemPos& e = m_pos[index];
  std::size_t limit = e.start + e.startTagLength - 1;  // the ">"
  if ((e.flags & kEmptyTag) != 0) --limit;             // the "/" before it
  return limit;
}

// Walks the whole sibling list. AddElem uses it when nothing is current.
std::int32_t XmlDocument::LastChild(std::int32_t parent) const {
  std::int32_t last = 0;
  for (std::int32_t c = m_pos[parent].firstChild; c != 0; c = m_pos[c].next) last = c;
  return last;
}

bool XmlDocument::FindElem(std::wstring_view name) {
  // With nothing current, the search starts at the level's first child; otherwise it starts after
  // the current element, so repeated calls step through same-named siblings. When nothing matches,
  // the cursor is not touched.
  std::int32_t c = m_iPos != 0 ? m_pos[m_iPos].next : m_pos[m_iPosParent].firstChild;
  for (; c != 0; c = m_pos[c].next) {
    if (name.empty() || Name(c) == name) {
      m_iPos = c;
      // The remembered child is dropped so a following IntoElem starts before the first child.
      m_iPosChild = 0;
      return true;
    }
  }
  return false;
}

bool XmlDocument::IntoElem() {
  if (m_iPos == 0) return false;
  m_iPosParent = m_iPos;
  // A remembered child of 0 leaves nothing current, so the next FindElem searches from the first
  // child.
  m_iPos = m_iPosChild;
  m_iPosChild = 0;
  return true;
}

bool XmlDocument::OutOfElem() {
  // Fails at the top level, where there is no parent to return to.
  if (m_iPosParent == 0) return false;
  m_iPosChild = m_iPos;
  m_iPos = m_iPosParent;
  m_iPosParent = m_pos[m_iPos].parent;
  return true;
}

std::wstring XmlDocument::GetTagName() const {
  return m_iPos != 0 ? std::wstring(Name(m_iPos)) : std::wstring();
}

// Scans from right after the tag name up to AttributeLimit. The first attribute with exactly this
// name stops the scan, and its value is decoded. A missing attribute and an empty value both give
// an empty result.
std::wstring XmlDocument::GetAttrib(std::wstring_view name) const {
  if (m_iPos == 0 || name.empty()) return {};
  const std::wstring_view d(m_doc);
  std::wstring value;
  xml::ScanAttributes(d, m_pos[m_iPos].start + 1 + NameLength(m_iPos), AttributeLimit(m_iPos),
                      [&](const xml::AttribSpan& a) {
                        if (d.substr(a.nameStart, a.nameEnd - a.nameStart) != name) return false;
                        value = xml::DecodeReferences(d.substr(a.valueStart, a.valueEnd - a.valueStart));
                        return true;
                      });
  return value;
}

// Walks the subtree in preorder without recursion, adding delta to each start. It descends through
// firstChild, otherwise climbs through parent until a node has a next sibling, and stops on
// returning to root. Lengths are unchanged because the edit lies outside these elements.
void XmlDocument::ShiftSubtree(std::int32_t root, std::int64_t delta) {
  std::int32_t e = root;
  while (true) {
    m_pos[e].start = static_cast<std::uint32_t>(m_pos[e].start + delta);
    if (m_pos[e].firstChild != 0) {
      e = m_pos[e].firstChild;
      continue;
    }
    while (e != root && m_pos[e].next == 0) e = m_pos[e].parent;
    if (e == root) return;
    e = m_pos[e].next;
  }
}

void XmlDocument::Splice(std::size_t offset, std::size_t removed, std::wstring_view text, std::int32_t inside,
                         std::int32_t after) {
  m_doc.replace(offset, removed, text);
  const auto delta = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(removed);
  m_pos[0].length = static_cast<std::uint32_t>(m_doc.size());
  // When inside is 0, only the text and record 0 change; no element record moves.
  if (inside == 0 || delta == 0) return;
  // Positions follow document order along the tree: what comes after the change is the part of
  // inside's children behind it, then the following siblings of inside and of each ancestor.
  for (std::int32_t c = after != 0 ? m_pos[after].next : m_pos[inside].firstChild; c != 0; c = m_pos[c].next) {
    ShiftSubtree(c, delta);
  }
  // Each ancestor from inside upwards grows by delta, and its later siblings shift. The loop ends
  // before record 0, whose length was set above.
  for (std::int32_t a = inside; a != 0; a = m_pos[a].parent) {
    m_pos[a].length = static_cast<std::uint32_t>(m_pos[a].length + delta);
    for (std::int32_t c = m_pos[a].next; c != 0; c = m_pos[c].next) ShiftSubtree(c, delta);
  }
}

// Builds the element text, picks one of three insertion shapes, checks the size, splices, and then
// links the new record and makes it current.
bool XmlDocument::AddElem(std::wstring_view name, std::wstring_view data, int flags) {
  if (!IsValidName(name)) return false;
  const std::int32_t parent = m_iPosParent;
  if (parent == 0 && m_pos[0].firstChild != 0) return false;  // a document has one root element
  const std::wstring_view newline = (flags & kElemNoLines) != 0 ? L"" : L"\r\n";

  std::wstring elem = L"<";
  elem += name;
  std::size_t startTagLength;
  if (data.empty()) {
    elem += L"/>";
    startTagLength = elem.size();
  } else {
    elem += L'>';
    startTagLength = elem.size();
    elem += (flags & kElemWithCData) != 0 ? CDataSection(data) : xml::EscapeText(data);
    elem += L"</";
    elem += name;
    elem += L'>';
  }

  // The new element goes after the current one, or after the parent's last child. prev is 0 only
  // when the parent has no children.
  const std::int32_t prev = m_iPos != 0 ? m_iPos : LastChild(parent);
  std::size_t offset, removed = 0, elemOffset;
  std::wstring text;
  const ElemPos& p = m_pos[parent];
  bool rewriteParent = false;
  std::size_t parentStartTag = 0;
  if (prev != 0 || parent == 0 || (p.flags & kUnended) != 0) {
    // After the previous sibling, at the end of the document, or at the end of an unended element.
    offset = prev != 0 ? m_pos[prev].End() : p.End();
    // After XmlBuilder's declaration, which ends in "\r\n", the root starts on the following line
    // with no extra break.
    bool lineStart = prev == 0 && (offset == 0 || m_doc[offset - 1] == L'\n');
    if (!lineStart) text = newline;
    elemOffset = text.size();
    text += elem;
  } else if ((p.flags & kEmptyTag) != 0) {
    // "<parent .../>" becomes "<parent ...>", the new element, "</parent>".
    std::size_t keep = AttributeLimit(parent);
    while (keep > p.start + 1 && IsBlank(m_doc[keep - 1])) --keep;
    std::wstring parentName(Name(parent));
    text.assign(m_doc, p.start, keep - p.start);
    text += L'>';
    // The parent's new start-tag length is kept for after Splice, because Splice changes only
    // starts and lengths.
    parentStartTag = text.size();
    text += newline;
    elemOffset = text.size();
    text += elem;
    text += newline;
    text += L"</" + parentName + L">";
    offset = p.start;
    removed = p.length;
    rewriteParent = true;
  } else {
    // A start and an end tag without child elements: before the end tag, which gets its own line.
    std::size_t endTag = m_doc.rfind(L'<', p.End() - 1);
    offset = (endTag == npos || endTag < p.start + p.startTagLength) ? p.End() : endTag;
    text = newline;
    elemOffset = text.size();
    text += elem;
    text += newline;
  }
  // The size is checked before anything changes, so a refused insert leaves the text and the index
  // as they were.
  if (m_doc.size() - removed + text.size() > kMaxChars) return false;

  // The new record is not in the index yet, so Splice does not shift it.
  Splice(offset, removed, text, parent, prev);
  if (rewriteParent) {
    m_pos[parent].startTagLength = static_cast<std::uint32_t>(parentStartTag);
    m_pos[parent].flags &= ~static_cast<std::uint32_t>(kEmptyTag);
  }
  ElemPos e;
  // elemOffset is the position of '<' within the inserted text, after any leading line break or
  // rewritten parent start tag.
  e.start = static_cast<std::uint32_t>(offset + elemOffset);
  e.length = static_cast<std::uint32_t>(elem.size());
  e.startTagLength = static_cast<std::uint32_t>(startTagLength);
  e.parent = parent;
  e.prev = prev;
  // The new record goes between prev and prev's old next sibling.
  e.next = prev != 0 ? m_pos[prev].next : 0;
  e.flags = data.empty() ? std::uint32_t{kEmptyTag} : 0u;
  auto index = static_cast<std::int32_t>(m_pos.size());
  if (prev != 0) {
    m_pos[prev].next = index;
  } else {
    m_pos[parent].firstChild = index;
  }
  if (e.next != 0) m_pos[e.next].prev = index;
  m_pos.push_back(e);
  m_iPos = index;
  m_iPosChild = 0;
  // Only the no-root bit is cleared; other parse errors stay.
  if (parent == 0) m_errors &= ~static_cast<unsigned>(kNoRoot);
  return true;
}

bool XmlDocument::SetAttrib(std::wstring_view name, std::wstring_view value) {
  if (m_iPos == 0 || !IsValidName(name)) return false;
  const std::size_t from = m_pos[m_iPos].start + 1 + NameLength(m_iPos);
  const std::size_t limit = AttributeLimit(m_iPos);
  std::optional<xml::AttribSpan> found;
  xml::ScanAttributes(m_doc, from, limit, [&](const xml::AttribSpan& a) {
    // Names are compared exactly, and the first match is used.
    if (m_doc.compare(a.nameStart, a.nameEnd - a.nameStart, name) != 0) return false;
    found = a;
    return true;
  });
  const std::wstring escaped = xml::EscapeAttrib(value);
  std::size_t offset, removed;
  std::wstring text;
  if (found && found->quoted) {
    // A quoted value with no closing mark runs up to the limit, so it is refused rather than
    // rewritten.
    if (found->valueEnd >= limit) return false;  // its closing quotation mark is missing
    offset = found->valueStart;
    removed = found->valueEnd - found->valueStart;
    text = escaped;
  } else if (found) {  // name=value without quotation marks, or a bare name
    offset = found->nameEnd;
    removed = found->valueEnd - found->nameEnd;
    text = L"=\"" + escaped + L"\"";
  } else {
    // The new attribute goes after the last non-blank before the limit, so "<a />" becomes <a
    // x="1" />.
    offset = limit;
    while (offset > from && IsBlank(m_doc[offset - 1])) --offset;
    removed = 0;
    text = L" ";
    text += name;
    text += L"=\"" + escaped + L"\"";
  }
  if (m_doc.size() - removed + text.size() > kMaxChars) return false;
  // after is 0 because the edit sits in the start tag, before every child. The start tag grows by
  // the same delta, which is set on the next line.
  Splice(offset, removed, text, m_iPos, 0);
  m_pos[m_iPos].startTagLength = static_cast<std::uint32_t>(m_pos[m_iPos].startTagLength + text.size() - removed);
  return true;
}

bool XmlDocument::SetAttrib(std::wstring_view name, int value) {
  // std::to_wstring gives decimal text, with a leading '-' for negative values.
  return SetAttrib(name, std::to_wstring(value));
}
