/*
 * Paints the skin's panel surfaces with cairo: the window background, the bars, panels, wells,
 * balloons and the dialog shadow, each filling its frame from (0, 0) to (f.w, f.h). Several follow
 * one pattern: a vertical gradient fill, a 1-pixel outline, and a 1-pixel highlight inset by the
 * corner radius so it stays on the straight part of the top edge. The three balloon arrows share
 * TipArrow, which fills a triangle in the balloon's colour and strokes only its two outer sides.
 * The dialog shadow is a rounded rectangle that is then blurred.
 */
#include "tools/skingen/PanelSkins.h"

#include <cmath>

#include "tools/skingen/Shapes.h"

namespace skin {

using namespace theme;

namespace {

// A balloon arrow: a triangle with its tip at (tx, ty) and its base from (ax, ay) to (bx, by);
// the base stays open so the arrow joins the balloon's body.
void TipArrow(cairo_t* cr, double tx, double ty, double ax, double ay, double bx, double by) {
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, tx, ty);
  cairo_line_to(cr, bx, by);
  cairo_close_path(cr);
  // The same fill and border colours as PaintTipBackground, so the arrow and the balloon read as
  // one shape.
  SetColour(cr, Hex(0x20262D));
  cairo_fill(cr);
  // The fill consumed the path, so the two sides are traced again for the stroke.
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, tx, ty);
  cairo_line_to(cr, bx, by);
  SetColour(cr, kAccent.WithAlpha(0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void PaintWindowBackground(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  FillRect(cr, 0, 0, f.w, f.h, kWindow);
  // Two faint pools of light: accent from the top right, cool steel from the bottom left.
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // One pool is centred at 80% across and 10% down, with a radius of 60% of the width. The other
  // sits at the bottom edge, a quarter of the way across, with a radius of 55% of the width.
  Gradient::Radial(f.w * 0.8, f.h * 0.1, 0, f.w * 0.6)
      .Stop(0, kAccent.WithAlpha(0.045))
      .Stop(1, kAccent.WithAlpha(0))
      .Use(cr);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  Gradient::Radial(f.w * 0.25, f.h * 1.0, 0, f.w * 0.55).Stop(0, Hex(0x3D5A80, 0.07)).Stop(1, Hex(0x3D5A80, 0)).Use(cr);
  cairo_fill(cr);
  // A fine dot grid over the page area, fading towards the bottom.
  for (int y = 64; y < f.h - 56; y += 16) {
    // Alpha fades with depth: at y 64 in a 600-high window it is 0.045 × (1 - 0.064), about 0.042,
    // and it falls towards 0.018 near the bottom. The grid starts at x 216 and stops 8 pixels
    // short of the right edge.
    const double alpha = 0.045 * (1.0 - 0.6 * y / f.h);
    for (int x = 216; x < f.w - 8; x += 16) FillRect(cr, x, y, 1, 1, Hex(0xFFFFFF, alpha));
  }
  // The window's rim.
  StrokeRoundRect(cr, 0, 0, f.w, f.h, 0, 1, Hex(0x2A323B));
}

void PaintCaptionStrip(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // Two 1-pixel lines frame the strip: a faint highlight along the top and kLine along the bottom.
  Gradient(0, 0, 0, f.h).Stop(0, kCaption.Shade(0.035)).Stop(1, kCaption.Shade(-0.1)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, 0, 0, f.w, 1, Hex(0xFFFFFF, 0.04));
  FillRect(cr, 0, f.h - 1, f.w, 1, kLine);
}

void PaintTabColumn(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // Dark at the left and lighter towards the right edge. The right edge then gets kLine as its
  // outermost column, with a darker column just inside it.
  Gradient(0, 0, f.w, 0).Stop(0, kColumn.Shade(-0.15)).Stop(1, kColumn.Shade(0.02)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, f.w - 1, 0, 1, f.h, kLine);
  FillRect(cr, f.w - 2, 0, 1, f.h, Hex(0x000000, 0.3));
}

void PaintPagePanel(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 8, header = 50;
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, kPanel.Shade(0.02), kPanel.Shade(-0.15));
  // The header band behind the page title.
  cairo_save(cr);
  // The clip makes the header band follow the panel's rounded top corners.
  RoundRectPath(cr, 0, 0, f.w, f.h, r);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, f.w, header);
  Gradient(0, 0, 0, header).Stop(0, kContent.Shade(0.02)).Stop(1, kPanel.Shade(0.01)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, 0, header - 1, f.w, 1, kLine);
  FillRect(cr, 0, header, f.w, 1, Hex(0x000000, 0.25));
  // The accent mark at the title and three slanted stripes in the top-right corner (both inside
  // the panel's unstretched corners).
  FillRect(cr, 1, 16, 3, 18, kAccent);
  for (int i = 0; i < 3; ++i) {
    // The three stripes start 96, 82 and 68 pixels from the right edge, each leaning right 18
    // pixels across the band. Their alpha rises from 0.05 to 0.08 to 0.11.
    const double x = f.w - 96 + i * 14;
    cairo_move_to(cr, x, header - 1);
    cairo_line_to(cr, x + 8, header - 1);
    cairo_line_to(cr, x + 26, 0);
    cairo_line_to(cr, x + 18, 0);
    cairo_close_path(cr);
    SetColour(cr, kAccent.WithAlpha(0.05 + 0.03 * i));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kLine.Shade(0.04));
  // Runs from r to f.w - r, so the highlight stays off the rounded corners.
  FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.05));
}

