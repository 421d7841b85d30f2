// The build lays out a runnable program folder: the executable with its catalog, model layouts,
// language files, skin, firmware packages and the flashing tool's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ProgramFolder, HoldsEverythingTheProgramReadsBesideItself) {
  const fs::path dir = ORVEK_PROGRAM_DIR;
  EXPECT_EQ(access((dir / "orvek-driver").c_str(), X_OK), 0);
  for (const char* file : {"config.xml", "device/kestrel.xml", "device/merlin.xml", "language/1033.lan",
                           "language/2052.lan", "skins/theme1/Cindral.ico", "skins/theme1/bk_prompt.png",
                           "skins/theme1/img_button.png", "skins/theme1/loading.gif", "skins/theme1/main_bkg.png"}) {
    EXPECT_TRUE(fs::is_regular_file(dir / file)) << file;
  }
  int packages = 0;
  for (const auto& entry : fs::directory_iterator(dir / "firmware")) packages += entry.path().extension() == ".fwpkg";
  EXPECT_EQ(packages, 16);  // a mouse and a receiver package for each of the eight models
  EXPECT_TRUE(fs::is_directory(dir / "BurnTool"));
  EXPECT_TRUE(fs::is_regular_file(dir / "BurnTool" / "burntool"));  // the flashing tool
}

}  // namespace
