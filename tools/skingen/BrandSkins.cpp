/*
 * Paints the brand pictures with Cairo: an emblem made of a hexagonal ring around a chevron, a
 * word mark built from straight-stroked letters, and the frames of an animated busy ring. Letter
 * only adds path segments. WordMark gathers every letter of the word into one path and strokes it
 * once in a single colour and width. DrawEmblem is shared by the logo, the loading logo, the tray
 * icon and the busy ring. Each Paint function draws inside the frame's box, taking its size and,
 * for the ring, its index and count from the Frame.
 */
#include "tools/skingen/BrandSkins.h"

#include <cmath>
#include <string_view>

#include "tools/skingen/Shapes.h"

namespace skin {

using namespace theme;

namespace {

// The word mark's letters, drawn as angular strokes (chamfered corners) in a box whose left,
// top, width and height are the centre lines of the stroke.
void Letter(cairo_t* cr, char letter, double x, double y, double w, double h) {
  // The chamfer is 30% of the shorter side; for a 17 by 17.8 letter it is 5.1.
  const double ch = std::min(w, h) * 0.3;
  auto move = [&](double px, double py) { cairo_move_to(cr, x + px, y + py); };
  auto line = [&](double px, double py) { cairo_line_to(cr, x + px, y + py); };
  // Letters without a case add no path, but WordMark still advances past them by the full letter
  // width.
  switch (letter) {
    case 'O':
      // An octagon: a rectangle with all four corners chamfered, closed so the stroke joins
      // cleanly at the start.
      move(ch, 0), line(w - ch, 0), line(w, ch), line(w, h - ch), line(w - ch, h), line(ch, h), line(0, h - ch),
          line(0, ch);
      cairo_close_path(cr);
      break;
    case 'R':
      // The stem runs up from the bottom left, and the bowl comes back to the stem at mid height;
      // the path stays open there.
      move(0, h), line(0, 0), line(w - ch, 0), line(w, ch), line(w, h * 0.5 - ch * 0.6), line(w - ch * 0.6, h * 0.5),
          line(0, h * 0.5);
      // The leg is a separate sub-path, starting from the middle of the bowl's bottom edge.
      move(w * 0.5, h * 0.5), line(w, h);
      break;
    case 'V':
      move(0, 0), line(w / 2, h), line(w, 0);
      break;
    case 'E':
      move(w, 0), line(0, 0), line(0, h), line(w, h);
      move(0, h / 2), line(w * 0.78, h / 2);
      break;
    case 'K':
      move(0, 0), line(0, h);
      // The upper arm runs from the top right down to the stem at 62% of the height; the leg
      // starts partway along it.
      move(w, 0), line(0, h * 0.62);
      move(w * 0.36, h * 0.4), line(w, h);
      break;
    case 'D':
      move(0, 0), line(w - ch, 0), line(w, ch), line(w, h - ch), line(w - ch, h), line(0, h);
      cairo_close_path(cr);
      break;
    case 'I':
      move(0, 0), line(0, h);
      break;
    default:
      break;
  }
}

// Draws the word from (x, y): letters of the height, width and stroke, spaced by the gap.
// Returns the advance.
double WordMark(cairo_t* cr, std::string_view word, double x, double y, double w, double h, double stroke, double gap,
                const Rgba& c) {
  // Tracks the left edge of the next letter's outer stroke.
  double at = x;
  for (char letter : word) {
    // 'I' gets zero width, so it becomes a single vertical stroke, yet it still takes up stroke
    // plus gap.
    const double lw = letter == 'I' ? 0 : w;
    // Shifting by half the stroke and shrinking the height by one stroke keeps the stroked outline
    // inside the box from (x, y) with height h.
    Letter(cr, letter, at + stroke / 2, y + stroke / 2, lw, h - stroke);
    at += lw + stroke + gap;
  }
  SetColour(cr, c);
  cairo_set_line_width(cr, stroke);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // Square caps extend the open ends by half the stroke, so open letters reach the same outer
  // edges as closed ones. The cap is then set back to butt for later strokes on this context.
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The trailing gap is left out. With five full letters of width 17, stroke 3.2 and gap 5, the
  // result is 5 × 25.2 − 5 = 121.
  return at - gap - x;
}

// A pointed-top hexagon: the first vertex is straight above the centre, and each next vertex lies
// 60° further on.
void HexagonPath(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 6; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 3;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace

void DrawEmblem(cairo_t* cr, double x, double y, double size, bool backing) {
  // r is 0.48 of the size, so the hexagon stays just inside the square box.
  const double cx = x + size / 2, cy = y + size / 2, r = size * 0.48;
  // The ring is never thinner than 1.2; a 44-pixel emblem gets 3.3.
  const double ring = std::max(1.2, size * 0.075);
  if (backing) {
    HexagonPath(cr, cx, cy, r);
    Gradient(0, y, 0, y + size).Stop(0, Hex(0x222A33)).Stop(1, Hex(0x0E1114)).Use(cr);
    cairo_fill(cr);
  }
  // Inset by half the ring, so the outer side of the stroke lies close to the backing's outline.
  HexagonPath(cr, cx, cy, r - ring / 2);
  Gradient(0, y, 0, y + size).Stop(0, Hex(0xDCE3E9)).Stop(1, Hex(0x7D8995)).Use(cr);
  cairo_set_line_width(cr, ring);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  // The chevron: a thick V whose arms end on the upper flanks of the ring.
  const double s = size;
  // The chevron is one closed outline: an outer V whose point is at 0.3 of the size below the
  // centre, and an inner notch at 0.04 below it; both arms are flat at 0.2 above the centre.
  cairo_move_to(cr, cx - s * 0.27, cy - s * 0.2);
  cairo_line_to(cr, cx - s * 0.12, cy - s * 0.2);
  cairo_line_to(cr, cx, cy + s * 0.04);
  cairo_line_to(cr, cx + s * 0.12, cy - s * 0.2);
  cairo_line_to(cr, cx + s * 0.27, cy - s * 0.2);
  cairo_line_to(cr, cx, cy + s * 0.3);
  cairo_close_path(cr);
  Gradient(0, cy - s * 0.2, 0, cy + s * 0.3).Stop(0, kAccent.Shade(0.3)).Stop(1, kAccentMid).Use(cr);
  cairo_fill(cr);
}

void PaintLogo(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // A 44-pixel emblem, 10 pixels from the left and centred vertically.
  const double emblem = 44, ex = 10, ey = (f.h - emblem) / 2;
  // A soft accent halo behind the emblem.
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  Gradient::Radial(ex + emblem / 2, f.h / 2, 0, emblem * 0.9)
      .Stop(0, kAccent.WithAlpha(0.14))
      .Stop(1, kAccent.WithAlpha(0))
      .Use(cr);
  cairo_fill(cr);
  DrawEmblem(cr, ex, ey, emblem, true);
  const double x = 64;
  // Its returned width sets the spacing of the smaller line below it.
  const double width = WordMark(cr, "ORVEK", x, 15, 17, 21, 3.2, 5, kText);
  // "DRIVER" in small spaced capitals under the word mark, as wide as it.
  const double small = 6, stroke = 1.4, letters = 5 * small + stroke * 6;
  WordMark(cr, "DRIVER", x + 0.5, 42, small, 8, stroke, (width - letters) / 5, kAccent);
}

void PaintLoadingLogo(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double emblem = 36;
  // The same layout, smaller: a 36-pixel emblem, with the word mark beside it and both centred
  // vertically.
  DrawEmblem(cr, 4, (f.h - emblem) / 2, emblem, true);
  WordMark(cr, "ORVEK", 50, (f.h - 17) / 2, 14, 17, 2.8, 4.5, kText);
}

void PaintTrayIcon(Canvas& c, const Frame& f) {
  // The emblem is sized by the frame's width and placed at the top left.
  DrawEmblem(c.Cr(), 0, 0, f.w, true);
}

void PaintBusyRing(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // The ring's radius is 36% of the width, and its line is at least 3 pixels thick.
  const double cx = f.w / 2, cy = f.h / 2, r = f.w * 0.36, width = std::max(3.0, f.w * 0.07);
  // A faint full circle serves as the track under the comet.
  StrokeCircle(cr, cx, cy, r, width, Hex(0xFFFFFF, 0.08));
  // A comet running clockwise: its head at the picture's angle, its tail fading behind it.
  const double head = -M_PI / 2 + 2 * M_PI * f.index / f.count, tail = M_PI * 1.35;
  const int pieces = 36;
  // The tail is cut into 36 arcs, each on its own sub-path and stroked on its own. This lets
  // colour, alpha (t1²) and width (55% up to 100%) grow toward the head.
  for (int i = 0; i < pieces; ++i) {
    const double t0 = static_cast<double>(i) / pieces, t1 = static_cast<double>(i + 1) / pieces;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, head - tail * (1 - t0), head - tail * (1 - t1));
    SetColour(cr, kAccentDeep.Mix(kAccent, t1).WithAlpha(t1 * t1));
    cairo_set_line_width(cr, width * (0.55 + 0.45 * t1));
    cairo_stroke(cr);
  }
  // A white dot marks the head, with a radius of 0.62 of the line width.
  FillCircle(cr, cx + r * std::cos(head), cy + r * std::sin(head), width * 0.62, Hex(0xFFFFFF));
  // A backless emblem, 30% of the width, sits in the middle of the ring.
  const double emblem = f.w * 0.3;
  DrawEmblem(cr, cx - emblem / 2, cy - emblem / 2, emblem, false);
}

}  // namespace skin
