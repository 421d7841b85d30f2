/*
 * Turns skin manifest entries into pixels and files. RenderPicture draws one picture of an entry
 * onto a new Canvas, and everything else builds on it. PNG entries are saved twice, once at 1x and
 * once at kDoubleSizeScale under the @2x name. GIF entries are encoded one frame per picture, and
 * ICO entries one image per kIconSizes size; both are written as bytes in one go.
 * WriteDesktopIcons renders the program icon at each desktop size into an icon theme tree.
 * WriteContactSheet renders every entry again, places the pictures in rows below two or three
 * window previews, and saves a single PNG.
 */
#include "tools/skingen/SkinRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/skingen/GifWriter.h"
#include "tools/skingen/IcoWriter.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/SkinPreview.h"

namespace skin {

namespace {

// Copies each char into one wchar_t as it stands, with no decoding of multi-byte sequences.
std::wstring Widen(std::string_view text) {
  return std::wstring(text.begin(), text.end());
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream is checked only after close, so a failed open, write or final flush all end in this
  // one message.
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// What the sheet shows of an entry: its pictures side by side.
struct SheetCell {
  // Points into the range returned by SkinManifest(), which the cell never owns.
  const SkinImage* image;
  std::vector<std::unique_ptr<Canvas>> pictures;
  // The one factor applied to every picture of the cell, set in WriteContactSheet.
  double scale = 1;
  double width = 0, height = 0;  // of the drawn pictures, scaled
};

}  // namespace

std::string DoubleSizeName(std::string_view name) {
  const auto dot = name.rfind('.');
  const auto slash = name.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(name) + "@2x";
  return std::string(name.substr(0, dot)) + "@2x" + std::string(name.substr(dot));
}

std::unique_ptr<Canvas> RenderPicture(const SkinImage& image, int index, int size, int scale) {
  // An icon is one square canvas whose side is `size`, or the entry's width when size is 0,
  // painted as its only frame; index and scale play no part.
  if (image.format == SkinFormat::Ico) {
    const int side = size > 0 ? size : image.width;
    auto canvas = std::make_unique<Canvas>(side, side);
    image.paint(*canvas, Frame{0, 1, static_cast<double>(side), static_cast<double>(side)});
    return canvas;
  }
  // A GIF picture is drawn at the entry's size as picture `index` of image.pictures; size and
  // scale play no part.
  if (image.format == SkinFormat::Gif) {
    auto canvas = std::make_unique<Canvas>(image.width, image.height);
    image.paint(*canvas,
                Frame{index, image.pictures, static_cast<double>(image.width), static_cast<double>(image.height)});
    return canvas;
  }
  // The painters draw in the entry's own units; a larger scale only adds pixels.
  const int s = std::max(scale, 1);
  auto canvas = std::make_unique<Canvas>(image.width * s, image.height * s);
  cairo_scale(canvas->Cr(), s, s);
  // The strip's width is split evenly, e.g. width 96 with 4 frames gives 24-unit frames, with
  // frame 2 drawn from x 48.
  const double frameWidth = static_cast<double>(image.width) / image.frames;
  for (int i = 0; i < image.frames; ++i) {
    cairo_t* cr = canvas->Cr();
    // The translate gives each frame its own origin, and the clip keeps it out of its neighbours;
    // restore undoes both before the next frame.
    cairo_save(cr);
    cairo_translate(cr, i * frameWidth, 0);
    cairo_rectangle(cr, 0, 0, frameWidth, image.height);
    cairo_clip(cr);
    image.paint(*canvas, Frame{i, image.frames, frameWidth, static_cast<double>(image.height)});
    cairo_restore(cr);
  }
  return canvas;
}

// Only GIF and ICO entries yield bytes. A PNG entry yields an empty string, because WriteSkinImage
// saves PNGs straight from the canvas.
std::string EncodeSkinImage(const SkinImage& image) {
  switch (image.format) {
    case SkinFormat::Gif: {
      GifWriter gif(image.width, image.height, image.matte);
      for (int i = 0; i < image.pictures; ++i) gif.AddFrame(RenderPicture(image, i)->Pixels(), image.delayCs);
      return gif.Encode();
    }
    case SkinFormat::Ico: {
      IcoWriter ico;
      for (int size : kIconSizes) ico.AddImage(RenderPicture(image, 0, size)->Pixels());
      return ico.Encode();
    }
    case SkinFormat::Png:
      break;
  }
  return {};
}

bool WriteSkinImage(const SkinImage& image, const std::filesystem::path& folder, std::string* error) {
  // The name may hold subfolders, so their parent folder is created first.
  const std::filesystem::path file = folder / std::filesystem::path(std::string(image.name));
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    if (error) *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  if (image.format == SkinFormat::Png) {
    const std::filesystem::path doubleFile = folder / std::filesystem::path(DoubleSizeName(image.name));
    // The 1x file goes first. If it fails, no @2x file is tried; if the @2x file fails, the 1x
    // file stays on disk.
    if (!RenderPicture(image, 0)->SavePng(file.string())) {
      if (error) *error = "cannot write " + file.string();
      return false;
    }
    if (!RenderPicture(image, 0, 0, kDoubleSizeScale)->SavePng(doubleFile.string())) {
      if (error) *error = "cannot write " + doubleFile.string();
      return false;
    }
    return true;
  }
  return WriteBytes(file, EncodeSkinImage(image), error);
}

// Fails with a message when the manifest has no entry named kProgramIconImage.
bool WriteDesktopIcons(const std::filesystem::path& theme, std::string_view name, std::string* error) {
  const SkinImage* icon = FindSkinImage(kProgramIconImage);
  if (icon == nullptr) {
    if (error) *error = "the skin has no " + std::string(kProgramIconImage);
    return false;
  }
  for (int size : kDesktopIconSizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = theme / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (std::string(name) + ".png");
    // A folder that cannot be created and a save that fails give the same message. Sizes written
    // before the failure stay on disk.
    if (ec || !RenderPicture(*icon, 0, size)->SavePng(file.string())) {
      if (error) *error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

bool WriteContactSheet(const std::filesystem::path& file, const std::string& layout, std::string* error) {
  // All in sheet pixels; kMaxHeight and kSmall bound the scaled cell.
  constexpr double kSheetWidth = 1360, kMargin = 24, kGap = 28, kLabel = 34, kMaxCell = 620, kMaxHeight = 340,
                   kSmall = 400;
  std::vector<SheetCell> cells;
  for (const SkinImage& image : SkinManifest()) {
    SheetCell cell{&image, {}};
    if (image.format == SkinFormat::Gif) {
      for (int i = 0; i < image.pictures; ++i) cell.pictures.push_back(RenderPicture(image, i));
    } else if (image.format == SkinFormat::Ico) {
      for (int size : kIconSizes) cell.pictures.push_back(RenderPicture(image, 0, size));
    } else {
      cell.pictures.push_back(RenderPicture(image, 0));
    }
    double width = 0, height = 0;
    // The pictures sit side by side with 6-pixel gaps, so the width is their sum less the last
    // gap, and the height is the tallest picture.
    for (const auto& p : cell.pictures) width += p->Width() + 6, height = std::max<double>(height, p->Height());
    width -= 6;
    // Large pictures shrink to the cell; small ones grow by whole steps (pixel for pixel, so
    // the sheet shows whether their strokes sit on whole pixels).
    const double maxCell = image.format == SkinFormat::Gif ? kSheetWidth - 2 * kMargin : kMaxCell;
    // A 32 x 32 PNG takes the last branch: floor(min(400/32, 200/32)) = 6, clamped to 4, so it is
    // drawn at 128 x 128. A 1000 x 100 PNG shrinks to min(620/1000, 340/100) = 0.62. A GIF wider
    // than 620 but within its limit stays at 1.
    if (width > maxCell || (height > kMaxHeight && image.format != SkinFormat::Gif))
      cell.scale = std::min(maxCell / width, kMaxHeight / height);
    else if (width > kMaxCell)
      cell.scale = 1;
    else
      cell.scale = std::clamp(std::floor(std::min(kSmall / width, 200 / height)), 1.0, 4.0);
    cell.width = width * cell.scale;
    cell.height = height * cell.scale;
    cells.push_back(std::move(cell));
  }
  // Rows, left to right.
  struct Placed {
    double x, y, rowHeight;
  };
  std::vector<Placed> places;
  // The window and home previews are always drawn. The key page is added only when layout text is
  // given, and `top` leaves room for all of them plus a label line.
  const int previews = layout.empty() ? 2 : 3;
  const double top = kMargin + previews * (kPreviewHeight + kGap) + kLabel;
  double x = kMargin, y = top, rowHeight = 0;
  std::vector<std::size_t> rowStart{0};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Narrow cells still take 150 pixels, so their labels have room.
    const double w = std::max(cells[i].width, 150.0);
    // No wrap at the start of a row, so an over-wide cell sits alone on its row instead of after
    // an empty one.
    if (x + w > kSheetWidth - kMargin && x > kMargin) {
      y += rowHeight + kLabel + kGap;
      x = kMargin;
      rowHeight = 0;
    }
    places.push_back({x, y, 0});
    rowHeight = std::max(rowHeight, cells[i].height);
    x += w + kGap;
  }
  // Sized from the last row's position, so the canvas ends just below the lowest labels.
  const int height = static_cast<int>(y + rowHeight + kLabel + kMargin);

  Canvas sheet(static_cast<int>(kSheetWidth), height);
  cairo_t* cr = sheet.Cr();
  // Painting order matters: background first, then the previews, then the cells over it.
  FillRect(cr, 0, 0, kSheetWidth, height, Hex(0x08090B));
  DrawWindowPreview(sheet, kMargin, kMargin);
  DrawHomePreview(sheet, kMargin, kMargin + kPreviewHeight + kGap);
  if (!layout.empty()) DrawKeyPagePreview(sheet, kMargin, kMargin + 2 * (kPreviewHeight + kGap), layout);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const SheetCell& cell = cells[i];
    const Placed& at = places[i];
    // A panel behind the pictures, and ticks between the frames of a strip.
    FillRect(cr, at.x - 4, at.y - 4, cell.width + 8, cell.height + 8, Hex(0x1A1F25));
    double px = at.x;
    for (const auto& picture : cell.pictures) {
      cairo_save(cr);
      cairo_translate(cr, px, at.y);
      cairo_scale(cr, cell.scale, cell.scale);
      cairo_set_source_surface(cr, picture->CairoSurface(), 0, 0);
      // Enlarged pictures use nearest-pixel sampling to keep their pixel edges visible; shrunken
      // ones are filtered.
      cairo_pattern_set_filter(cairo_get_source(cr), cell.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      // The step includes the scaled 6-pixel gap, matching the width summed above.
      px += (picture->Width() + 6) * cell.scale;
    }
    if (cell.image->frames > 1) {
      // Ticks split the cell evenly by frames, e.g. 4 frames over 128 pixels put ticks at 32, 64
      // and 96, just below the panel.
      const double frame = cell.width / cell.image->frames;
      for (int k = 1; k < cell.image->frames; ++k)
        FillRect(cr, std::round(at.x + k * frame), at.y + cell.height + 4, 1, 5, theme::kAccent.WithAlpha(0.7));
    }
    TextStyle label;
    label.sizePx = 12;
    label.align = Align::Near;
    label.lineAlign = Align::Near;
    label.colour = theme::kText;
    sheet.Text(Widen(cell.image->name), at.x, at.y + cell.height + 10, 400, 14, label);
    std::string info = std::to_string(cell.image->width) + " x " + std::to_string(cell.image->height);
    if (cell.image->frames > 1) info += ", " + std::to_string(cell.image->frames) + " frames";
    if (cell.image->format == SkinFormat::Gif) info += ", " + std::to_string(cell.image->pictures) + " pictures";
    if (cell.image->format == SkinFormat::Ico) info += ", 16/32/48";
    label.colour = theme::kGlyph;
    label.sizePx = 11;
    sheet.Text(Widen(info), at.x, at.y + cell.height + 24, 400, 13, label);
  }
  std::error_code ec;
  // Any error here is not reported by itself; it shows up as the save below failing.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (sheet.SavePng(file.string())) return true;
  if (error) *error = "cannot write " + file.string();
  return false;
}

}  // namespace skin
