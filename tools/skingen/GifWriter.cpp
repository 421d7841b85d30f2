/*
 * Turns frames into animated GIF bytes. AddFrame flattens each premultiplied ARGB surface into
 * 0xRRGGBB pixels over the matte, or kTransparent below half alpha, and stores them. Encode builds
 * one palette from all stored pixels and writes the header, a 256-entry global table whose entry 0
 * is the matte and the transparent index, and the loop block. For each frame it then maps pixels
 * to their nearest entry, codes them with GifLzwEncode and cuts the bytes into sub-blocks. Palette
 * entry i lands at table index i + 1.
 */
#include "tools/skingen/GifWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace skin {

namespace {

// One of the 256 table entries is kept for the transparent index.
constexpr int kPaletteColours = 255;  // entry 0 is the transparent one

void Put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Axis 0, 1, 2 select red, green, blue: for 0x336699, axis 1 gives 0x66.
int Channel(std::uint32_t rgb, int axis) {
  return static_cast<int>((rgb >> (16 - 8 * axis)) & 0xFF);
}

// Median cut: splits the box with the widest channel range at the median until there are enough
// boxes; each box's colour is the count-weighted mean of its colours.
std::vector<std::uint32_t> MedianCut(const std::map<std::uint32_t, int>& histogram, std::size_t colours) {
  struct Entry {
    std::uint32_t rgb;
    int count;
  };
  using Box = std::vector<Entry>;
  std::vector<Box> boxes(1);
  for (const auto& [rgb, count] : histogram) boxes[0].push_back({rgb, count});
  // Returns the box's widest channel range and stores its axis; the strict test keeps the earlier
  // axis on ties.
  auto widest = [](const Box& box, int* axisOut) {
    int best = -1;
    for (int axis = 0; axis < 3; ++axis) {
      int lo = 255, hi = 0;
      for (const Entry& e : box) lo = std::min(lo, Channel(e.rgb, axis)), hi = std::max(hi, Channel(e.rgb, axis));
      if (hi - lo > best) best = hi - lo, *axisOut = axis;
    }
    return best;
  };
  while (boxes.size() < colours) {
    int pick = -1, pickAxis = 0, pickRange = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      int axis = 0;
      const int range = widest(boxes[i], &axis);
      if (range > pickRange) pick = static_cast<int>(i), pickAxis = axis, pickRange = range;
    }
    // No box has two colours left to split, so the palette ends up shorter than asked.
    if (pick < 0) break;
    Box& box = boxes[static_cast<std::size_t>(pick)];
    std::sort(box.begin(), box.end(), [pickAxis](const Entry& a, const Entry& b) {
      return Channel(a.rgb, pickAxis) < Channel(b.rgb, pickAxis);
    });
    long total = 0;
    for (const Entry& e : box) total += e.count;
    long running = 0;
    // split counts the entries kept in the lower box and stays within 1 .. size - 1, so neither
    // half is empty; it stops once the counts below it reach half the total. Counts 5, 1, 1, 1
    // (total 8) give split 1; counts 1, 1, 1, 5 never reach half and stop at split 3.
    std::size_t split = 1;
    for (; split < box.size() - 1; ++split) {
      running += box[split - 1].count;
      if (running * 2 >= total) break;
    }
    Box upper(box.begin() + static_cast<std::ptrdiff_t>(split), box.end());
    box.resize(split);
    boxes.push_back(std::move(upper));
  }
  // Each box's colour is the count-weighted mean, rounded: red 10 seen three times and red 20 once
  // give 50 / 4 = 12.5, stored as 13.
  std::vector<std::uint32_t> palette;
  for (const Box& box : boxes) {
    double sum[3] = {0, 0, 0};
    double weight = 0;
    for (const Entry& e : box) {
      for (int axis = 0; axis < 3; ++axis) sum[axis] += Channel(e.rgb, axis) * static_cast<double>(e.count);
      weight += e.count;
    }
    std::uint32_t rgb = 0;
    for (int axis = 0; axis < 3; ++axis) rgb |= static_cast<std::uint32_t>(sum[axis] / weight + 0.5) << (16 - 8 * axis);
    palette.push_back(rgb);
  }
  return palette;
}

