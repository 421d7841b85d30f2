// Turns manifest entries into files: PNG strips, GIF animations and icon files, and a contact
// sheet of the whole skin for review.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/skingen/SkinManifest.h"

namespace skin {

// One picture of an entry: the whole strip of a PNG, picture `index` of a GIF animation, the
// entry of size × size of an icon.  A PNG strip is drawn at `scale` (its pixels scale times
// the entry's size, the same drawing at that resolution).
std::unique_ptr<Canvas> RenderPicture(const SkinImage& image, int index, int size = 0, int scale = 1);

// The scale of the second set of PNG files, for screens scaled to 150 % and more, and a file's
// name in it ("name@2x.png" for "name.png").
constexpr int kDoubleSizeScale = 2;
std::string DoubleSizeName(std::string_view name);

// The file's bytes as written.
std::string EncodeSkinImage(const SkinImage& image);

// Writes the entry below the skin folder (creating its subfolders), a PNG entry in both sets;
// false with a message in *error when it cannot.
bool WriteSkinImage(const SkinImage& image, const std::filesystem::path& folder, std::string* error);

// The program's icon in an icon theme folder (hicolor): <theme>/<N>x<N>/apps/<name>.png for
// every desktop icon size; false with a message in *error when it cannot.
bool WriteDesktopIcons(const std::filesystem::path& theme, std::string_view name, std::string* error);

// Every entry on one sheet with its name, size and frames, after a preview of the main window
// (and, given the text of a model layout, of its key page).
bool WriteContactSheet(const std::filesystem::path& file, const std::string& layout, std::string* error);

}  // namespace skin
