// The skin folder the build draws (skins/theme1/ of the program folder) against the manifest,
// and the names the program's code and data use against the manifest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/TextConvert.h"
#include "tools/skingen/SkinManifest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSkinFolder = fs::path(ORVEK_PROGRAM_DIR) / "skins" / "theme1";
const fs::path kSourceFolder = fs::path(ORVEK_SOURCE_DIR);

std::unique_ptr<gfx::Image> Load(const fs::path& file) {
  return std::unique_ptr<gfx::Image>(gfx::Image::FromFile(plat::FromUtf8(file.string()).c_str()));
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A name as the program writes it in a literal ("icon\\keytype_0.png") as a manifest name
// ("icon/keytype_0.png").
std::string SkinName(std::string literal) {
  std::string name;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size() && literal[i + 1] == '\\') ++i;
    name += literal[i] == '\\' ? '/' : literal[i];
  }
  return name;
}

struct NamedImage {
  std::string name;
  int frames = 0;  // the frame count the code passes with it, 0 when it gives none
  std::string where;
};

// Every string literal naming a .png, .gif or .ico file in the program's sources, with the frame
// count when the literal is the next-to-last argument of a call whose last one is a number
// (SetImage(L"img_button.png", 4)).
std::vector<NamedImage> ImagesNamedInCode() {
  static const std::regex literal(R"re((?:L|u8|u|U)?"((?:[^"\\\n]|\\.)*\.(?:png|gif|ico))"(?:\s*,\s*(\d+)\s*\))?)re",
                                  std::regex::icase);
  std::vector<NamedImage> found;
  for (const char* folder : {"app", "keys", "device", "tessel", "store", "exchange"}) {
    EXPECT_TRUE(fs::is_directory(kSourceFolder / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceFolder / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".cc" && ext != ".hpp")) continue;
      const std::string text = ReadText(entry.path());
      for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
        const std::string name = SkinName((*m)[1].str());
        if (name.find('%') != std::string::npos) continue;  // a format, not a file
        found.push_back(
            {name, (*m)[2].matched ? std::stoi((*m)[2].str()) : 0, fs::relative(entry.path(), kSourceFolder).string()});
      }
    }
  }
  return found;
}

