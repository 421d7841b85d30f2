// The skin folder the build draws (skins/theme1/ of the program folder) against the manifest,
// and the names the program's code and data use against the manifest.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/TextConvert.h"
#include "tools/skingen/SkinManifest.h"
#include "tools/skingen/SkinRenderer.h"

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
std::string SkinName(const std::string& literal) {
  std::string name;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size() && literal[i + 1] == '\\') ++i;
    name += literal[i] == '\\' ? '/' : literal[i];
  }
  return name;
}

bool EndsWithImageExtension(const std::string& text) {
  if (text.size() < 4) return false;
  std::string ext = text.substr(text.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".gif" || ext == ".ico";
}

struct Literal {
  std::string text;  // as written, escapes included
  std::size_t end;   // just after the closing quote
};

// The string literals of a C++ source (comments and character literals left out).
std::vector<Literal> StringLiterals(const std::string& s) {
  constexpr auto npos = std::string::npos;
  std::vector<Literal> found;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i != npos) i += 2;
    } else if (s[i] == '\'') {
      for (++i; i < s.size() && s[i] != '\'' && s[i] != '\n'; i += s[i] == '\\' ? 2 : 1) {
      }
      ++i;
    } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      const std::size_t open = s.find('(', i + 2);
      if (open == npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = s.find(close, open);
      if (end == npos) break;
      found.push_back({s.substr(open + 1, end - open - 1), end + close.size()});
      i = end + close.size();
    } else if (s[i] == '"') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '"' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      found.push_back({s.substr(i + 1, j - i - 1), j + 1});
      i = j + 1;
    } else {
      ++i;
    }
    if (i == npos) break;
  }
  return found;
}

// The frame count when the literal ending at `at` is the next-to-last argument of a call whose
// last one is a number (SetImage(L"img_button.png", 4)); 0 otherwise.
int FrameCountAfter(const std::string& s, std::size_t at) {
  auto skipSpace = [&] {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
  };
  skipSpace();
  if (at >= s.size() || s[at] != ',') return 0;
  ++at;
  skipSpace();
  const std::size_t digits = at;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
  if (at == digits) return 0;
  const int count = std::stoi(s.substr(digits, at - digits));
  skipSpace();
  return at < s.size() && s[at] == ')' ? count : 0;
}

// The elements <tag ...> of an XML text, each from '<' to '>'.
std::vector<std::string> Elements(const std::string& text, const std::string& tag) {
  std::vector<std::string> found;
  for (std::size_t at = text.find("<" + tag); at != std::string::npos; at = text.find("<" + tag, at + 1)) {
    const char after = at + 1 + tag.size() < text.size() ? text[at + 1 + tag.size()] : '>';
    if (!std::isspace(static_cast<unsigned char>(after)) && after != '/' && after != '>') continue;
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    found.push_back(text.substr(at, end - at + 1));
  }
  return found;
}

// An attribute's value in an element, empty when it has none.
std::string Attribute(const std::string& element, const std::string& name) {
  const std::string key = name + "=\"";
  for (std::size_t at = element.find(key); at != std::string::npos; at = element.find(key, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
    const std::size_t start = at + key.size(), end = element.find('"', start);
    return element.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return {};
}

struct NamedImage {
  std::string name;
  int frames = 0;  // the frame count the code passes with it, 0 when it gives none
  std::string where;
};

// Every string literal naming a .png, .gif or .ico file in the program's sources.
std::vector<NamedImage> ImagesNamedInCode() {
  std::vector<NamedImage> found;
  for (const char* folder : {"app", "keys", "device", "tessel", "store", "exchange"}) {
    EXPECT_TRUE(fs::is_directory(kSourceFolder / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceFolder / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".cc" && ext != ".hpp")) continue;
      const std::string text = ReadText(entry.path());
      for (const Literal& literal : StringLiterals(text)) {
        if (!EndsWithImageExtension(literal.text) || literal.text.find('%') != std::string::npos) continue;
        found.push_back({SkinName(literal.text), FrameCountAfter(text, literal.end),
                         fs::relative(entry.path(), kSourceFolder).string()});
      }
    }
  }
  return found;
}

// The pictures the catalog and the model layouts name, below device/.
std::vector<NamedImage> ImagesNamedInData() {
  std::vector<NamedImage> found;
  for (const std::string& mouse : Elements(ReadText(kSourceFolder / "data" / "config.xml"), "mouse"))
    found.push_back({"device/" + Attribute(mouse, "image"), 0, "data/config.xml"});
  for (const auto& entry : fs::directory_iterator(kSourceFolder / "data" / "device")) {
    if (entry.path().extension() != ".xml") continue;
    for (const std::string& image : Elements(ReadText(entry.path()), "image_file"))
      found.push_back({"device/" + Attribute(image, "mouse_img"), 0, entry.path().filename().string()});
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
    // The PNG pictures again at twice the size, for scaled screens.
    if (image.format != skin::SkinFormat::Png) continue;
    std::unique_ptr<gfx::Image> doubled = Load(kSkinFolder / skin::DoubleSizeName(image.name));
    ASSERT_NE(doubled, nullptr) << "2x picture missing or not decodable";
    EXPECT_EQ(doubled->GetWidth(), static_cast<gfx::UINT>(2 * image.width));
    EXPECT_EQ(doubled->GetHeight(), static_cast<gfx::UINT>(2 * image.height));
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
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kSourceFolder / "data" / "device")) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = ReadText(entry.path());
    const std::vector<std::string> images = Elements(text, "image_file");
    ASSERT_EQ(images.size(), 1u);
    std::unique_ptr<gfx::Image> loaded = Load(kSkinFolder / "device" / Attribute(images[0], "mouse_img"));
    ASSERT_NE(loaded, nullptr);
    gfx::Surface pixels(static_cast<int>(loaded->GetWidth()), static_cast<int>(loaded->GetHeight()));
    gfx::Graphics(&pixels).DrawImage(loaded.get(), 0, 0);
    for (const std::string& key : Elements(text, "key")) {
      int anchor = 0, label = 0, y = 0;
      ASSERT_EQ(std::sscanf(Attribute(key, "rect").c_str(), "%d#%d#%d", &anchor, &label, &y), 3) << key;
      const int px = anchor - (360 - pixels.Width()), py = y + 15;
      EXPECT_EQ(pixels.PixelAt(px, py) >> 24, 0xFFu)
          << Attribute(key, "name") << " points at (" << px << ", " << py << ") beside the mouse";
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