void PaintPanelCaption(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 8;
  cairo_save(cr);
  // The clip rectangle reaches r below the frame, so only the top corners are rounded and the
  // bottom edge stays square.
  RoundRectPath(cr, 0, 0, f.w, f.h + r, r);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  Gradient(0, 0, 0, f.h).Stop(0, kContent.Shade(0.02)).Stop(1, kPanel.Shade(0.01)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, 1, 16, 3, 18, kAccent);
  FillRect(cr, 0, f.h - 1, f.w, 1, kLine);
  FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.05));
  cairo_restore(cr);
}

void PaintContentArea(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 6;
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, kContent.Shade(0.03), kContent.Shade(-0.07));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kLine.Shade(0.06));
  FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.04));
}

void PaintWell(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 5;
  FillRoundRect(cr, 0, 0, f.w, f.h, r, kWell);
  // A dark line inside the top edge and a faint light one inside the bottom edge make the well
  // look sunken.
  FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0x000000, 0.4));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kLine);
  FillRect(cr, r, f.h - 1, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.03));
}

void PaintNoticeArea(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 6;
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, kContent.Shade(0.02), kPanel);
  // Two outlines: a faint one 1 pixel inside with a radius one smaller, and the stronger accent
  // border at the edge.
  StrokeRoundRect(cr, 1, 1, f.w - 2, f.h - 2, r - 1, 1, kAccent.WithAlpha(0.08));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kAccent.WithAlpha(0.45));
}

void PaintDeviceArea(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 10;
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, kContent.Shade(-0.05), kPanel.Shade(-0.12));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kLine);
  FillRect(cr, r, 1, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.04));
}

void PaintEventCaption(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 5;
  cairo_new_sub_path(cr);
  // Arcs round only the two top corners; the path then runs straight down to the bottom corners.
  // An accent line at 40% marks the bottom edge.
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_arc(cr, f.w - r, r, r, -M_PI / 2, 0);
  cairo_line_to(cr, f.w, f.h);
  cairo_line_to(cr, 0, f.h);
  cairo_close_path(cr);
  Gradient(0, 0, 0, f.h).Stop(0, kRaised.Shade(-0.18)).Stop(1, kRaised.Shade(-0.36)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, r, 0, f.w - 2 * r, 1, Hex(0xFFFFFF, 0.05));
  FillRect(cr, 0, f.h - 1, f.w, 1, kAccent.WithAlpha(0.4));
}

void PaintPromptBackground(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  const double r = 10;
  FillRoundRectV(cr, 0, 0, f.w, f.h, r, kContent.Shade(0.02), kPanel.Shade(-0.1));
  StrokeRoundRect(cr, 1, 1, f.w - 2, f.h - 2, r - 1, 1, Hex(0xFFFFFF, 0.04));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, r, 1, kBorder);
  // The lit top edge and the rule under the title.
  cairo_rectangle(cr, r, 0, f.w - 2 * r, 2);
  // The top edge is accent in the middle and fades to transparent towards both ends, between r and
  // f.w - r. The title rule lies at y 50, 20 pixels in from each side.
  Gradient(r, 0, f.w - r, 0).Stop(0, kAccent.WithAlpha(0)).Stop(0.5, kAccent).Stop(1, kAccent.WithAlpha(0)).Use(cr);
  cairo_fill(cr);
  FillRect(cr, 20, 50, f.w - 40, 1, kLine);
}

void PaintTipBackground(Canvas& c, const Frame& f) {
  cairo_t* cr = c.Cr();
  FillRoundRect(cr, 0, 0, f.w, f.h, 4, Hex(0x20262D));
  StrokeRoundRect(cr, 0, 0, f.w, f.h, 4, 1, kAccent.WithAlpha(0.55));
}

void PaintTipArrowLeft(Canvas& c, const Frame& f) {
  // The tip is at the middle of the left edge and the base runs down the right edge. The
  // half-pixel offsets put the 1-pixel stroke's ends on pixel centres.
  TipArrow(c.Cr(), 0.5, f.h / 2, f.w, 0.5, f.w, f.h - 0.5);
}

void PaintTipArrowRight(Canvas& c, const Frame& f) {
  TipArrow(c.Cr(), f.w - 0.5, f.h / 2, 0, 0.5, 0, f.h - 0.5);
}

void PaintTipArrowTop(Canvas& c, const Frame& f) {
  TipArrow(c.Cr(), f.w / 2, 0.5, 0.5, f.h, f.w - 0.5, f.h);
}

void PaintDialogShadow(Canvas& c, const Frame& f) {
  const int blur = 6;
  // The rectangle is inset 14 at the sides, 16 at the top and 12 at the bottom (16 + f.h - 28 ends
  // at f.h - 12), so the shadow falls slightly below the dialog.
  FillRoundRect(c.Cr(), 14, 16, f.w - 28, f.h - 28, 8, Hex(0x000000, 0.6));
  c.Blur(blur);
}

}  // namespace skin
