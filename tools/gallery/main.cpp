// control_gallery: renders every control of the toolkit in its states to a PNG.
//
//   control_gallery <output.png> [--program-folder <folder with skins/theme1>]
//
// Runs on the headless backend; the skin images come from the build's program folder unless
// another is given.  Exits with 1 and a message when the picture cannot be made.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "tools/gallery/Gallery.h"

int main(int argc, char** argv) {
  std::string output, folder = ORVEK_PROGRAM_DIR;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program-folder") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else if (output.empty() && argv[i][0] != '-') {
      output = argv[i];
    } else {
      output.clear();
      break;
    }
  }
  if (output.empty()) {
    std::fprintf(stderr, "usage: control_gallery <output.png> [--program-folder <folder>]\n");
    return 1;
  }
  std::string error;
  if (!plat::InitWindowBackend(plat::BackendKind::Headless, &error)) {
    std::fprintf(stderr, "control_gallery: %s\n", error.c_str());
    return 1;
  }
  plat::SetAppFolder(plat::WithTrailingSeparator(plat::FromUtf8(folder)));
  const gallery::GalleryResult result = gallery::RenderGallery(output);
  plat::ShutdownWindowBackend();
  if (!result.ok) {
    std::fprintf(stderr, "control_gallery: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("%s: %zu controls, %d x %d\n", output.c_str(), result.shown.size(), result.width, result.height);
  return 0;
}