// Packs codes of varying width, least significant bit first.
class BitPacker {
 public:
  // At most 7 bits stay pending after each call, so codes of up to 12 bits fit the 32-bit buffer;
  // code is not masked, so it must fit in width.
  void Put(int code, int width) {
    m_bits |= static_cast<std::uint32_t>(code) << m_count;
    m_count += width;
    while (m_count >= 8) {
      m_out += static_cast<char>(m_bits & 0xFF);
      m_bits >>= 8;
      m_count -= 8;
    }
  }
  std::string Finish() {
    if (m_count > 0) m_out += static_cast<char>(m_bits & 0xFF);
    m_bits = 0;
    m_count = 0;
    return std::move(m_out);
  }

 private:
  std::string m_out;
  std::uint32_t m_bits = 0;
  int m_count = 0;
};

}  // namespace

std::string GifLzwEncode(const std::vector<std::uint8_t>& indices, int minimumCodeSize) {
  // For minimumCodeSize 8 the clear code is 256 and end is 257; new codes start at 258, and the
  // first width is 9.
  const int clear = 1 << minimumCodeSize, end = clear + 1;
  BitPacker bits;
  int width = minimumCodeSize + 1, next = clear + 2;
  // The key is a string's prefix code shifted left 8 with its next index ORed in, which needs
  // every index below 256.
  std::unordered_map<std::uint32_t, int> table;
  bits.Put(clear, width);
  if (indices.empty()) {
    bits.Put(end, width);
    return bits.Finish();
  }
  int prefix = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | indices[i];
    if (auto it = table.find(key); it != table.end()) {
      prefix = it->second;
      continue;
    }
    bits.Put(prefix, width);
    // After code 4095 is assigned, the next miss sends a clear code at 12 bits and resets the
    // table, width and next.
    if (next < 4096) {
      // Assigning code 512 makes next 513, above 1 << 9, so codes after it go out 10 bits wide.
      table.emplace(key, next++);
      // The decoder adds its entry one code later, so it widens when it has read this one.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      bits.Put(clear, width);
      table.clear();
      width = minimumCodeSize + 1;
      next = clear + 2;
    }
    prefix = indices[i];
  }
  bits.Put(prefix, width);
  // Reading the last code the decoder adds one more entry and may widen for the end code.
  if (next < 4096 && next >= (1 << width) && width < 12) ++width;
  bits.Put(end, width);
  return bits.Finish();
}

GifWriter::GifWriter(int width, int height, std::uint32_t matteRgb)
    : m_width(width), m_height(height), m_matte(matteRgb & 0xFFFFFF) {}

void GifWriter::AddFrame(const gfx::Surface& picture, int delayCentiseconds) {
  Picture p;
  p.delay = delayCentiseconds;
  p.rgb.resize(static_cast<std::size_t>(m_width) * m_height, kTransparent);
  for (int y = 0; y < m_height && y < picture.Height(); ++y) {
    for (int x = 0; x < m_width && x < picture.Width(); ++x) {
      const std::uint32_t argb = picture.PixelAt(x, y);
      const std::uint32_t a = argb >> 24;
      // GIF transparency is all or nothing; alpha below 128 becomes the transparent index.
      if (a < 128) continue;
      std::uint32_t rgb = 0;
      for (int axis = 0; axis < 3; ++axis) {
        const int shift = 16 - 8 * axis;
        // Premultiplied input already holds colour times alpha, so adding the matte times (255 -
        // alpha) and dividing by 255 composites over the matte. Alpha 200, red 150, matte red 255:
        // (150 × 255 + 255 × 55 + 127) / 255 = 205.
        const std::uint32_t over = ((argb >> shift) & 0xFF) * 255 + ((m_matte >> shift) & 0xFF) * (255 - a);
        rgb |= std::min<std::uint32_t>(255, (over + 127) / 255) << shift;
      }
      p.rgb[static_cast<std::size_t>(y) * m_width + x] = rgb;
    }
  }
  m_pictures.push_back(std::move(p));
}

