// Turns manifest entries into files: PNG strips, GIF animations and icon files, and a contact
// sheet of the whole skin for review.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/skingen/SkinManifest.h"

namespace skin {

// One picture of an entry: the whole strip of a PNG, picture `index` of a GIF animation, the
// entry of size × size of an icon.
std::unique_ptr<Canvas> RenderPicture(const SkinImage& image, int index, int size = 0);

// The file's bytes as written.
std::string EncodeSkinImage(const SkinImage& image);

// Writes the entry below the skin folder (creating its subfolders); false with a message in
// *error when it cannot.
bool WriteSkinImage(const SkinImage& image, const std::filesystem::path& folder, std::string* error);

// Every entry on one sheet with its name, size and frames, after a preview of the main window
// (and, given the text of a model layout, of its key page).
bool WriteContactSheet(const std::filesystem::path& file, const std::string& layout, std::string* error);

}  // namespace skin
