/*
 * Paints the skin's small icons with cairo, one frame at a time, where the frame's index selects
 * the state drawn. Tab and function-type painters pass a glyph function to a shared helper, which
 * centres the glyph in the frame, sizes it from the frame width and colours it from the index.
 * Button icons pick their colours from their own index-to-colour tables. The battery is painted as
 * three separate pictures: the body, a level strip and a charging bolt.
 */
#include "tools/skingen/IconSkins.h"

#include <cmath>

#include "tools/skingen/Glyphs.h"
#include "tools/skingen/Shapes.h"

namespace skin {

using namespace theme;

namespace {

using GlyphFn = void (*)(cairo_t*, double, double, double, double, const Rgba&);

// Tab icons follow the tab item: grey at rest, white when hovered, accent when selected.
Rgba TabColour(int index) {
  // Only the remainder by 4 counts, so an index of 5 gives the same colour as 1 (kText), and
  // anything past 2 falls to kGlyphOff.
  switch (index % 4) {
    case 0:
      return kGlyph;
    case 1:
      return kText;
    case 2:
      return kAccent;
    default:
      return kGlyphOff;
  }
}

void TabIcon(Canvas& c, const Frame& f, GlyphFn glyph) {
  // The glyph is centred in the frame and spans three quarters of its width with a 1.6 stroke; a
  // 24-pixel frame gives an 18-pixel glyph centred at (12, 12).
  glyph(c.Cr(), f.w / 2, f.h / 2, f.w * 0.75, 1.6, TabColour(f.index));
}

// Function-type icons sit beside white text, and turn accent with the selected row.
void KeyTypeIcon(Canvas& c, const Frame& f, GlyphFn glyph) {
  // Only index 0 gets the shaded grey; every other index, not just 1, is drawn in accent.
  glyph(c.Cr(), f.w / 2, f.h / 2, f.w * 0.7, 1.6, f.index == 0 ? kGlyph.Shade(0.25) : kAccent);
}

// Icons on push buttons are white like the button text, accent when hovered.
Rgba ButtonIconColour(int index) {
  // Same four-state order as TabColour, so index 5 wraps to case 1 and gives kAccent.
  switch (index % 4) {
    case 0:
      return kText;
    case 1:
      return kAccent;
    case 2:
      return kAccentMid;
    default:
      return kGlyphOff;
  }
}

// The hover and pressed states are kRecord shaded by +0.25 and -0.25, so the states stay in the
// record colour family.
Rgba RecordColour(int index) {
  switch (index % 4) {
    case 0:
      return kRecord;
    case 1:
      return kRecord.Shade(0.25);
    case 2:
      return kRecord.Shade(-0.25);
    default:
      return kGlyphOff;
  }
}

}  // namespace

void PaintTabHome(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::House);
}
void PaintTabKeys(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::Mouse);
}
void PaintTabPerformance(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::Gauge);
}
void PaintTabMacro(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::MacroList);
}
void PaintTabText(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::Document);
}
void PaintTabLighting(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::Bulb);
}
void PaintTabSettings(Canvas& c, const Frame& f) {
  TabIcon(c, f, glyph::Sliders);
}

void PaintKeyTypeDefault(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::CircularArrow);
}
void PaintKeyTypeMouse(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Mouse);
}
void PaintKeyTypeKeyboard(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Keyboard);
}
void PaintKeyTypeMacro(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::MacroList);
}
void PaintKeyTypeMedia(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Note);
}
void PaintKeyTypeShortcut(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Bolt);
}
void PaintKeyTypeDisabled(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Blocked);
}
void PaintKeyTypeProgram(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::AppWindow);
}
void PaintKeyTypeWebPage(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Globe);
}
void PaintKeyTypeText(Canvas& c, const Frame& f) {
  KeyTypeIcon(c, f, glyph::Bubble);
}

void PaintArrowUpIcon(Canvas& c, const Frame& f) {
  // Sized to half the frame width, so a 20-pixel frame gives a 10-pixel chevron.
  glyph::Chevron(c.Cr(), f.w / 2, f.h / 2, f.w / 2, 1.6, ButtonIconColour(f.index), true);
}

void PaintRecordIcon(Canvas& c, const Frame& f) {
  const Rgba colour = RecordColour(f.index);
  // A ring radius of w/2 - 1.5 keeps the 1.2-wide stroke inside the frame: with w = 20 the radius
  // is 8.5, and the stroke's outer edge at 9.1 stays within the 10-pixel half width.
  StrokeCircle(c.Cr(), f.w / 2, f.h / 2, f.w / 2 - 1.5, 1.2, colour.WithAlpha(0.8));
  // The centre dot's radius is 22% of the width, so 4.4 pixels in a 20-pixel frame.
  FillCircle(c.Cr(), f.w / 2, f.h / 2, f.w * 0.22, colour);
}

