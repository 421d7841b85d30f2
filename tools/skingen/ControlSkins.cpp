/*
 * Paints the frames of the control skin strips. Each Paint function draws one frame into the
 * Canvas and picks its look from the Frame's index and size. For most strips, StateOf turns index
 * modulo 4 into a State, and CheckedOf treats any index from 4 up as the checked variant. The
 * other painters (switch, slider bar, list row, callout, more button) test the index directly.
 * Shared helpers keep related controls alike: ButtonFace is used by the push, toggle, open-file
 * and character-map buttons; CaptionBack and CaptionGlyph by the caption buttons; AccentFill by
 * the checked boxes and dots; FieldFrame by the edit and combo fields.
 */
#include "tools/skingen/ControlSkins.h"

#include <cmath>

#include "tools/skingen/Glyphs.h"
#include "tools/skingen/Shapes.h"

namespace skin {

using namespace theme;

namespace {

State StateOf(const Frame& f) {
  // Index 5 gives the State numbered 1, and CheckedOf reports it as checked.
  return static_cast<State>(f.index % 4);
}
bool CheckedOf(const Frame& f) {
  // Indices 0–3 are the unchecked looks and 4 and above the checked ones, with the state repeating
  // through index modulo 4.
  return f.index >= 4;
}

// Resting grey, accent when hovered, deeper accent when pressed, faint when disabled.
Rgba GlyphColour(State s) {
  switch (s) {
    case State::Normal:
      return kGlyph;
    case State::Hover:
      return kAccent;
    case State::Pressed:
      return kAccentMid;
    case State::Disabled:
      return kGlyphOff;
  }
  // Reached only for values outside the enum's cases.
  return kGlyph;
}

// The face of a push button over the box: a raised graphite face with a hairline highlight;
// hover lifts it and rims it with the accent, pressed sinks it, disabled flattens it.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, double r, State s) {
  switch (s) {
    case State::Normal:
      // The face uses a vertical gradient and a gradient border. The 1-pixel highlight sits one
      // row below the top, inset by the radius so it stays on the straight part of the edge.
      FillRoundRectV(cr, x, y, w, h, r, kRaised.Shade(0.04), kRaised.Shade(-0.14));
      StrokeRoundRectV(cr, x, y, w, h, r, 1, kBorderHi, kBorder);
      FillRect(cr, x + r, y + 1, w - 2 * r, 1, Hex(0xFFFFFF, 0.07));
      break;
    case State::Hover:
      FillRoundRectV(cr, x, y, w, h, r, kRaisedHi.Shade(0.06), kRaisedHi.Shade(-0.1));
      // A faint accent ring inset by one pixel softens the stronger outer accent rim.
      StrokeRoundRect(cr, x + 1, y + 1, w - 2, h - 2, r - 1, 1, kAccent.WithAlpha(0.14));
      StrokeRoundRect(cr, x, y, w, h, r, 1, kAccent.WithAlpha(0.8));
      FillRect(cr, x + r, y + 1, w - 2 * r, 1, Hex(0xFFFFFF, 0.09));
      break;
    case State::Pressed:
      FillRoundRectV(cr, x, y, w, h, r, kRaised.Shade(-0.42), kRaised.Shade(-0.22));
      // A dark line replaces the highlight, so the face reads as sunk.
      FillRect(cr, x + r, y + 1, w - 2 * r, 1, Hex(0x000000, 0.35));
      StrokeRoundRect(cr, x, y, w, h, r, 1, kAccentMid);
      break;
    case State::Disabled:
      FillRoundRect(cr, x, y, w, h, r, kRaised.Shade(-0.38));
      StrokeRoundRect(cr, x, y, w, h, r, 1, kLine);
      break;
  }
}

// The background of a glyph-only caption button.
void CaptionBack(cairo_t* cr, const Frame& f, State s, bool danger) {
  // Normal and disabled draw no background, only the glyph. Hover and pressed fill a rounded box
  // inset by 2 pixels.
  const double inset = 2;
  switch (s) {
    case State::Hover:
      // The danger variant, used by the close button, fills with kDanger instead of a faint white.
      FillRoundRect(cr, inset, inset, f.w - 2 * inset, f.h - 2 * inset, 4, danger ? kDanger : Hex(0xFFFFFF, 0.08));
      break;
    case State::Pressed:
      FillRoundRect(cr, inset, inset, f.w - 2 * inset, f.h - 2 * inset, 4,
                    danger ? kDanger.Shade(-0.3) : Hex(0x000000, 0.35));
      break;
    default:
      break;
  }
}

Rgba CaptionGlyph(State s, bool danger) {
  // On the danger fill, the glyph uses the text colour for both hover and pressed.
  if (danger && (s == State::Hover || s == State::Pressed)) return kText;
  switch (s) {
    case State::Normal:
      return kGlyph;
    case State::Hover:
      return kText;
    case State::Pressed:
      return kAccent;
    case State::Disabled:
      return kGlyphOff;
  }
  return kGlyph;
}

// An accent-filled box or dot of a checked control.
void AccentFill(cairo_t* cr, State s) {
  // The colours go lighter on hover, deeper when pressed and muted when disabled.
  Rgba top = kAccent, bottom = kAccentMid;
  if (s == State::Hover) top = kAccent.Shade(0.3), bottom = kAccent;
  if (s == State::Pressed) top = kAccentMid, bottom = kAccentDeep;
  if (s == State::Disabled) top = kAccentOff, bottom = kAccentOff.Shade(-0.15);
  double x1, y1, x2, y2;
  // Works on the path the caller has already built. The fill extents give its vertical bounds, so
  // the gradient spans exactly that shape wherever it lies. The fill uses up the path.
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  Gradient(0, y1, 0, y2).Stop(0, top).Stop(1, bottom).Use(cr);
  cairo_fill(cr);
}

// The frame of an edit or combo field.
void FieldFrame(cairo_t* cr, const Frame& f, State s) {
  const double r = 3;
  switch (s) {
    case State::Normal:
      FillRoundRect(cr, 0, 0, f.w, f.h, r, kWell);
      // A dark line just under the top edge gives the well an inset shadow; the pressed look drops
      // it and uses an accent border with a faint inner ring.
      FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0x000000, 0.3));
      StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kBorder);
      break;
    case State::Hover:
      FillRoundRect(cr, 0, 0, f.w, f.h, r, kWell.Shade(0.02));
      FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0x000000, 0.3));
      StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kBorderHi.Shade(0.1));
      break;
    case State::Pressed:
      FillRoundRect(cr, 0, 0, f.w, f.h, r, kWell);
      StrokeRoundRect(cr, 1, 1, f.w - 2, f.h - 2, r - 1, 1, kAccent.WithAlpha(0.16));
      StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kAccent);
      break;
    case State::Disabled:
      FillRoundRect(cr, 0, 0, f.w, f.h, r, kColumn.Shade(0.02));
      StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kLine);
      break;
  }
}