std::vector<std::uint32_t> GifWriter::BuildPalette() const {
  std::map<std::uint32_t, int> histogram;
  for (const Picture& p : m_pictures)
    for (std::uint32_t rgb : p.rgb)
      if (rgb != kTransparent) ++histogram[rgb];
  // Up to 255 distinct colours are kept exactly, sorted by value; more go through MedianCut.
  if (histogram.size() <= kPaletteColours) {
    std::vector<std::uint32_t> palette;
    for (const auto& entry : histogram) palette.push_back(entry.first);
    return palette;
  }
  return MedianCut(histogram, kPaletteColours);
}

std::string GifWriter::Encode() const {
  if (m_pictures.empty()) return {};
  const std::vector<std::uint32_t> palette = BuildPalette();

  std::string out = "GIF89a";
  Put16(out, m_width);
  Put16(out, m_height);
  // 0xF7 means the global table is present, colour resolution is 8 bits and the table size field
  // is 7, that is 2^(7+1) = 256 entries.
  out += static_cast<char>(0xF7);  // a global palette of 256 entries, 8 bits per channel
  out += '\0';                     // background: the transparent entry
  out += '\0';                     // square pixels
  std::array<std::uint32_t, 256> entries{};
  entries[0] = m_matte;
  std::copy(palette.begin(), palette.end(), entries.begin() + 1);
  for (std::uint32_t rgb : entries) {
    out += static_cast<char>((rgb >> 16) & 0xFF);
    out += static_cast<char>((rgb >> 8) & 0xFF);
    out += static_cast<char>(rgb & 0xFF);
  }
  // Loop for ever.
  out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
  Put16(out, 0);
  out += '\0';

  std::unordered_map<std::uint32_t, std::uint8_t> nearest;
  auto indexOf = [&](std::uint32_t rgb) -> std::uint8_t {
    if (rgb == kTransparent) return 0;
    if (auto it = nearest.find(rgb); it != nearest.end()) return it->second;
    // Picks the nearest entry by squared RGB distance, the lowest index on ties; the result skips
    // the transparent entry 0. The cache means each distinct colour is searched once across all
    // frames.
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      long distance = 0;
      for (int axis = 0; axis < 3; ++axis) {
        const long d = Channel(rgb, axis) - Channel(palette[i], axis);
        distance += d * d;
      }
      if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = static_cast<int>(i);
    }
    const auto index = static_cast<std::uint8_t>(best + 1);
    nearest.emplace(rgb, index);
    return index;
  };

  for (const Picture& p : m_pictures) {
    // Graphic control: restore to the background (transparent) after the picture, so clear
    // pixels never show the picture before; entry 0 is transparent.
    out += "\x21\xF9\x04";
    // Disposal method 2 in bits 2 to 4 plus the transparency flag gives 0x09.
    out += static_cast<char>(2 << 2 | 1);
    Put16(out, p.delay);
    out += '\0';
    out += '\0';
    out += '\x2C';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, m_width);
    Put16(out, m_height);
    out += '\0';  // no local palette, not interlaced
    std::vector<std::uint8_t> indices;
    indices.reserve(p.rgb.size());
    for (std::uint32_t rgb : p.rgb) indices.push_back(indexOf(rgb));
    const int minimumCodeSize = 8;
    out += static_cast<char>(minimumCodeSize);
    const std::string data = GifLzwEncode(indices, minimumCodeSize);
    // Sub-blocks hold at most 255 bytes, each led by its length; the zero byte after them ends the
    // image.
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t length = std::min<std::size_t>(255, data.size() - at);
      out += static_cast<char>(length);
      out.append(data, at, length);
    }
    out += '\0';
  }
  out += '\x3B';
  return out;
}

}  // namespace skin
