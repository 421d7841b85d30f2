// The lines of an edit window's text: where each line starts and ends, where every character
// boundary lies, and which boundary a point is nearest to.  Positions are in content
// coordinates: x from the left edge of the text area before horizontal scrolling, lines
// counted from the first.  Line breaks are "\r\n", "\n" or "\r" in multi-line text; the break
// belongs to no line.  Wrapped lines break after blanks, around Chinese characters, and inside
// a word that is wider than the text area.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"

namespace plat {

struct EditLine {
  int start = 0;  // first character
  int end = 0;    // one past the last character shown on the line (the break excluded)
  int next = 0;   // first character of the next line (after the break)
  int x = 0;      // content x of the line's start (alignment)
  int width = 0;  // width of the characters start ... end (trailing blanks of a wrapped line excluded)
};

enum class EditAlign { Left, Center, Right };

class EditLayout {
 public:
  struct Options {
    bool multiline = false;
    bool wrap = false;  // multi-line only: break lines at viewWidth
    EditAlign align = EditAlign::Left;
    int viewWidth = 0;  // width of the text area in pixels
  };

  // Measures the text with the font selected into dc.
  void Build(gfx::HDC dc, const std::wstring& text, const Options& options);

  int LineCount() const { return static_cast<int>(m_lines.size()); }
  const EditLine& Line(int line) const { return m_lines[static_cast<std::size_t>(line)]; }
  // The line that shows the boundary before character index (a boundary where a wrapped line
  // ends belongs to the next line).
  int LineOf(int index) const;
  // Content x of the boundary before character index.
  int XOf(int index) const;
  // The boundary of a line nearest to content x.
  int IndexAt(int line, int x) const;
  // Width of the widest line.
  int ContentWidth() const { return m_contentWidth; }
  int LineHeight() const { return m_lineHeight; }
  int TextLength() const { return static_cast<int>(m_pos.size()) - 1; }

 private:
  void AddParagraph(const std::wstring& text, int start, int end, int next, const Options& options);

  std::vector<int> m_pos;  // x of each boundary from the start of its paragraph
  std::vector<EditLine> m_lines;
  int m_contentWidth = 0;
  int m_lineHeight = 0;
};

// True for a character that wraps like a Chinese one: a line may break before or after it.
bool IsBreakAnywhereChar(wchar_t c);

}  // namespace plat
