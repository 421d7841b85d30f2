// The install layout read from real folder trees: a build tree, an installed tree with its bin
// link, look-alikes without the link, and the device rule present, missing or masked in udev's
// folders.
#include "platform/os/InstallLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// An installed tree below root/prefix: lib/orvek-driver/orvek-driver, the rule in
// lib/udev/rules.d/ and (when asked) bin/orvek-driver -> ../lib/orvek-driver/orvek-driver.
fs::path MakeInstalledTree(const TempDir& root, const std::string& prefix, bool withLink) {
  root.Write(prefix + "/lib/orvek-driver/orvek-driver", "program");
  root.Write(prefix + "/lib/udev/rules.d/70-orvek.rules", "rule");
  if (withLink) {
    fs::create_directories(root.Path() / prefix / "bin");
    fs::create_symlink("../lib/orvek-driver/orvek-driver", root.Path() / prefix / "bin/orvek-driver");
  }
  return root.Path() / prefix / "lib/orvek-driver";
}

TEST(InstallLayoutTest, TellsAnInstalledTreeFromABuildTree) {
  TempDir root;
  const fs::path installed = MakeInstalledTree(root, "usr", true);
  const fs::path unlinked = MakeInstalledTree(root, "opt", false);
  root.Write("build/orvek-driver", "program");
  root.Write("build/udev/70-orvek.rules", "rule");
  const fs::path build = root.Path() / "build";
  // A folder called orvek-driver elsewhere than lib/, with a bin link beside it.
  root.Write("src/orvek-driver/orvek-driver", "program");
  fs::create_directories(root.Path() / "bin");
  fs::create_symlink("../src/orvek-driver/orvek-driver", root.Path() / "bin/orvek-driver");

  struct Case {
    fs::path folder;
    bool installed;
    fs::path launcher;  // for the folder's own executable
    fs::path rule;
  } cases[] = {
      {installed, true, root.Path() / "usr/bin/orvek-driver", root.Path() / "usr/lib/udev/rules.d/70-orvek.rules"},
      {unlinked, false, unlinked / "orvek-driver", unlinked / "udev/70-orvek.rules"},
      {build, false, build / "orvek-driver", build / "udev/70-orvek.rules"},
      {root.Path() / "src/orvek-driver", false, root.Path() / "src/orvek-driver/orvek-driver",
       root.Path() / "src/orvek-driver/udev/70-orvek.rules"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    // With and without the trailing separator the program folder comes with.
    for (const std::string& folder : {c.folder.string(), c.folder.string() + "/"}) {
      const plat::InstallLayout layout(folder, {});
      EXPECT_EQ(layout.Installed(), c.installed);
      EXPECT_EQ(layout.Launcher((c.folder / "orvek-driver").string()), c.launcher.string());
      EXPECT_EQ(layout.ShippedDeviceRule(), c.rule.string());
    }
  }
}

TEST(InstallLayoutTest, LauncherKeepsAnExecutableTheLinkDoesNotLeadTo) {
  TempDir root;
  const fs::path installed = MakeInstalledTree(root, "usr", true);
  root.Write("elsewhere/orvek-driver", "another copy");
  const plat::InstallLayout layout(installed.string(), {});
  const std::string other = (root.Path() / "elsewhere/orvek-driver").string();
  EXPECT_EQ(layout.Launcher(other), other);
}

TEST(InstallLayoutTest, CommandsOnlyWhileTheRuleIsNotWhereUdevReadsIt) {
  TempDir root;
  const fs::path installed = MakeInstalledTree(root, "usr", true);
  const fs::path etc = root.Path() / "etc/udev/rules.d";
  const fs::path lib = root.Path() / "usr/lib/udev/rules.d";  // holds the shipped rule
  fs::create_directories(etc);

  // udev reads the folder the package put the rule in: nothing to run, plugging again does it.
  EXPECT_TRUE(plat::InstallLayout(installed.string(), {etc.string(), lib.string()}).DeviceAccessCommands().empty());

  // The prefix is not one udev reads: install the shipped rule, reload, replay the events.
  const plat::InstallLayout elsewhere(installed.string(), {etc.string()});
  EXPECT_FALSE(elsewhere.DeviceRuleActive());
  const std::vector<std::string> expected = {
      "sudo install -m 0644 '" + (lib / "70-orvek.rules").string() + "' /etc/udev/rules.d/70-orvek.rules",
      "sudo udevadm control --reload-rules", "sudo udevadm trigger --subsystem-match=hidraw"};
  EXPECT_EQ(elsewhere.DeviceAccessCommands(), expected);

  // A rule masked with a link to /dev/null gives no access.
  fs::create_symlink("/dev/null", etc / "70-orvek.rules");
  EXPECT_FALSE(plat::InstallLayout(installed.string(), {etc.string()}).DeviceRuleActive());
}

TEST(InstallLayoutTest, ABuildFolderWithAQuoteStaysOneShellWord) {
  TempDir root;
  root.Write("it's here/orvek-driver", "program");
  const plat::InstallLayout layout((root.Path() / "it's here").string(), {});
  const std::vector<std::string> commands = layout.DeviceAccessCommands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0], "sudo install -m 0644 '" + root.Path().string() +
                             "/it'\\''s here/udev/70-orvek.rules' /etc/udev/rules.d/70-orvek.rules");
}

}  // namespace