// The pill of a switch and its knob.
void SwitchPill(cairo_t* cr, const Frame& f, bool on) {
  // Only index 1 counts as hover; every other index is drawn as resting.
  const bool hover = f.index == 1;
  // The pill is a fixed 44 by 22 pixels, centred in the frame. In a 60 by 30 frame it starts at
  // (8, 4), and the knob's centre is (19, 15) when off and (41, 15) when on.
  const double w = 44, h = 22, x = (f.w - w) / 2, y = (f.h - h) / 2, r = h / 2;
  if (on) {
    if (hover) {
      // The on-hover halo is a pill one pixel larger all round, filled before the pill itself so
      // it shows only at the edge.
      RoundRectPath(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
      SetColour(cr, kAccent.WithAlpha(0.22));
      cairo_fill(cr);
    }
    FillRoundRectV(cr, x, y, w, h, r, hover ? kAccent.Shade(0.15) : kAccent.Shade(-0.05), hover ? kAccent : kAccentMid);
    StrokeRoundRect(cr, x, y, w, h, r, 1, kAccentDeep.WithAlpha(0.7));
  } else {
    FillRoundRect(cr, x, y, w, h, r, kWell);
    FillRect(cr, x + r, y + 1, w - 2 * r, 1, Hex(0x000000, 0.35));
    StrokeRoundRect(cr, x, y, w, h, r, 1, hover ? kAccent.WithAlpha(0.7) : kBorderHi);
  }
  const double knobR = 8, kx = on ? x + w - r : x + r, ky = y + r;
  // A slightly larger dark circle, one pixel lower, is the knob's shadow.
  FillCircle(cr, kx, ky + 1, knobR + 0.5, Hex(0x000000, 0.35));
  // Starts a new sub-path, so the arc is not joined by a line to any current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, kx, ky, knobR, 0, 2 * M_PI);
  const Rgba top = on ? Hex(0xFFFFFF) : (hover ? kText : kGlyph.Shade(0.1));
  const Rgba bottom = on ? Hex(0xD9E1E6) : (hover ? kGlyph : kGlyph.Shade(-0.25));
  Gradient(0, ky - knobR, 0, ky + knobR).Stop(0, top).Stop(1, bottom).Use(cr);
  cairo_fill(cr);
}

}  // namespace

