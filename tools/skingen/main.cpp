// skingen: draws the program's skin into a skin folder.
//
//   skingen [<skin folder>] [--sheet <file.png> [--layout <model layout.xml>]]
//   skingen --icons <icon theme folder> <icon name>
//
// Writes every image of the skin manifest below the folder (creating it), and with --sheet a
// contact sheet of them all, which with --layout also previews that model's key page.  With
// --icons it writes the program's icon into an icon theme folder (hicolor) instead.  Exits
// with 1 and a message when a file cannot be read or written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/skingen/SkinManifest.h"
#include "tools/skingen/SkinRenderer.h"

// The build runs this program, sanitizer builds included; it carries the desktop libraries'
// sanitizer settings (see the build file), and keeps the build log quiet about them.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) {
    std::string error;
    if (!skin::WriteDesktopIcons(argv[2], argv[3], &error)) {
      std::fprintf(stderr, "skingen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::filesystem::path folder, sheet, layout;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc)
      sheet = argv[++i];
    else if (std::strcmp(argv[i], "--layout") == 0 && i + 1 < argc)
      layout = argv[++i];
    else if (folder.empty() && argv[i][0] != '-')
      folder = argv[i];
    else
      usage = true;
  }
  if (usage || (folder.empty() && sheet.empty())) {
    std::fprintf(stderr,
                 "usage: skingen [<skin folder>] [--sheet <file.png> [--layout <model layout.xml>]]\n"
                 "       skingen --icons <icon theme folder> <icon name>\n");
    return 1;
  }
  std::string error;
  for (const skin::SkinImage& image : skin::SkinManifest()) {
    if (!folder.empty() && !skin::WriteSkinImage(image, folder, &error)) {
      std::fprintf(stderr, "skingen: %s\n", error.c_str());
      return 1;
    }
  }
  std::string layoutText;
  if (!layout.empty()) {
    std::ifstream in(layout, std::ios::binary);
    layoutText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in) {
      std::fprintf(stderr, "skingen: cannot read %s\n", layout.string().c_str());
      return 1;
    }
  }
  if (!sheet.empty() && !skin::WriteContactSheet(sheet, layoutText, &error)) {
    std::fprintf(stderr, "skingen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
