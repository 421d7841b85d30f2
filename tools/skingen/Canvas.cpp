/*
 * Wraps one pixel buffer in two views: a gfx::Surface, and a Cairo image surface with a context
 * drawing into the same memory. Shapes go through Cairo directly. Text and Blur work on the gfx
 * pixels, so each one flushes Cairo before touching them and marks the Cairo surface dirty
 * afterwards, which keeps the two views in step. Pixels and SavePng flush first, so any pending
 * Cairo drawing is in the buffer before it is read.
 */
#include "tools/skingen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/Graphics.h"

namespace skin {

namespace {

gfx::Color ToColor(const Rgba& c) {
  // Each channel is clamped to 0..1 and rounded to 0..255; 0.5 becomes lround(127.5) = 128.
  // gfx::Color takes alpha first.
  auto channel = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return gfx::Color(channel(c.a), channel(c.r), channel(c.g), channel(c.b));
}

gfx::StringAlignment ToAlignment(Align a) {
  switch (a) {
    case Align::Near:
      return gfx::StringAlignmentNear;
    case Align::Center:
      return gfx::StringAlignmentCenter;
    case Align::Far:
      return gfx::StringAlignmentFar;
  }
  // Reached only for values outside the enum's cases.
  return gfx::StringAlignmentCenter;
}

// One box pass along a line of count pixels, stride apart (in words), on one byte lane.
void BoxPass(std::uint32_t* line, int count, int stride, int radius, int shift, std::vector<int>& scratch) {
  // The lane is copied out first, so the running sum reads unblurred values while the line is
  // overwritten in place.
  scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    scratch[static_cast<std::size_t>(i)] = static_cast<int>((line[i * stride] >> shift) & 0xFF);
  const int window = 2 * radius + 1;
  int sum = 0;
  // Samples beyond either end count as zero, which pulls the edges toward transparent.
  auto at = [&](int i) { return i < 0 || i >= count ? 0 : scratch[static_cast<std::size_t>(i)]; };
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < count; ++i) {
    // A rounded average of the window. With radius 1 and the values 0, 255, 0, the middle becomes
    // (255 + 1) / 3 = 85.
    const auto value = static_cast<std::uint32_t>((sum + window / 2) / window);
    std::uint32_t& pixel = line[i * stride];
    // Only this byte lane is replaced; the other three channels stay as they are.
    pixel = (pixel & ~(0xFFu << shift)) | (value << shift);
    // Slides the window one step: adds the sample entering on the right and drops the one leaving
    // on the left.
    sum += at(i + radius + 1) - at(i - radius);
  }
}

}  // namespace

Canvas::Canvas(int width, int height) : m_surface(width, height) {
  // Cairo draws straight into the gfx surface's pixels, using its stride and the ARGB32 layout;
  // the buffer stays owned by m_surface.
  m_cairo = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_surface.Pixels()),
                                                CAIRO_FORMAT_ARGB32, width, height, m_surface.Stride());
  m_cr = cairo_create(m_cairo);
}

Canvas::~Canvas() {
  // The context is destroyed before the surface it draws on. The pixel memory itself goes with
  // m_surface.
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_cairo);
}

const gfx::Surface& Canvas::Pixels() {
  cairo_surface_flush(m_cairo);
  return m_surface;
}

void Canvas::Text(const std::wstring& text, double x, double y, double w, double h, const TextStyle& style) {
  double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  // Only the two corners are mapped, so the box becomes device pixels under translation and scale,
  // but not rotation. At scale 2, the box (10, 10, 40, 20) becomes (20, 20, 80, 40).
  cairo_user_to_device(m_cr, &x0, &y0);
  cairo_user_to_device(m_cr, &x1, &y1);
  double size = style.sizePx, unused = 0;
  // The font size is mapped as a distance along x, so 12 becomes 24 at scale 2; the y part is
  // thrown away.
  cairo_user_to_device_distance(m_cr, &size, &unused);

  // Cairo's pending work must reach the buffer before the gfx text engine draws over it.
  cairo_surface_flush(m_cairo);
  {
    // Scoped so the Graphics object and its font, format and brush are gone before Cairo is told
    // the pixels changed.
    gfx::Graphics g(&m_surface);
    g.SetTextRenderingHint(gfx::TextRenderingHintAntiAlias);
    gfx::Font font(style.face, static_cast<gfx::REAL>(size), style.bold ? gfx::FontStyleBold : gfx::FontStyleRegular,
                   gfx::UnitPixel);
    gfx::StringFormat format(gfx::StringFormatFlagsNoWrap | gfx::StringFormatFlagsNoClip);
    format.SetAlignment(ToAlignment(style.align));
    format.SetLineAlignment(ToAlignment(style.lineAlign));
    gfx::SolidBrush brush(ToColor(style.colour));
    const gfx::RectF box(static_cast<gfx::REAL>(x0), static_cast<gfx::REAL>(y0), static_cast<gfx::REAL>(x1 - x0),
                         static_cast<gfx::REAL>(y1 - y0));
    g.DrawString(text.c_str(), -1, &font, box, &format, &brush);
  }
  // Without this, Cairo could keep using state from before the text was written.
  cairo_surface_mark_dirty(m_cairo);
}

void Canvas::Blur(int radius) {
  if (radius <= 0) return;
  // The radius is in the painter's units: on a picture drawn at a larger scale it spans more pixels.
  double dx = radius, dy = 0;
  // The radius is converted to device pixels; radius 3 at scale 2 becomes 6, and the result is
  // never below 1.
  cairo_user_to_device_distance(m_cr, &dx, &dy);
  radius = std::max(1, static_cast<int>(std::lround(std::hypot(dx, dy))));
  cairo_surface_flush(m_cairo);
  const int width = Width(), height = Height();
  std::vector<int> scratch;
  // Three rounds over each of the four byte lanes. Each round is a horizontal pass over every row,
  // then a vertical pass over every column, with columns walked width words apart. The scratch
  // vector is reused throughout.
  for (int pass = 0; pass < 3; ++pass) {
    for (int shift = 0; shift < 32; shift += 8) {
      for (int y = 0; y < height; ++y) BoxPass(m_surface.Row(y), width, 1, radius, shift, scratch);
      for (int x = 0; x < width; ++x) BoxPass(m_surface.Pixels() + x, height, width, radius, shift, scratch);
    }
  }
  cairo_surface_mark_dirty(m_cairo);
}

bool Canvas::SavePng(const std::string& path) {
  // Goes through Pixels so the file includes everything Cairo has drawn.
  return Pixels().SavePng(path);
}

}  // namespace skin
