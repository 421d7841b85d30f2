/*
 * Splits an edit field's text into display lines and measures every character boundary with the
 * font of the given DC. Build fills m_pos with each boundary's x, counted from the start of its
 * paragraph. AddParagraph then cuts each paragraph into EditLine entries, wrapping by those widths
 * and setting each line's alignment offset. LineOf, XOf and IndexAt map between character indexes,
 * lines and content x using only m_pos and m_lines, so their answers match the text and options of
 * the last Build.
 */
#include "platform/window/EditLayout.h"

#include <algorithm>

#include "platform/gfx/GdiText.h"

namespace plat {

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == 0x3000;
}
bool IsBreak(wchar_t c) {
  return c == L'\r' || c == L'\n';
}

}  // namespace

bool IsBreakAnywhereChar(wchar_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  return (u >= 0x2E80 && u <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
         (u >= 0xAC00 && u <= 0xD7AF) ||  // Hangul
         (u >= 0xF900 && u <= 0xFAFF) ||  // compatibility ideographs
         (u >= 0xFF00 && u <= 0xFFEF) ||  // full-width forms
         (u >= 0x20000 && u <= 0x3FFFF);  // supplementary ideographs
}

void EditLayout::Build(gfx::HDC dc, const std::wstring& text, const Options& options) {
  const int n = static_cast<int>(text.size());
  m_pos.assign(text.size() + 1, 0);
  m_lines.clear();
  m_contentWidth = 0;
  SIZE one;
  // An empty string's extent gives the font's line height, kept at least 1.
  gfx::GetTextExtentPoint32W(dc, L"", 0, &one);
  m_lineHeight = std::max<int>(1, one.cy);

  // Writes the cumulative width of start..k into m_pos[k + 1]; if measuring fails, the paragraph's
  // boundaries keep 0.
  auto measure = [&](int start, int end) {
    if (end <= start) return;
    std::vector<INT> dx(static_cast<std::size_t>(end - start));
    SIZE size;
    if (!gfx::GetTextExtentExPointW(dc, text.data() + start, end - start, 0, nullptr, dx.data(), &size)) return;
    for (int i = start; i < end; ++i) m_pos[static_cast<std::size_t>(i) + 1] = dx[static_cast<std::size_t>(i - start)];
  };

  if (!options.multiline) {
    measure(0, n);
    // A single-line field becomes one unwrapped line holding the whole text, break characters
    // included.
    AddParagraph(text, 0, n, n, Options{false, false, options.align, options.viewWidth});
    return;
  }
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (!IsBreak(text[static_cast<std::size_t>(i)])) continue;
    int next = i + 1;
    if (text[static_cast<std::size_t>(i)] == L'\r' && next < n && text[static_cast<std::size_t>(next)] == L'\n') ++next;
    measure(start, i);
    // The boundary between \r and \n gets the x of the break; the next paragraph's first boundary
    // stays 0 from the assign above.
    for (int k = i + 1; k < next; ++k) m_pos[static_cast<std::size_t>(k)] = m_pos[static_cast<std::size_t>(i)];
    AddParagraph(text, start, i, next, options);
    start = next;
    i = next - 1;
  }
  measure(start, n);
  AddParagraph(text, start, n, n, options);
}

void EditLayout::AddParagraph(const std::wstring& text, int start, int end, int next, const Options& options) {
  auto at = [&](int i) { return m_pos[static_cast<std::size_t>(i)]; };
  auto ch = [&](int i) { return text[static_cast<std::size_t>(i)]; };
  auto add = [&](int s, int e, int nx) {
    int trimmed = e;
    // Only a line ended by wrapping, and not the paragraph's last, drops its trailing blanks from
    // its width.
    if (nx == e && e < end) {
      while (trimmed > s && IsBlank(ch(trimmed - 1))) --trimmed;  // blanks hang past the wrap
    }
    EditLine line{s, e, nx, 0, at(trimmed) - at(s)};
    const int room = options.viewWidth - line.width;
    if (room > 0) {
      // Example: viewWidth 100 and width 60 give x 20 when centred and 39 when right-aligned; a
      // line as wide as the view or wider stays at 0.
      if (options.align == EditAlign::Center) line.x = room / 2;
      if (options.align == EditAlign::Right) line.x = room - 1;  // a pixel for the caret at the end
    }
    m_contentWidth = std::max(m_contentWidth, line.width);
    m_lines.push_back(line);
  };

  const int width = std::max(1, options.viewWidth);
  if (!options.wrap) {
    add(start, end, next);
    return;
  }
  int s = start;
  while (at(end) - at(s) > width) {
    // The furthest boundary that still fits (at least one character per line).
    int fit = s + 1;
    while (fit < end && at(fit + 1) - at(s) <= width) ++fit;
    int cut;
    if (IsBlank(ch(fit))) {
      cut = fit;
      while (cut < end && IsBlank(ch(cut))) ++cut;  // the blanks stay on this line
    } else {
      cut = fit;
      while (cut > s + 1 && !(IsBlank(ch(cut - 1)) || IsBreakAnywhereChar(ch(cut - 1)) || IsBreakAnywhereChar(ch(cut))))
        --cut;
      // Boundary s + 1 is checked last; if it is no break opportunity either, the word is split at
      // fit.
      if (cut == s + 1 && !(IsBlank(ch(s)) || IsBreakAnywhereChar(ch(s)) || IsBreakAnywhereChar(ch(s + 1))))
        cut = fit;  // one word wider than the line: break inside it
    }
    // Blanks that run to the paragraph's end leave nothing to carry over, so the rest becomes the
    // last line.
    if (cut >= end) break;
    add(s, cut, cut);
    s = cut;
  }
  add(s, end, next);
}

int EditLayout::LineOf(int index) const {
  // Finds the last line whose start is at most index; an index inside a break falls on the line
  // before it.
  auto it = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                             [](int i, const EditLine& line) { return i < line.start; });
  if (it == m_lines.begin()) return 0;
  return static_cast<int>(it - m_lines.begin()) - 1;
}

int EditLayout::XOf(int index) const {
  if (m_lines.empty()) return 0;
  const EditLine& line = Line(LineOf(index));
  // Indexes past the line's end, inside its break, give the x of the line end.
  const int i = std::clamp(index, line.start, line.end);
  return line.x + m_pos[static_cast<std::size_t>(i)] - m_pos[static_cast<std::size_t>(line.start)];
}

int EditLayout::IndexAt(int lineIndex, int x) const {
  if (m_lines.empty()) return 0;
  const EditLine& line = Line(std::clamp(lineIndex, 0, LineCount() - 1));
  // On a wrapped line the boundary at its end is the next line's start: stop before it.
  const bool wrapped = line.next == line.end && line.end < TextLength();
  const int last = wrapped && line.end > line.start ? line.end - 1 : line.end;
  // target is in the same paragraph-relative units as m_pos.
  const int target = x - line.x + m_pos[static_cast<std::size_t>(line.start)];
  int best = line.start;
  for (int i = line.start; i <= last; ++i) {
    const int px = m_pos[static_cast<std::size_t>(i)];
    if (px > target) {
      const int prev = m_pos[static_cast<std::size_t>(best)];
      // The nearer boundary wins, ties going to the earlier: with boundaries at 10 and 20, x 14
      // and 15 give the one at 10, and 16 the one at 20.
      return (target - prev <= px - target) ? best : i;
    }
    best = i;
  }
  return best;
}

}  // namespace plat
