// A 32-bit ARGB pixel buffer with premultiplied alpha (the layout Cairo calls ARGB32): one
// uint32_t per pixel, 0xAARRGGBB in native byte order, rows Stride() bytes apart.  Every window
// paints into one, the headless backend keeps them in memory, the SDL backend presents them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Stride() const { return m_width * 4; }
  bool Empty() const { return m_width <= 0 || m_height <= 0; }

  std::uint32_t* Pixels() { return m_pixels.data(); }
  const std::uint32_t* Pixels() const { return m_pixels.data(); }
  std::uint32_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
  const std::uint32_t* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
  // 0 outside the surface.
  std::uint32_t PixelAt(int x, int y) const;

  // New size; the content is cleared to transparent.
  void Resize(int width, int height);
  void Fill(std::uint32_t argbPremultiplied);

  // Writes the surface as a PNG file (un-premultiplied RGBA).  False when it cannot be written.
  bool SavePng(const std::string& path) const;
  // Replaces size and content with a PNG file's pixels (premultiplied).  False, leaving the
  // surface unchanged, when the file cannot be read as PNG.
  bool LoadPng(const std::string& path);

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint32_t> m_pixels;
};

}  // namespace gfx
