#include "platform/gfx/Surface.h"

#include <cairo.h>

#include <algorithm>

namespace gfx {

Surface::Surface(int width, int height) { Resize(width, height); }

std::uint32_t Surface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Surface::Resize(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0u);
}

void Surface::Fill(std::uint32_t argbPremultiplied) { std::fill(m_pixels.begin(), m_pixels.end(), argbPremultiplied); }

bool Surface::SavePng(const std::string& path) const {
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

}  // namespace gfx