// The pictures the catalog and the model layouts name, below device/.
std::vector<NamedImage> ImagesNamedInData() {
  static const std::regex image(R"re(\b(?:image|mouse_img)="([^"]+)")re");
  std::vector<fs::path> files{kSourceFolder / "data" / "config.xml"};
  for (const auto& entry : fs::directory_iterator(kSourceFolder / "data" / "device"))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::vector<NamedImage> found;
  for (const fs::path& file : files) {
    const std::string text = ReadText(file);
    for (std::sregex_iterator m(text.begin(), text.end(), image), end; m != end; ++m)
      found.push_back({"device/" + (*m)[1].str(), 0, fs::relative(file, kSourceFolder).string()});
  }
  return found;
}

TEST(SkinFolder, HoldsEveryManifestImageAtItsSize) {
  std::set<std::string_view> names;
  for (const skin::SkinImage& image : skin::SkinManifest()) {
    SCOPED_TRACE(std::string(image.name));
    EXPECT_TRUE(names.insert(image.name).second) << "listed twice";
    ASSERT_GT(image.frames, 0);
    EXPECT_EQ(image.width % image.frames, 0) << "the width does not divide into " << image.frames << " frames";
    std::unique_ptr<gfx::Image> loaded = Load(kSkinFolder / std::string(image.name));
    ASSERT_NE(loaded, nullptr) << "missing or not decodable";
    EXPECT_EQ(loaded->GetWidth(), static_cast<gfx::UINT>(image.width));
    EXPECT_EQ(loaded->GetHeight(), static_cast<gfx::UINT>(image.height));
  }
}

TEST(SkinFolder, HoldsEveryImageTheProgramNames) {
  const std::vector<NamedImage> data = ImagesNamedInData();
  ASSERT_FALSE(data.empty());
  std::vector<NamedImage> all = ImagesNamedInCode();
  all.insert(all.end(), data.begin(), data.end());
  for (const NamedImage& named : all) {
    SCOPED_TRACE(named.name + " in " + named.where);
    const skin::SkinImage* image = skin::FindSkinImage(named.name);
    ASSERT_NE(image, nullptr) << "not in the skin manifest";
    if (named.frames > 0) {
      EXPECT_EQ(image->frames, named.frames);
    }
  }
}

TEST(SkinFolder, EveryCalloutPointsAtItsMouse) {
  // The key page's picture control is 500 x 360 at (W - 510, H / 2 - 230); the window places the
  // mouse picture at its own size with its right edge at W - 150 and its top at 145, so at the
  // standard size the picture spans x = 360 - width ... 360 and y = -15 ... 285 of the control.
  static const std::regex picture(R"re(mouse_img="([^"]+)")re");
  static const std::regex key(R"re(<key\b[^>]*\bname="([^"]*)"[^>]*\brect="(-?\d+)#(-?\d+)#(-?\d+)")re");
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kSourceFolder / "data" / "device")) {
    if (entry.path().extension() != ".xml") continue;
    const std::string text = ReadText(entry.path());
    std::smatch image;
    ASSERT_TRUE(std::regex_search(text, image, picture)) << entry.path();
    std::unique_ptr<gfx::Image> loaded = Load(kSkinFolder / "device" / image[1].str());
    ASSERT_NE(loaded, nullptr) << image[1].str();
    gfx::Surface pixels(static_cast<int>(loaded->GetWidth()), static_cast<int>(loaded->GetHeight()));
    gfx::Graphics(&pixels).DrawImage(loaded.get(), 0, 0);
    for (std::sregex_iterator m(text.begin(), text.end(), key), end; m != end; ++m) {
      const int x = std::stoi((*m)[2].str()) - (360 - pixels.Width()), y = std::stoi((*m)[4].str()) + 15;
      EXPECT_EQ(pixels.PixelAt(x, y) >> 24, 0xFFu) << (*m)[1].str() << " of " << entry.path().filename().string()
                                                   << " points at (" << x << ", " << y << ") beside the mouse";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(SkinFolder, LoadingAnimationLoopsThroughPicturesWithDelays) {
  for (const char* name : {"loading.gif", "loading/loading.gif"}) {
    SCOPED_TRACE(name);
    const skin::SkinImage* entry = skin::FindSkinImage(name);
    ASSERT_NE(entry, nullptr);
    std::unique_ptr<gfx::Image> gif = Load(kSkinFolder / name);
    ASSERT_NE(gif, nullptr);
    const gfx::UINT pictures = gif->GetFrameCount(&gfx::FrameDimensionTime);
    EXPECT_GE(pictures, 2u);
    EXPECT_EQ(pictures, static_cast<gfx::UINT>(entry->pictures));
    EXPECT_EQ(gif->GetLoopCount(), 0);  // for ever
    for (gfx::UINT i = 0; i < pictures; ++i)
      EXPECT_EQ(gif->GetFrameDelay(i), entry->delayCs * 10) << i;  // milliseconds
    // The pictures differ: the ring turns.
    auto pixels = [&](gfx::UINT frame) {
      gif->SelectActiveFrame(&gfx::FrameDimensionTime, frame);
      gfx::Surface s(static_cast<int>(gif->GetWidth()), static_cast<int>(gif->GetHeight()));
      gfx::Graphics(&s).DrawImage(gif.get(), 0, 0);
      return std::vector<std::uint32_t>(s.Pixels(), s.Pixels() + s.Width() * s.Height());
    };
    EXPECT_NE(pixels(0), pixels(pictures / 2));
  }
}

TEST(SkinFolder, TrayIconHasItsThreeSizes) {
  const std::string bytes = ReadText(kSkinFolder / "Cindral.ico");
  ASSERT_GE(bytes.size(), 6u);
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  ASSERT_EQ(byte(2), 1);  // an icon
  const int count = byte(4) | byte(5) << 8;
  std::set<int> sizes;
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    ASSERT_LE(entry + 16, bytes.size());
    EXPECT_EQ(byte(entry), byte(entry + 1)) << "square";
    EXPECT_EQ(byte(entry + 6), 32) << "32 bits per pixel";
    sizes.insert(byte(entry));
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48}));

  std::unique_ptr<gfx::Image> icon = Load(kSkinFolder / "Cindral.ico");
  ASSERT_NE(icon, nullptr);
  gfx::Surface s(static_cast<int>(icon->GetWidth()), static_cast<int>(icon->GetHeight()));
  gfx::Graphics(&s).DrawImage(icon.get(), 0, 0);
  EXPECT_EQ(s.PixelAt(s.Width() / 2, s.Height() / 2) >> 24, 0xFFu);  // the emblem, opaque
  EXPECT_EQ(s.PixelAt(0, 0) >> 24, 0u);                              // around it, clear
}

}  // namespace
