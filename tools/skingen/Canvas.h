// A picture being drawn: an ARGB surface of the drawing layer with a Cairo context over the same
// pixels.  Shapes go through Cairo; text goes through the drawing layer's own text engine, so
// images carry the same faces ("Segoe UI" and friends) as the windows that show them.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/gfx/Surface.h"
#include "tools/skingen/Theme.h"

namespace skin {

enum class Align { Near, Center, Far };

struct TextStyle {
  const wchar_t* face = L"Segoe UI";
  double sizePx = 12;
  bool bold = false;
  Rgba colour = theme::kText;
  Align align = Align::Center;
  Align lineAlign = Align::Center;
};

class Canvas {
 public:
  Canvas(int width, int height);  // cleared to transparent
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return m_surface.Width(); }
  int Height() const { return m_surface.Height(); }
  cairo_t* Cr() const { return m_cr; }
  cairo_surface_t* CairoSurface() const { return m_cairo; }
  // The pixels, with everything drawn so far.
  const gfx::Surface& Pixels();

  // Text laid out in the box (user space of the Cairo context: its translation and scale apply;
  // the box must not be rotated).  One line, no wrapping.
  void Text(const std::wstring& text, double x, double y, double w, double h, const TextStyle& style);

  // Blurs the whole picture (every channel, premultiplied) with three box passes of the radius
  // (in user space units), close to a Gaussian of that radius.  Being about the whole picture,
  // it serves painters of single pictures only (not of strips).
  void Blur(int radius);

  bool SavePng(const std::string& path);

 private:
  gfx::Surface m_surface;
  cairo_surface_t* m_cairo = nullptr;
  cairo_t* m_cr = nullptr;
};

}  // namespace skin