void PaintStopRecordIcon(Canvas& c, const Frame& f) {
  const Rgba colour = RecordColour(f.index);
  StrokeCircle(c.Cr(), f.w / 2, f.h / 2, f.w / 2 - 1.5, 1.2, colour.WithAlpha(0.8));
  // The side is rounded to a whole pixel so the square lands on the grid: w = 20 gives 7.6,
  // rounded to 8 and placed at (6, 6).
  const double side = std::round(f.w * 0.38);
  FillRoundRect(c.Cr(), (f.w - side) / 2, (f.h - side) / 2, side, side, 1.5, colour);
}

void PaintEventIcons(Canvas& c, const Frame& f) {
  // Even indexes are grey and odd ones accent. Indexes 0 and 1 draw the keycap and anything above
  // draws the mouse, which gives the four states key, key selected, mouse, mouse selected.
  const Rgba colour = f.index % 2 == 0 ? kGlyph : kAccent;
  if (f.index < 2)
    glyph::Keycap(c.Cr(), f.w / 2, f.h / 2, f.w * 0.75, 1.4, colour);
  else
    glyph::Mouse(c.Cr(), f.w / 2, f.h / 2, f.w * 0.75, 1.4, colour);
}

void PaintModeIcons(Canvas& c, const Frame& f) {
  // Index 0 draws the plug. Any other index draws the waves, raised one pixel above the centre.
  if (f.index == 0)
    glyph::Plug(c.Cr(), f.w / 2, f.h / 2, f.w * 0.8, 1.6, kText);
  else
    glyph::Waves(c.Cr(), f.w / 2, f.h / 2 - 1, f.w * 0.8, 1.6, kText);
}

void PaintBatteryBody(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // The level segments are drawn from (4, 4), pitch 8: the body's 2-pixel wall sits at 0 ... 2
  // and 44 ... 46 with a 2-pixel gap on either side of the segments.
  const double body = f.w - 3;
  // The translucent fill runs from 2 to body - 2, so it covers only the inside of the 2-pixel
  // wall.
  FillRoundRect(cr, 2, 2, body - 4, f.h - 4, 2, kWindow.WithAlpha(0.85));
  StrokeRoundRect(cr, 0, 0, body, f.h, 4, 2, kGlyph.Shade(0.3));
  // The terminal nub starts half a pixel past the body and is 2.5 wide, so it ends exactly at f.w.
  // It is 8 high and centred vertically.
  RoundRectPath(cr, body + 0.5, f.h / 2 - 4, 2.5, 8, 1.2);
  SetColour(cr, kGlyph.Shade(0.3));
  cairo_fill(cr);
}

void PaintBatteryLevel(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // Uniform across, so any segment cut from it looks the same.
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  Gradient(0, 0, 0, f.h).Stop(0, kAccent.Shade(0.3)).Stop(0.5, kAccent).Stop(1, kAccentMid).Use(cr);
  cairo_fill(cr);
  // A 1-pixel white line at 30% alpha lights the strip's top edge.
  FillRect(cr, 0, 0, f.w, 1, Hex(0xFFFFFF, 0.3));
}

void PaintChargingBolt(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // The bolt is laid out on a 12-by-20 grid and scaled to the frame: in a 24-by-40 frame sx = sy =
  // 2, so the first point lands at (15, 1).
  const double sx = f.w / 12, sy = f.h / 20;
  const double points[][2] = {{7.5, 0.5}, {1, 11.5}, {5.5, 11.5}, {4, 19.5}, {11, 8}, {6.5, 8}};
  bool first = true;
  for (const auto& p : points) {
    if (first)
      cairo_move_to(cr, p[0] * sx, p[1] * sy);
    else
      cairo_line_to(cr, p[0] * sx, p[1] * sy);
    first = false;
  }
  cairo_close_path(cr);
  // cairo_fill consumes the path, so a copy is kept and appended again afterwards to stroke the
  // same outline. The copy must be destroyed once it has been appended.
  cairo_path_t* outline = cairo_copy_path(cr);
  Gradient(0, 0, 0, f.h).Stop(0, Hex(0xFFFFFF)).Stop(0.45, kAccent).Stop(1, kAccentMid).Use(cr);
  cairo_fill(cr);
  cairo_append_path(cr, outline);
  cairo_path_destroy(outline);
  SetColour(cr, kAccentDeep);
  cairo_set_line_width(cr, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The join goes back to cairo's default miter so that later strokes on this context are not
  // rounded.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

}  // namespace skin
