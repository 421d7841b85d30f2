// Internal to the drawing layer: the one Pango text engine of the process, shared by the GDI text
// calls (DrawText, ExtTextOut, GetTextExtentPoint32) and by Graphics::DrawString/MeasureString.
//
// Faces: the program names Windows faces ("Segoe UI", "Arial", "Microsoft YaHei", "楷体" ...).
// The engine runs on its own fontconfig configuration: the system's, plus aliases set up in code
// (FaceAliases in TextEngine.cpp) that send each of those names to an installed face — DejaVu or
// Liberation for Latin text, Noto Sans CJK SC / Noto Serif CJK SC for Chinese.  Text that holds
// Chinese characters is laid out with the language zh-cn, so fontconfig and the CJK fonts use the
// Simplified Chinese forms.  Sizes are pixels.
//
// Cost: one font map and two Pango contexts (anti-aliased and not) for the process; laid-out
// texts are kept in a least-recently-used cache, so drawing the same label again only renders
// glyphs.  All calls are serialised by one lock (Pango objects are not thread-safe).
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx::detail {

struct FontSpec {
  std::string family;  // UTF-8 face name, as the program gives it
  double pixelSize = 12;  // em height in pixels
  int weight = 400;       // 100 ... 900, 400 regular, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool operator==(const FontSpec&) const = default;
};

enum class TextAlign { Near, Center, Far };
enum class TextEllipsis { None, End, Middle };
enum class TextPrefix { None, Show, Hide };  // '&' marks: kept as text, underline the next character, drop

struct TextFormat {
  TextAlign align = TextAlign::Near;
  TextAlign lineAlign = TextAlign::Near;  // vertical
  bool wrap = false;        // break lines at the box width (word, then character)
  bool singleLine = false;  // line feeds do not break the line
  TextEllipsis ellipsis = TextEllipsis::None;
  TextPrefix prefix = TextPrefix::None;
  bool antialias = true;
  bool operator==(const TextFormat&) const = default;
};

struct TextBox {
  double x = 0, y = 0;  // top-left of the text's logical box
  double width = 0, height = 0;
  int lines = 0;
  bool ellipsized = false;
};

struct FontMetrics {
  double ascent = 0, descent = 0;
  double height = 0;  // line height
  double averageCharWidth = 0;
  double maxCharWidth = 0;
};

class TextEngine {
 public:
  static TextEngine& Instance();

  // Lays the text out in the box (x, y, width, height).  A width of 0 or less is unlimited:
  // no wrapping or ellipsis, and the horizontal alignment is about x (near: starts at x, centre:
  // centred on x, far: ends at x); a height of 0 or less likewise for the vertical alignment.
  // Returns where the text's logical box lies.
  TextBox Place(std::wstring_view text, const FontSpec& font, const TextFormat& format, double x, double y,
                double width, double height);
  // Place, then draws the text with the current source of cr.  Returns the box.
  TextBox Draw(cairo_t* cr, std::wstring_view text, const FontSpec& font, const TextFormat& format, double x, double y,
               double width, double height);

  // The x offset of every character boundary of one line of text laid out from x = 0 (single
  // line, no wrap): element i is the leading edge of character i, the last element the line's
  // width; text.size() + 1 values, never decreasing.
  std::vector<double> CaretStops(std::wstring_view text, const FontSpec& font, bool antialias);

  FontMetrics Metrics(const FontSpec& font);
  // The em size that gives a cell (ascent + descent) of cellHeight pixels for this face.
  double EmSizeForCellHeight(const FontSpec& font, double cellHeight);

  // True when the face is installed or is one of the aliased Windows faces.
  bool FamilyAvailable(const std::string& family);
  // Adds a font file to the process's faces; returns the family names it brings (empty when the
  // file is not a font).
  std::vector<std::string> AddFontFile(const std::string& path);

  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

 private:
  TextEngine();
  ~TextEngine();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// True when the text holds Chinese characters (CJK ideographs, CJK punctuation, full-width forms).
bool HasChineseText(std::wstring_view text);

}  // namespace gfx::detail