void PaintButton(Canvas& c, const Frame& f) {
  // Draws the button face across the whole frame, with a corner radius of 4.
  ButtonFace(c.Cr(), 0, 0, f.w, f.h, 4, StateOf(f));
}

void PaintToggleButton(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const State s = StateOf(f);
  // Unchecked toggle buttons look exactly like push buttons.
  if (!CheckedOf(f)) {
    ButtonFace(cr, 0, 0, f.w, f.h, 4, s);
    return;
  }
  // Checked: a deep accent face with an accent rim and a lit bottom edge.
  const double r = 4;
  // The checked face mixes the raised colour with the deep accent.
  Rgba top = kRaised.Mix(kAccentDeep, 0.55), bottom = kRaised.Mix(kAccentDeep, 0.35).Shade(-0.2);
  Rgba rim = kAccentMid, edge = kAccent;
  if (s == State::Hover) top = top.Shade(0.1), bottom = bottom.Shade(0.1), rim = kAccent;
  // The pressed top is derived from bottom before bottom is reassigned, so these two assignments
  // must stay in this order.
  if (s == State::Pressed) top = bottom.Shade(-0.3), bottom = kRaised.Mix(kAccentDeep, 0.5).Shade(-0.1);
  if (s == State::Disabled) {
    top = bottom = kRaised.Mix(kAccentOff, 0.4).Shade(-0.3);
    rim = kAccentOff;
    edge = kAccentOff;
  }
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, top, bottom);
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, rim);
  // The lit edge is a 2-pixel bar ending one pixel above the bottom, inset by the radius.
  FillRect(cr, r, f.h - 3, f.w - 2 * r, 2, edge);
}

void PaintCaptionClose(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  CaptionBack(c.Cr(), f, s, true);
  // The glyph spans a third of the frame's width, drawn with 1.5-pixel lines.
  glyph::Close(c.Cr(), f.w / 2, f.h / 2, f.w / 3, 1.5, CaptionGlyph(s, true));
}

void PaintCaptionMinimize(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  CaptionBack(c.Cr(), f, s, false);
  // Putting y at floor(h/2) + 0.5 centres the 1-pixel line on a pixel row so it stays sharp; with
  // h = 29, y = 14.5.
  glyph::Minimize(c.Cr(), f.w / 2, std::floor(f.h / 2) + 0.5, f.w / 3, 1, CaptionGlyph(s, false));
}

void PaintCaptionMaximize(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  CaptionBack(c.Cr(), f, s, false);
  glyph::Maximize(c.Cr(), f.w / 2, f.h / 2, f.w / 3, 1, CaptionGlyph(s, false));
}

void PaintCaptionRestore(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  CaptionBack(c.Cr(), f, s, false);
  glyph::Restore(c.Cr(), f.w / 2, f.h / 2, f.w / 3, 1, CaptionGlyph(s, false));
}

void PaintCaptionSettings(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  CaptionBack(c.Cr(), f, s, false);
  glyph::Gear(c.Cr(), f.w / 2, f.h / 2, f.w * 0.47, 1.4, CaptionGlyph(s, false));
}

void PaintHelpButton(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const State s = StateOf(f);
  const Rgba colour = GlyphColour(s);
  // Hover and pressed add a disc at 16% alpha. The ring is stroked half a pixel inside r, so the
  // 1-pixel line fills whole pixels.
  const double cx = f.w / 2, cy = f.h / 2, r = f.w / 2 - 1;
  if (s == State::Hover || s == State::Pressed) FillCircle(cr, cx, cy, r, colour.WithAlpha(0.16));
  StrokeCircle(cr, cx, cy, r - 0.5, 1, colour);
  glyph::Question(cr, cx, cy + 0.5, f.w * 0.8, 1.4, colour);
}

