// The layers of the source tree, checked on every build's tests: each folder includes only from
// the folders below it (the house plan's figure and its table of build targets), so a shortcut
// across the layers fails here instead of growing unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The folders with rules, most specific first.
const std::vector<std::string> kLayers = {"app/pages", "app/dialogs", "app",          "cli",
                                          "device",    "sim",         "keys",         "exchange",
                                          "store",     "tessel/controls", "tessel/core", "platform",
                                          "tools/burntool", "tools"};

// Which folders each folder may include from (its own always).
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"platform", {}},
    {"tessel/core", {"platform"}},
    {"tessel/controls", {"tessel/core", "platform"}},
    {"store", {"platform"}},
    {"exchange", {"store", "platform"}},
    {"keys", {"store", "platform"}},
    {"device", {"keys", "exchange", "store", "platform"}},
    {"sim", {"device", "platform"}},  // device/: the HID seam only, below
    {"cli", {"device", "sim", "keys", "exchange", "store", "platform"}},
    {"app/pages", {"app", "device", "keys", "exchange", "store", "tessel/controls", "tessel/core", "platform"}},
    {"app/dialogs", {"app", "device", "keys", "exchange", "store", "tessel/controls", "tessel/core", "platform"}},
    // app/ answers the command line's requests with the command line's own command library.
    {"app", {"app/pages", "app/dialogs", "cli", "device", "sim", "keys", "exchange", "store",
             "tessel/controls", "tessel/core", "platform"}},
    {"tools", {"tessel/controls", "tessel/core", "platform"}},
    // The stand-in flashing tool reaches the simulated devices through the simulator's bridge.
    {"tools/burntool", {"sim", "device", "platform"}},
};

std::string LayerOf(const std::string& path) {
  for (const std::string& layer : kLayers) {
    if (path == layer || path.rfind(layer + "/", 0) == 0) return layer;
  }
  return {};
}

// Edges the folder rules allow but the plan narrows: the simulator and the stand-in flashing
// tool see only the HID seam of device/ (the tool also its package format), and the pages and
// dialogs see the main window's shared declarations, never the controller itself.
bool NarrowedEdgeAllowed(const std::string& from, const std::string& to, const std::string& header) {
  if (from == "sim" && to == "device") return header == "device/HidBackend.h";
  // The flashing tool reads the program's own package format.
  if (from == "tools/burntool" && to == "device") {
    return header == "device/HidBackend.h" || header == "device/FirmwarePackage.h";
  }
  if ((from == "app/pages" || from == "app/dialogs") && to == "app") {
    return header.find("DeviceMainDlg") == std::string::npos && header != "app/MainWindow.h";
  }
  return true;
}

// The header of a line `#include "header"` (blanks allowed around the '#'); empty otherwise.
// Written out by hand: std::regex draws false "may be used uninitialized" warnings from GCC in
// the sanitizer build.
std::string QuotedInclude(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return {};
  const std::size_t end = line.find('"', i + 1);
  return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// Every include of a project header that crosses the layers the wrong way, as
// "file -> header".
std::vector<std::string> LayeringViolations(const fs::path& root) {
  std::vector<std::string> violations;
  for (const std::string& layer : kLayers) {
    if (!fs::is_directory(root / layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::string from = LayerOf(file);
      if (from != layer) continue;  // a deeper layer's file is checked under its own rules
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        const std::string header = QuotedInclude(line);
        if (header.empty()) continue;
        const std::string to = LayerOf(header);
        if (to.empty() || to == from) continue;
        if (kAllowed.at(from).count(to) == 0 || !NarrowedEdgeAllowed(from, to, header)) {
          violations.push_back(file + " -> " + header);
        }
      }
    }
  }
  return violations;
}

TEST(Layering, TheSourceTreeIncludesOnlyDownwards) {
  const std::vector<std::string> violations = LayeringViolations(ORVEK_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << ::testing::PrintToString(violations);
}

TEST(Layering, ShortcutsAcrossTheLayersAreFound) {
  const struct {
    const char* file;
    const char* include;
    bool allowed;
  } cases[] = {
      {"device/A.cpp", "tessel/core/MWindow.h", false},   // a device file drawing
      {"platform/os/A.cpp", "store/SettingsStore.h", false},
      {"store/A.cpp", "device/DeviceTask.h", false},
      {"sim/A.cpp", "device/DeviceManager.h", false},    // past the HID seam
      {"sim/A.cpp", "device/HidBackend.h", true},
      {"app/pages/A.cpp", "app/DeviceMainDlg.h", false},  // a page reaching into the controller
      {"app/pages/A.cpp", "app/MainWindowIds.h", true},
      {"app/A.cpp", "app/pages/PerformancePage.h", true},
      {"device/A.cpp", "keys/KeyFunctionType.h", true},
  };
  for (const auto& c : cases) {
    testing_support::TempDir tree;
    tree.Write(c.file, std::string("// x\n#include \"") + c.include + "\"\n#include <vector>\n");
    EXPECT_EQ(LayeringViolations(tree.Path()).empty(), c.allowed) << c.file << " -> " << c.include;
  }
}

}  // namespace
