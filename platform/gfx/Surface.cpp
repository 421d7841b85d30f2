/*
 * Holds a row-major premultiplied ARGB32 pixel buffer and moves it to and from PNG files through
 * Cairo image surfaces that wrap the vector's memory directly. Resize and LoadPng are the only
 * places that set the size, and each sets the pixel vector together with it, so m_pixels always
 * holds width times height entries.
 */
#include "platform/gfx/Surface.h"

#include <cairo.h>

#include <algorithm>

namespace gfx {

// Sizing goes through Resize, so negative dimensions clamp the same way here.
Surface::Surface(int width, int height) { Resize(width, height); }

std::uint32_t Surface::PixelAt(int x, int y) const {
  // Coordinates are checked before indexing, so any off-surface read, including every read of an
  // empty surface, yields transparent black.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Surface::Resize(int width, int height) {
  // Negative sizes clamp to 0, so the product below is never negative and an empty surface holds
  // no pixels.
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0u);
}

void Surface::Fill(std::uint32_t argbPremultiplied) { std::fill(m_pixels.begin(), m_pixels.end(), argbPremultiplied); }

bool Surface::SavePng(const std::string& path) const {
  // A zero-sized surface is refused before Cairo is asked to wrap it.
  if (Empty()) return false;
  // Cairo's image surfaces use this exact layout; its stride for ARGB32 is width * 4.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(m_pixels.data())), CAIRO_FORMAT_ARGB32, m_width,
      m_height, Stride());
  bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return ok;
}

bool Surface::LoadPng(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    const int width = cairo_image_surface_get_width(png);
    const int height = cairo_image_surface_get_height(png);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0u);
    // Painting onto an ARGB32 surface turns every PNG colour type (grey, RGB, palette) into
    // premultiplied ARGB.
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(image);
    // SOURCE copies the PNG's pixels, alpha included, instead of compositing them over the zeroed
    // buffer.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing flushes any pending drawing into the vector before the wrapper is destroyed.
    cairo_surface_finish(image);
    cairo_surface_destroy(image);
    if (ok) {
      m_width = width;
      m_height = height;
      m_pixels = std::move(pixels);
    }
  }
  cairo_surface_destroy(png);
  return ok;
}

}  // namespace gfx