void PaintResetButton(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  glyph::CircularArrow(c.Cr(), f.w / 2, f.h / 2, f.w * 0.8, 1.6, GlyphColour(s));
}

void PaintOpenFileButton(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  ButtonFace(c.Cr(), 0, 0, f.w, f.h, 4, s);
  // At rest the folder uses the text colour rather than kGlyph; the other states use the shared
  // glyph colours.
  glyph::Folder(c.Cr(), f.w / 2, f.h / 2, f.w * 0.47, 1.3, s == State::Normal ? kText : GlyphColour(s));
}

void PaintCharacterMapButton(Canvas& c, const Frame& f) {
  const State s = StateOf(f);
  ButtonFace(c.Cr(), 0, 0, f.w, f.h, 4, s);
  TextStyle style;
  style.sizePx = f.h * 0.56;
  style.bold = true;
  style.colour = s == State::Normal ? kText : GlyphColour(s);
  // Pressed moves the symbol one pixel right and down, so it looks pushed in.
  const double shift = s == State::Pressed ? 1 : 0;
  c.Text(L"Ω", shift, shift, f.w, f.h, style);
}

void PaintCheckBox(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const State s = StateOf(f);
  // A 16-pixel box centred in the frame. The tick's points are offsets inside that box.
  const double side = 16, x = (f.w - side) / 2, y = (f.h - side) / 2, r = 3;
  if (s == State::Hover) StrokeRoundRect(cr, x - 1, y - 1, side + 2, side + 2, r + 1, 1, kAccent.WithAlpha(0.25));
  if (CheckedOf(f)) {
    RoundRectPath(cr, x, y, side, side, r);
    AccentFill(cr, s);
    // The tick is drawn in the window colour over the accent fill, or in a dimmed glyph colour
    // when disabled.
    Polyline(cr, {{x + 4, y + 8.5}, {x + 7, y + 11.5}, {x + 12.5, y + 5}}, 2,
             s == State::Disabled ? kGlyphOff.Shade(-0.35) : kWindow);
    return;
  }
  const Rgba fill = s == State::Disabled ? kColumn : (s == State::Pressed ? kWell.Shade(-0.3) : kWell);
  const Rgba border = s == State::Normal    ? kBorderHi
                      : s == State::Hover   ? kAccent
                      : s == State::Pressed ? kAccentMid
                                            : kLine;
  FillRoundRect(cr, x, y, side, side, r, fill);
  StrokeRoundRect(cr, x, y, side, side, r, 1, border);
}

void PaintRadioBox(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const State s = StateOf(f);
  const double cx = f.w / 2, cy = f.h / 2, r = 8;
  // Hover adds a faint accent ring just outside the dot's circle.
  if (s == State::Hover) StrokeCircle(cr, cx, cy, r + 0.5, 1, kAccent.WithAlpha(0.25));
  const Rgba fill = s == State::Disabled ? kColumn : (s == State::Pressed ? kWell.Shade(-0.3) : kWell);
  FillCircle(cr, cx, cy, r, fill);
  Rgba ring = s == State::Normal ? kBorderHi : s == State::Hover ? kAccent : s == State::Pressed ? kAccentMid : kLine;
  if (CheckedOf(f)) {
    // Checked replaces the state ring with an accent ring and fills an inner dot of radius 4
    // through AccentFill.
    ring = s == State::Disabled ? kAccentOff : (s == State::Pressed ? kAccentMid : kAccent);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 4, 0, 2 * M_PI);
    AccentFill(cr, s);
  }
  // The ring is stroked 0.75 inside r at width 1.5, so its outer edge lands on r.
  StrokeCircle(cr, cx, cy, r - 0.75, 1.5, ring);
}

void PaintEditField(Canvas& c, const Frame& f) {
  FieldFrame(c.Cr(), f, StateOf(f));
}

