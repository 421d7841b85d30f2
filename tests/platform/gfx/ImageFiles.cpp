/*
 * Builds minimal GIF and ICO files in memory for the image tests. Put16 and Put32 write
 * little-endian integers, and LzwUncompressed encodes palette indices as LZW codes without
 * compression. MakeGif writes a 4-entry palette, an optional loop block and, for each frame, a
 * control block plus a full-size image. MakeIco writes one 32-bit image with its mask.
 */
#include "tests/platform/gfx/ImageFiles.h"

namespace gfx_test {

namespace {

// Low byte first: 0x1234 is written as 0x34, 0x12.
void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<int>(v & 0xFFFF));
  Put16(out, static_cast<int>(v >> 16));
}

// LZW data for 2-bit indices without compression: a clear code before every second index keeps
// the code size at 3 bits.
std::string LzwUncompressed(const std::vector<std::uint8_t>& indices) {
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  // Packs 3-bit codes from the low bit up. Codes 4 then 1 leave buffer 12 with 6 bits; a third
  // code makes 9 bits, so one byte goes out and 1 bit stays.
  auto emit = [&](std::uint32_t code) {
    buffer |= code << bits;
    bits += 3;
    while (bits >= 8) {
      out += static_cast<char>(buffer & 0xFF);
      buffer >>= 8;
      bits -= 8;
    }
  };
  constexpr std::uint32_t Clear = 4, End = 5;
  // Each index must be 0–3, since codes 4 and 5 are the clear and end codes.
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) emit(Clear);
    emit(indices[i]);
  }
  emit(End);
  // Leftover bits are written as a final byte padded with zeros.
  if (bits > 0) out += static_cast<char>(buffer & 0xFF);
  return out;
}

}  // namespace

std::string MakeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<GifFrame>& frames, int loopCount) {
  std::string out = "GIF89a";
  Put16(out, width);
  Put16(out, height);
  out += static_cast<char>(0x81);  // global colour table of 4 entries
  out += '\0';
  out += '\0';
  for (int i = 0; i < 4; ++i) {
    // Missing palette entries are written as black; entries past the fourth are ignored.
    const std::uint32_t c = i < static_cast<int>(paletteRgb.size()) ? paletteRgb[i] : 0;
    out += static_cast<char>(c >> 16 & 0xFF);
    out += static_cast<char>(c >> 8 & 0xFF);
    out += static_cast<char>(c & 0xFF);
  }
  // A negative loopCount leaves out the loop block.
  if (loopCount >= 0) {
    out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    Put16(out, loopCount);
    out += '\0';
  }
  for (const GifFrame& frame : frames) {
    out += "\x21\xF9\x04";
    out += static_cast<char>(0x04);  // disposal: keep (each frame covers the whole image)
    Put16(out, frame.delayCentiseconds);
    out += '\0';
    out += '\0';
    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out += '\0';
    out += static_cast<char>(2);  // minimum code size
    const std::string data = LzwUncompressed(frame.indices);
    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length; the
    // zero byte after them ends the frame.
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::string block = data.substr(at, 255);
      out += static_cast<char>(block.size());
      out += block;
    }
    out += '\0';
  }
  out += ';';
  return out;
}

std::string MakeIco(int width, int height, const std::vector<std::uint32_t>& argb) {
  // Mask rows are padded to 32 bits: width 16 gives 4 bytes, width 40 gives 8.
  const int maskRow = ((width + 31) / 32) * 4;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(40 + width * height * 4 + maskRow * height);
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, 1);  // one image
  out += static_cast<char>(width);
  out += static_cast<char>(height);
  out += '\0';
  out += '\0';
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, imageSize);
  // The image data starts at 22, after the 6-byte header and the single 16-byte directory entry.
  Put32(out, 22);
  // BITMAPINFOHEADER with the doubled height of the colour and mask images.
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height * 2));
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // Rows run bottom-up, each pixel written as B, G, R, A; argb must hold width × height values.
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
      out += static_cast<char>(p & 0xFF);
      out += static_cast<char>(p >> 8 & 0xFF);
      out += static_cast<char>(p >> 16 & 0xFF);
      out += static_cast<char>(p >> 24);
    }
  // The mask is written as zeros, so the alpha bytes carry the transparency.
  out += std::string(static_cast<std::size_t>(maskRow) * height, '\0');
  return out;
}

}  // namespace gfx_test
