/*
 * Writes an ICO file from stored surfaces. Encode first builds each image's bitmap so that sizes
 * and offsets are known. It then writes the 6-byte header, one 16-byte directory entry per image,
 * and the bitmaps in the same order. Each bitmap holds a 40-byte header, 32-bit straight-alpha
 * BGRA rows and a 1-bit mask of the clear pixels.
 */
#include "tools/skingen/IcoWriter.h"

#include <algorithm>
#include <cstdint>

namespace skin {

namespace {

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The entry's bitmap: header, colour rows and mask rows, both bottom-up.
std::string EntryBitmap(const gfx::Surface& image) {
  const auto width = static_cast<std::uint32_t>(image.Width()), height = static_cast<std::uint32_t>(image.Height());
  // Mask rows are padded to 4 bytes: width 48 gives (48 + 31) / 32 × 4 = 8.
  const std::uint32_t maskStride = (width + 31) / 32 * 4;
  std::string out;
  Put32(out, 40);  // header size
  Put32(out, width);
  // The declared height counts the colour rows and the mask rows together.
  Put32(out, height * 2);  // colour and mask together
  Put16(out, 1);           // planes
  Put16(out, 32);          // bits per pixel
  Put32(out, 0);           // uncompressed
  Put32(out, width * height * 4 + maskStride * height);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and palette fields
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    for (int x = 0; x < static_cast<int>(width); ++x) {
      const std::uint32_t p = image.PixelAt(x, y);
      const std::uint32_t a = p >> 24;
      auto straight = [a](std::uint32_t v) {
        // Undoes premultiplication with rounding: alpha 128 and a stored 64 give (64 × 255 + 64) /
        // 128 = 128; alpha 0 gives 0.
        return a == 0 ? 0u : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a);
      };
      out += static_cast<char>(straight(p & 0xFF));
      out += static_cast<char>(straight((p >> 8) & 0xFF));
      out += static_cast<char>(straight((p >> 16) & 0xFF));
      out += static_cast<char>(a);
    }
  }
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    std::string row(maskStride, '\0');
    for (int x = 0; x < static_cast<int>(width); ++x)
      if ((image.PixelAt(x, y) >> 24) == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += row;
  }
  return out;
}

}  // namespace

void IcoWriter::AddImage(const gfx::Surface& picture) {
  m_images.push_back(picture);
}

std::string IcoWriter::Encode() const {
  std::vector<std::string> bitmaps;
  for (const gfx::Surface& image : m_images) bitmaps.push_back(EntryBitmap(image));
  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon
  Put16(out, static_cast<std::uint32_t>(m_images.size()));
  // The first bitmap follows the header and directory: three images put it at 6 + 48 = 54.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(m_images.size());
  for (std::size_t i = 0; i < m_images.size(); ++i) {
    // Sizes of 256 or more are written as 0, since the field holds one byte.
    out += static_cast<char>(m_images[i].Width() >= 256 ? 0 : m_images[i].Width());
    out += static_cast<char>(m_images[i].Height() >= 256 ? 0 : m_images[i].Height());
    out += '\0';  // no palette
    out += '\0';
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const std::string& bitmap : bitmaps) out += bitmap;
  return out;
}

}  // namespace skin