void PaintComboField(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const State s = StateOf(f);
  FieldFrame(cr, f, s);
  // The drop button: the right 26 pixels, behind a hairline.
  const double split = f.w - 26;
  // The hairline stops 6 pixels short of the top and the bottom, and it turns accent while
  // pressed.
  FillRect(cr, split, 6, 1, f.h - 12, s == State::Pressed ? kAccent.WithAlpha(0.4) : kLine);
  const Rgba arrow = s == State::Normal ? kGlyph : GlyphColour(s);
  // The arrow sits at the middle of the 26-pixel button, plus half a pixel. The pressed flag is
  // passed on to the glyph.
  glyph::Chevron(cr, split + 13.5, f.h / 2 + 0.5, 8, 1.5, arrow, s == State::Pressed);
}

void PaintTabItem(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // Normal and disabled tabs stay transparent; only hover and pressed draw anything.
  switch (StateOf(f)) {
    case State::Hover:
      cairo_rectangle(cr, 0, 0, f.w, f.h);
      Gradient(0, 0, f.w, 0).Stop(0, Hex(0xFFFFFF, 0.07)).Stop(1, Hex(0xFFFFFF, 0.0)).Use(cr);
      cairo_fill(cr);
      // The hover bar keeps 18 pixels clear at the top and bottom.
      FillRect(cr, 0, 18, 2, f.h - 36, kGlyph.WithAlpha(0.5));
      break;
    case State::Pressed: {
      cairo_rectangle(cr, 0, 0, f.w, f.h);
      Gradient(0, 0, f.w, 0)
          .Stop(0, kAccent.WithAlpha(0.22))
          .Stop(0.55, kAccent.WithAlpha(0.06))
          .Stop(1, kAccent.WithAlpha(0.0))
          .Use(cr);
      cairo_fill(cr);
      FillRect(cr, 0, 0, f.w, 1, kAccent.WithAlpha(0.12));
      FillRect(cr, 0, f.h - 1, f.w, 1, kAccent.WithAlpha(0.12));
      // The lit bar at the left edge with its glow.
      FillRect(cr, 3, 12, 4, f.h - 24, kAccent.WithAlpha(0.25));
      FillRect(cr, 0, 12, 3, f.h - 24, kAccent);
      break;
    }
    default:
      break;
  }
}

void PaintStateLabel(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const State s = StateOf(f);
  const double r = 6;
  // The fill and border follow the state: muted when disabled, darker and accent-rimmed when
  // pressed.
  const Rgba fill = s == State::Disabled ? kPanel : (s == State::Pressed ? kContent.Shade(-0.3) : kContent);
  const Rgba border = s == State::Normal    ? kBorder
                      : s == State::Hover   ? kAccent.WithAlpha(0.7)
                      : s == State::Pressed ? kAccentMid
                                            : kLine;
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, fill.Shade(0.03), fill.Shade(-0.05));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, border);
}

void PaintSwitchOff(Canvas& c, const Frame& f) {
  SwitchPill(c.Cr(), f, false);
}
void PaintSwitchOn(Canvas& c, const Frame& f) {
  SwitchPill(c.Cr(), f, true);
}

void PaintSliderBar(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double h = 6, y = (f.h - h) / 2;
  // Index 0 is the empty track. Any other index is the filled part, in accent, with a 2-pixel halo
  // around it.
  if (f.index == 0) {
    FillRoundRect(cr, 0, y, f.w, h, h / 2, kWell);
    StrokeRoundRect(cr, 0, y, f.w, h, h / 2, 1, kBorder);
  } else {
    FillRoundRect(cr, 0, y - 2, f.w, h + 4, h / 2 + 2, kAccent.WithAlpha(0.16));
    FillRoundRectV(cr, 0, y, f.w, h, h / 2, kAccent, kAccentMid);
  }
}

void PaintSliderThumb(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double cx = f.w / 2, cy = f.h / 2, r = 9;
  // Drawn back to front: a shadow 1.5 pixels low, a halo 3 pixels wider, the light disc, an accent
  // ring and a deep centre dot.
  FillCircle(cr, cx, cy + 1.5, r + 1, Hex(0x000000, 0.4));
  FillCircle(cr, cx, cy, r + 3, kAccent.WithAlpha(0.14));
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  Gradient(0, cy - r, 0, cy + r).Stop(0, Hex(0xFFFFFF)).Stop(1, Hex(0xC9D2D9)).Use(cr);
  cairo_fill(cr);
  StrokeCircle(cr, cx, cy, r - 1, 2, kAccent);
  FillCircle(cr, cx, cy, 2.5, kAccentDeep);
}

