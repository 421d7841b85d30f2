// Line glyphs shared by buttons and icons, drawn around a centre at a nominal size s (the side of
// the square the glyph fills) with a stroke width and colour.  Strokes are round-capped; glyphs
// made of straight horizontal and vertical lines land on whole pixels when the centre and size
// are whole numbers.
#pragma once

#include <cairo.h>

#include "tools/skingen/Theme.h"

namespace skin::glyph {

void Close(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Minimize(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Maximize(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Restore(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Gear(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void CircularArrow(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Folder(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Chevron(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c, bool up);
void Question(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);

void House(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Mouse(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Gauge(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void MacroList(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Document(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Bubble(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Bulb(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Sliders(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Keyboard(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Note(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Bolt(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Blocked(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void AppWindow(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Globe(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Keycap(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Plug(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);
void Waves(cairo_t* cr, double cx, double cy, double s, double width, const Rgba& c);

}  // namespace skin::glyph
