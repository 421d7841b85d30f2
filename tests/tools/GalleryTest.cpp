// The control gallery draws every registered control into one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "tessel/core/ControlFactory.h"
#include "tests/support/TempDir.h"
#include "tools/gallery/Gallery.h"

namespace {

TEST(GalleryTest, WritesAPictureOfEveryRegisteredControl) {
  // The manual clock is installed for the test's scope, so rendering reads it instead of the real
  // time.
  plat::ManualClock clock;
  plat::ScopedClock scoped(clock);
  std::string error;
  ASSERT_TRUE(plat::InitWindowBackend(plat::BackendKind::Headless, &error)) << error;
  plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
  testing_support::TempDir out;
  const std::string png = (out.Path() / "gallery.png").string();

  // The backend and the app folder are undone right after rendering and before any assert, so a
  // failed render does not leave them set for later tests.
  const gallery::GalleryResult result = gallery::RenderGallery(png);
  plat::ShutdownWindowBackend();
  plat::SetAppFolder(L"");
  ASSERT_TRUE(result.ok) << result.error;

  // Every name the factory lists for either form that is actually registered must appear in
  // result.shown; listed names that are not registered are skipped.
  for (auto form : {Tessel::ControlFactory::kWindow, Tessel::ControlFactory::kContainer}) {
    for (const std::wstring& name : Tessel::ControlFactory::ClassNames(form)) {
      if (!Tessel::ControlFactory::IsRegistered(name.c_str())) continue;
      EXPECT_NE(std::find(result.shown.begin(), result.shown.end(), name), result.shown.end()) << plat::ToUtf8(name);
    }
  }

  ASSERT_TRUE(std::filesystem::exists(png));
  gfx::Bitmap picture(plat::FromUtf8(png).c_str());
  ASSERT_EQ(picture.GetLastStatus(), gfx::Ok);
  EXPECT_EQ(static_cast<int>(picture.GetWidth()), result.width);
  EXPECT_EQ(static_cast<int>(picture.GetHeight()), result.height);
  // Not blank: many different colours across the picture.
  std::set<std::uint32_t> colours;
  // Samples every seventh pixel in each direction; more than 200 distinct colours among the
  // samples means the picture was drawn rather than left blank or filled.
  for (int y = 0; y < result.height; y += 7) {
    for (int x = 0; x < result.width; x += 7) {
      gfx::Color c;
      picture.GetPixel(x, y, &c);
      colours.insert(c.GetValue());
    }
  }
  EXPECT_GT(colours.size(), 200u);
}

TEST(GalleryTest, ReportsThatItNeedsTheHeadlessBackend) {
  const gallery::GalleryResult result = gallery::RenderGallery("unused.png");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
}

}  // namespace