void PaintDpiThumb(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // A pointer aiming up at the scale: a pentagon with its tip at the top.
  const double w = f.w, h = f.h, shoulder = 6;
  // The corners sit on half pixels so the 1-pixel outline is sharp. The shoulders are 6 pixels
  // down, and the bottom corners are rounded with radius 2.
  cairo_move_to(cr, w / 2, 0.5);
  cairo_line_to(cr, w - 0.5, shoulder);
  cairo_line_to(cr, w - 0.5, h - 2);
  cairo_arc(cr, w - 2.5, h - 2.5, 2, 0, M_PI / 2);
  cairo_line_to(cr, 2.5, h - 0.5);
  cairo_arc(cr, 2.5, h - 2.5, 2, M_PI / 2, M_PI);
  cairo_line_to(cr, 0.5, shoulder);
  cairo_close_path(cr);
  // The fill uses up the path, so a copy is kept and appended again for the outline stroke, then
  // freed.
  cairo_path_t* outline = cairo_copy_path(cr);
  Gradient(0, 0, 0, h).Stop(0, kAccent.Shade(0.35)).Stop(1, kAccentMid).Use(cr);
  cairo_fill(cr);
  cairo_append_path(cr, outline);
  cairo_path_destroy(outline);
  SetColour(cr, kAccentDeep);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A 1-pixel centre line runs from y = 5 down to 3 pixels above the bottom.
  FillRect(cr, w / 2 - 0.5, 5, 1, h - 8, kAccentDeep.WithAlpha(0.8));
}

void PaintListRow(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // Index 0 is a plain row: only a faint separator at the bottom. Any other index draws the
  // selected look.
  if (f.index == 0) {
    FillRect(cr, 0, f.h - 1, f.w, 1, Hex(0xFFFFFF, 0.05));
    return;
  }
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  Gradient(0, 0, f.w, 0).Stop(0, kAccent.WithAlpha(0.2)).Stop(1, kAccent.WithAlpha(0.04)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, 0, 0, 2, f.h, kAccent);
  FillRect(cr, 0, f.h - 1, f.w, 1, kAccent.WithAlpha(0.25));
}

void PaintCalloutBox(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 4;
  // Index 0 is the neutral box; any other index is the accent box.
  if (f.index == 0) {
    FillRoundRectV(cr, 0, 0, f.w, f.h, r, kContent.Shade(0.04), kPanel);
    StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kBorderHi);
    FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.06));
  } else {
    FillRoundRectV(cr, 0, 0, f.w, f.h, r, kAccent.Shade(0.25), kAccent.Shade(-0.08));
    StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kAccentMid);
  }
}

void PaintMoreButton(Canvas& c, const Frame& f) {
  // Index 0 uses the glyph colour, index 1 the text colour, and any higher index the accent. The
  // three dots are 5 pixels apart.
  const Rgba colour = f.index == 0 ? kGlyph : f.index == 1 ? kText : kAccent;
  for (int i = -1; i <= 1; ++i) FillCircle(c.Cr(), f.w / 2 + i * 5, f.h / 2, 1.7, colour);
}

void PaintMenuBackground(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  // Menu items write near-black text, so the menu is a light steel sheet with a dark rim.
  FillRoundRectV(cr, 0, 0, f.w, f.h, 6, Hex(0xDDE2E7), Hex(0xC3CAD1));
  // The inner white hairline is inset by one pixel, inside the dark outer rim.
  StrokeRoundRect(cr, 1, 1, f.w - 2, f.h - 2, 5, 1, Hex(0xFFFFFF, 0.55));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, 6, 1, Hex(0x1A1F25));
}

void PaintMenuHighlight(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // A vertical accent gradient, with a light line on the top row and a mid-accent line on the
  // bottom row.
  Gradient(0, 0, 0, f.h).Stop(0, kAccent.Shade(0.3)).Stop(1, kAccent.Shade(-0.05)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, 0, 0, f.w, 1, Hex(0xFFFFFF, 0.4));
  FillRect(cr, 0, f.h - 1, f.w, 1, kAccentMid);
}

}  // namespace skin
