// orvekctl on its own against the simulated mice, in private folders: every command from the
// arguments to the store, the simulated mouse and the exit status; refused values change
// nothing; the JSON of show keeps its documented shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CtlMain.h"
#include "cli/StandaloneTarget.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "sim/SimDeviceSet.h"
#include "sim/SimHidBackend.h"
#include "sim/SimStateFile.h"
#include "tests/support/TempDir.h"

namespace {

using json = nlohmann::json;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Fixture that points the XDG config, data and runtime variables at folders of its own, so the
// settings store and the simulated mice written by one test are not seen by another.
class CtlTest : public ::testing::Test {
 protected:
  // The program folder is the build tree, and the runtime folder gets mode 0700, the owner-only
  // access the XDG base directory spec requires of XDG_RUNTIME_DIR.
  void SetUp() override {
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    std::filesystem::permissions(run.Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
  // Clears the program folder so a later test starts without this fixture's setting.
  void TearDown() override { plat::SetAppFolder(L""); }

  // orvekctl --simulate with these arguments.
  CtlResult Ctl(std::vector<std::string> args) {
    // Every call made through Ctl runs against the simulated devices, never real hardware.
    args.insert(args.begin(), "--simulate");
    // Each call is a separate run, so a value seen by a later call must have been kept in the
    // store or in the simulated mouse's state file.
    return RunCtl(args);
  }
  // A nonzero status is recorded as a failure but parsing still runs; output that is not JSON
  // makes json::parse throw, and gtest fails the test.
  json ShowJson(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"show", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CtlResult r = Ctl(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  }
  // The simulated wired mouse as it was left.
  sim::SimDeviceState WiredMouse() {
    // The state file is named after the wired mouse's vendor and product ids; the folder string is
    // joined to it without a separator.
    const auto state =
        sim::SimStateFile(sim::SimDeviceSet::DefaultStateFolder() + "7a3c_1101.state").Load();
    // With no state file the expectation fails and a default state is returned, so the caller's
    // checks fail instead of reading an empty optional.
    EXPECT_TRUE(state.has_value());
    return state.value_or(sim::SimDeviceState{});
  }

  // Members are built in declaration order, so these folders exist before the ScopedEnv members
  // below read their paths.
  TempDir config, data, run, work;
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().string()};
  ScopedEnv dataHome{"XDG_DATA_HOME", data.Path().string()};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", run.Path().string()};
};

// A set prints nothing, and later runs read the value back from the store and from the mouse.
TEST_F(CtlTest, SetReachesTheMouseAndTheNextRunShowsIt) {
  // The mouse keeps the rate as a code: 250 becomes report_rate 1.
  CtlResult r = Ctl({"set", "report-rate", "250"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(WiredMouse().report_rate, 1);

  r = Ctl({"get", "report-rate"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "250\n");
  EXPECT_EQ(ShowJson()["report_rate"], 250);

  // The current stage (2) takes a value between steps as the page does: lowered to the step.
  ASSERT_EQ(Ctl({"set", "dpi", "2", "1675"}).status, 0);
  // The stages are numbered from 1 on the command line and from 0 in the JSON array, so stage 2 is
  // index 1; 1675 is lowered to 1650, the step of 50 below it.
  EXPECT_EQ(ShowJson()["dpi"]["stages"][1]["dpi"], 1650);
  // The raw value is dpi / 50 - 1: 1650 / 50 = 33, minus 1 gives 32.
  EXPECT_EQ(WiredMouse().dpi_raw[1], 1650 / 50 - 1);

  // Another stage than the current one reaches the mouse too.
  ASSERT_EQ(Ctl({"set", "dpi", "4", "2000"}).status, 0);
  // 2000 / 50 - 1 = 39 lands in slot 3, which is stage 4.
  EXPECT_EQ(WiredMouse().dpi_raw[3], 2000 / 50 - 1);
  // The current stage is still index 1, so setting stage 4 did not make it the current one.
  EXPECT_EQ(WiredMouse().dpi_index, 1);

  ASSERT_EQ(Ctl({"set", "debounce", "8"}).status, 0);
  ASSERT_EQ(Ctl({"set", "sleep", "300"}).status, 0);
  ASSERT_EQ(Ctl({"set", "scroll", "reversed"}).status, 0);
  ASSERT_EQ(Ctl({"set", "lift-off", "low"}).status, 0);
  ASSERT_EQ(Ctl({"set", "sensor", "5"}).status, 0);
  const sim::SimDeviceState mouse = WiredMouse();
  EXPECT_EQ(mouse.button_respondtime, 8);
  EXPECT_EQ(mouse.deep_sleep, 300);
  // "reversed" is sent as flag 1, and lift-off "low" as height 0 on the next check.
  EXPECT_EQ(mouse.scroll_flag, 1);
  EXPECT_EQ(mouse.liftoff_height, 0);
  EXPECT_EQ(mouse.sensor_flag, 5);

  // The stage count moves the current stage into range, and the mouse gets both.
  ASSERT_EQ(Ctl({"set", "dpi-stage", "4"}).status, 0);
  ASSERT_EQ(Ctl({"set", "dpi-stages", "2"}).status, 0);
  const json shown = ShowJson();
  EXPECT_EQ(shown["dpi"]["count"], 2);
  // Stage 4 was current; with only 2 stages it is moved to 2, and the mouse's 0-based dpi_index
  // becomes 1.
  EXPECT_EQ(shown["dpi"]["current"], 2);
  EXPECT_EQ(WiredMouse().dpi_count, 2);
  EXPECT_EQ(WiredMouse().dpi_index, 1);
}

TEST_F(CtlTest, ListShowsTheDevicesFound) {
  const CtlResult r = Ctl({"list", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json devices = json::parse(r.out)["devices"];
  // The simulated set has exactly two devices: the wired mouse and the receiver.
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0]["model"], "ORVEK Kestrel");
  EXPECT_EQ(devices[0]["connection"], "cable");
  EXPECT_EQ(devices[0]["firmware"], "1.0.10");
  EXPECT_EQ(devices[0]["battery"]["level"], 100);
  EXPECT_EQ(devices[1]["id"], "7a3c:1203");
  EXPECT_EQ(devices[1]["connection"], "receiver");
  EXPECT_EQ(devices[1]["link"], "answers");
  // When every device can be opened, the inaccessible list is empty.
  EXPECT_TRUE(json::parse(r.out)["inaccessible"].empty());
  // The plain-text list shows model names as well.
  EXPECT_NE(Ctl({"list"}).out.find("ORVEK Merlin"), std::string::npos);
}

TEST_F(CtlTest, RefusedValuesChangeNothing) {
  // Both snapshots are compared after all the refused cases: the store as show reports it, and the
  // mouse state as its file text.
  const json before = ShowJson();
  const std::string mouseBefore = sim::SimStateFile::Format(WiredMouse());
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // The status tells the failure apart: 2 for usage (not a number, a missing argument, an unknown
  // key, command or model, a malformed colour), 6 for a value out of range or a missing profile,
  // macro, text or mode, 3 when the chosen model is not connected.
  const Case cases[] = {
      {{"set", "report-rate", "300"}, 6, "125, 250, 500 or 1000"},
      {{"set", "report-rate", "fast"}, 2, "not a number"},
      {{"set", "dpi", "7", "800"}, 6, "stage 7"},
      {{"set", "dpi", "1", "30"}, 6, "50 ... 26000"},
      {{"set", "dpi", "1", "26050"}, 6, "50 ... 26000"},
      {{"set", "dpi", "1"}, 2, "STAGE and a VALUE"},
      {{"set", "dpi-stages", "0"}, 6, "1 ... 6"},
      {{"set", "dpi-stage", "7"}, 6, "1 ... 6"},
      {{"set", "dpi-color", "1", "#12345"}, 2, "colour"},
      {{"set", "debounce", "51"}, 6, "1 ... 50"},
      {{"set", "debounce", "0"}, 6, "1 ... 50"},
      {{"set", "sleep", "301"}, 6, "301"},
      {{"set", "lift-off", "middle"}, 2, "low or high"},
      {{"set", "sensor", "8"}, 6, "0 ... 7"},
      {{"set", "high-speed", "on"}, 6, "by cable"},
      {{"set", "light-mode", "9"}, 6, "no lighting mode 9"},
      {{"set", "light-brightness", "256"}, 6, "0 ... 255"},
      {{"--model", "merlin", "set", "light-mode", "2"}, 6, "no lighting"},
      {{"set", "warp", "9"}, 2, "unknown key"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"profile", "switch", "9"}, 6, "no profile 9"},
      {{"button", "set", "10", "disabled"}, 6, "buttons 1 ... 9"},
      {{"button", "set", "1", "mouse", "99"}, 6, "not in the mouse list"},
      {{"button", "set", "1", "macro", "5"}, 6, "no macro 5"},
      {{"text", "remove", "3"}, 6, "no text 3"},
      {{"--model", "nosuch", "show"}, 2, "unknown model"},
      {{"--model", "104", "set", "debounce", "5"}, 3, "no ORVEK Merlin Lite found"},
  };
  // Each refused command must exit with its status, give an error containing its message, and
  // write nothing to stdout.
  for (const Case& c : cases) {
    const CtlResult r = Ctl(c.args);
    // The first two arguments are printed so a failing row can be found in the table.
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  EXPECT_EQ(ShowJson(), before);
  EXPECT_EQ(sim::SimStateFile::Format(WiredMouse()), mouseBefore);
}

// The shape of show --json as the README documents it: names and kinds of every field.
json Shape(const json& value) {
  if (value.is_object()) {
    json shape = json::object();
    for (const auto& [name, v] : value.items()) shape[name] = Shape(v);
    return shape;
  }
  // Only the first element is checked, so later elements may differ in shape unnoticed; an empty
  // array stays [].
  if (value.is_array()) return value.empty() ? json::array() : json::array({Shape(value.front())});
  // Checked before type_name, which would call an integer "number" and would not tell it apart
  // from a float.
  if (value.is_number_integer()) return "integer";
  return value.type_name();
}

TEST_F(CtlTest, ShowJsonKeepsItsDocumentedShape) {
  // "apps": [] matches only an empty list, and "receiver": "null" holds for a wired mouse, which
  // has no receiver firmware.
  const json documented = json::parse(R"({
    "model": {"type": "integer", "name": "string"},
    "connection": "string",
    "firmware": {"mouse": "string", "receiver": "null"},
    "battery": {"level": "integer", "charging": "boolean"},
    "profile": {"id": "integer", "name": "string"},
    "profiles": [{"id": "integer", "name": "string", "active": "boolean", "apps": []}],
    "dpi": {"count": "integer", "current": "integer", "max": "integer",
            "stages": [{"stage": "integer", "dpi": "integer", "color": "string"}]},
    "report_rate": "integer",
    "debounce": "integer",
    "lift_off": "string",
    "sensor": "integer",
    "scroll": "string",
    "high_speed": "boolean",
    "sleep": {"light": "integer", "deep": "integer"},
    "lighting": {"mode": "integer", "name": "string", "brightness": "integer", "speed": "integer",
                 "color": "string"},
    "buttons": [{"button": "integer", "name": "string", "function": "string", "value": "integer",
                 "description": "string", "default": "boolean"}]
  })");
  const json shown = ShowJson();
  EXPECT_EQ(Shape(shown), documented) << shown.dump(2);
  // The README's example is this output.
  const std::string readme = testing_support::ReadFileBytes(ORVEK_SOURCE_DIR "README.md");
  // The JSON example is the indented block that follows this sentence in the README.
  const std::size_t intro = readme.find("`orvekctl --simulate show --json` after");
  ASSERT_NE(intro, std::string::npos);
  const std::size_t start = readme.find("    {", intro);
  const std::size_t end = readme.find("\n    }\n", start);
  ASSERT_NE(end, std::string::npos);
  // "\n    }\n" is 7 characters long, so end + 7 takes the closing brace and its newline into the
  // substring.
  const json example = json::parse(readme.substr(start, end + 7 - start));
  EXPECT_EQ(Shape(example), documented);
  // show calls the cable connection "wired", while list names it "cable".
  EXPECT_EQ(shown["connection"], "wired");
  EXPECT_EQ(shown["dpi"]["stages"].size(), shown["dpi"]["count"].get<std::size_t>());
  // The mouse has buttons 1 to 9.
  EXPECT_EQ(shown["buttons"].size(), 9u);

  EXPECT_EQ(shown["lighting"]["mode"], 3);  // the default rows, as the lighting page makes them

  // Through the receiver the Merlin shows its receiver's firmware; it has no lighting.
  const json merlin = ShowJson({"--model", "merlin"});
  EXPECT_EQ(merlin["connection"], "wireless");
  EXPECT_TRUE(merlin["firmware"]["receiver"].is_string());
  EXPECT_TRUE(merlin["lighting"].is_null());

  ASSERT_EQ(Ctl({"set", "light-mode", "1"}).status, 0);
  ASSERT_EQ(Ctl({"set", "light-color", "#10ff20"}).status, 0);
  // A lighting change made through set shows up in the next show.
  EXPECT_EQ(ShowJson()["lighting"]["mode"], 1);
  EXPECT_EQ(ShowJson()["lighting"]["color"], "#10ff20");
}

TEST_F(CtlTest, ProfilesSwitchRenameAndReset) {
  // The debounce is set on profile 1, the current one, before switching.
  ASSERT_EQ(Ctl({"set", "debounce", "9"}).status, 0);
  ASSERT_EQ(Ctl({"profile", "switch", "2"}).status, 0);
  json shown = ShowJson();
  EXPECT_EQ(shown["profile"]["id"], 2);
  // Profile 2's own value went to the mouse with the switch.
  EXPECT_EQ(WiredMouse().button_respondtime, shown["debounce"].get<int>());

  ASSERT_EQ(Ctl({"profile", "rename", "2", "Gaming"}).status, 0);
  const CtlResult list = Ctl({"profile", "list", "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const json profiles = json::parse(list.out)["profiles"];
  // There are four profiles; index 1 is profile 2, now active and renamed.
  ASSERT_EQ(profiles.size(), 4u);
  EXPECT_EQ(profiles[1], json({{"id", 2}, {"name", "Gaming"}, {"active", true}, {"apps", json::array()}}));
  // An empty name is a usage error (2), not a refused value (6).
  EXPECT_EQ(Ctl({"profile", "rename", "2", ""}).status, 2);

  // --profile changes another profile in the store only.
  ASSERT_EQ(Ctl({"--profile", "1", "set", "debounce", "33"}).status, 0);
  // Profile 1 is not active, so the mouse keeps its old debounce.
  EXPECT_NE(WiredMouse().button_respondtime, 33);
  EXPECT_EQ(ShowJson({"--profile", "1"})["debounce"], 33);
  EXPECT_EQ(Ctl({"--profile", "1", "get", "debounce"}).out, "33\n");

  // These changes go to profile 2, the active one, so the reset has something to undo.
  ASSERT_EQ(Ctl({"button", "set", "2", "disabled"}).status, 0);
  ASSERT_EQ(Ctl({"set", "debounce", "20"}).status, 0);
  ASSERT_EQ(Ctl({"profile", "reset", "2"}).status, 0);
  shown = ShowJson();
  EXPECT_EQ(shown["debounce"], 1);  // the reset value
  // Resetting returns the disabled button 2 to its default, and the mouse gets the reset debounce
  // because profile 2 is active.
  EXPECT_TRUE(shown["buttons"][1]["default"].get<bool>());
  EXPECT_EQ(WiredMouse().button_respondtime, 1);
}

TEST_F(CtlTest, ProfilesLinkAndUnlinkApplications) {
  ASSERT_EQ(Ctl({"profile", "link", "2", "Blender"}).status, 0);
  ASSERT_EQ(Ctl({"profile", "link", "2", "steam_app_730"}).status, 0);
  // The name is matched without regard to case, and the profile keeps the latest spelling,
  // "blender".
  ASSERT_EQ(Ctl({"profile", "link", "3", "blender"}).status, 0);  // moves from profile 2
  json profiles = json::parse(Ctl({"profile", "list", "--json"}).out)["profiles"];
  EXPECT_EQ(profiles[1]["apps"], json({"steam_app_730"}));
  EXPECT_EQ(profiles[2]["apps"], json({"blender"}));
  // show carries each profile's linked applications too.
  EXPECT_EQ(ShowJson()["profiles"][2]["apps"], json({"blender"}));
  const CtlResult text = Ctl({"profile", "list"});
  EXPECT_NE(text.out.find("steam_app_730"), std::string::npos) << text.out;

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* error;
  } const cases[] = {
      {{"profile", "link", "9", "x"}, 6, "no profile 9"},
      {{"profile", "link", "2"}, 2, "takes N and APP"},
      {{"profile", "link", "2", "a;b"}, 2, "APP must be"},
      {{"profile", "unlink", "2", "blender"}, 6, "not linked"},
  };
  // The link errors separate usage (2: a missing APP, a bad APP name) from state (6: no such
  // profile, a name not linked).
  for (const Case& c : cases) {
    const CtlResult r = Ctl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  // Unlinking matches without regard to case as well, leaving profile 3 with an empty list.
  ASSERT_EQ(Ctl({"profile", "unlink", "3", "BLENDER"}).status, 0);
  profiles = json::parse(Ctl({"profile", "list", "--json"}).out)["profiles"];
  EXPECT_EQ(profiles[2]["apps"], json::array());
}

TEST_F(CtlTest, ButtonsTextsAndMacros) {
  CtlResult r = Ctl({"text", "add", "Greeting", "Hello there"});
  ASSERT_EQ(r.status, 0) << r.err;
  // text add prints the new id on its first line of output.
  const std::string textId = r.out.substr(0, r.out.find('\n'));
  // 501 characters is refused with status 6.
  EXPECT_EQ(Ctl({"text", "add", "Long", std::string(501, 'x')}).status, 6);

  ASSERT_EQ(Ctl({"button", "set", "4", "text", textId}).status, 0);
  ASSERT_EQ(Ctl({"button", "set", "5", "media", "2"}).status, 0);
  // 4 is the HID usage code of A, and 1 is the left Ctrl bit of the HID modifier byte.
  ASSERT_EQ(Ctl({"button", "set", "6", "key", "4", "1"}).status, 0);  // Ctrl+A
  r = Ctl({"button", "list", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json buttons = json::parse(r.out)["buttons"];
  EXPECT_EQ(buttons[3]["function"], "text");
  EXPECT_EQ(buttons[3]["description"], "Greeting");
  EXPECT_EQ(buttons[4]["function"], "media");
  EXPECT_EQ(buttons[5]["function"], "key");
  // The mouse has the key records: a host text (50 0B id), Ctrl+A (20 01 04).
  const sim::SimDeviceState mouse = WiredMouse();
  EXPECT_EQ(mouse.key_codes[3][0], 0x50);
  EXPECT_EQ(mouse.key_codes[3][1], 0x0B);
  EXPECT_EQ(mouse.key_codes[5][0], 0x20);
  EXPECT_EQ(mouse.key_codes[5][1], 0x01);
  EXPECT_EQ(mouse.key_codes[5][2], 0x04);

  r = Ctl({"text", "list", "--json"});
  EXPECT_EQ(json::parse(r.out)["texts"][0]["content"], "Hello there");
  // After removal the list is empty, and the removed id can no longer be used.
  ASSERT_EQ(Ctl({"text", "remove", textId}).status, 0);
  EXPECT_EQ(json::parse(Ctl({"text", "list", "--json"}).out)["texts"].size(), 0u);

  // A macro file of the program: imported (named with the import suffix), written to the mouse,
  // exported again.
  const std::filesystem::path macroFile = work.Write(
      "m.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
      "<macroinfo macro_name=\"Combo\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" delay_time=\"10\"/>\r\n"
      "<macroitems>\r\n<item desc=\"A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"50\"/>\r\n"
      "<item desc=\"A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"0\"/>\r\n</macroitems>\r\n</macro>\r\n");
  // import prints the new macro's id as JSON and writes the macro to the mouse.
  r = Ctl({"macro", "import", macroFile.string(), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const int macroId = json::parse(r.out)["id"];
  EXPECT_FALSE(WiredMouse().macro_image.empty());
  r = Ctl({"macro", "list", "--json"});
  // The file's two items, a press and a release, count as two events.
  EXPECT_EQ(json::parse(r.out)["macros"][0]["events"], 2);
  ASSERT_EQ(Ctl({"button", "set", "1", "macro", std::to_string(macroId), "3"}).status, 0);
  // The first byte of button 1's key record is 0x60 once a macro is assigned.
  EXPECT_EQ(WiredMouse().key_codes[0][0], 0x60);
  const std::filesystem::path exported = work.Path() / "out.xml";
  ASSERT_EQ(Ctl({"macro", "export", std::to_string(macroId), exported.string()}).status, 0);
  EXPECT_NE(testing_support::ReadFileBytes(exported).find("Combo"), std::string::npos);
  // A file that cannot be read gives status 1, apart from usage (2) and refused values (6).
  EXPECT_EQ(Ctl({"macro", "import", (work.Path() / "missing.xml").string()}).status, 1);
}

// export writes the current profile, and import brings it back to both the store and the mouse.
TEST_F(CtlTest, ProfileFilesRoundTrip) {
  ASSERT_EQ(Ctl({"set", "debounce", "12"}).status, 0);
  ASSERT_EQ(Ctl({"button", "set", "3", "disabled"}).status, 0);
  const std::string file = (work.Path() / "profile.xml").string();
  ASSERT_EQ(Ctl({"export", file}).status, 0);
  ASSERT_EQ(Ctl({"profile", "reset", "1"}).status, 0);
  EXPECT_EQ(ShowJson()["debounce"], 1);

  ASSERT_EQ(Ctl({"import", file}).status, 0);
  const json shown = ShowJson();
  EXPECT_EQ(shown["debounce"], 12);
  EXPECT_EQ(shown["buttons"][2]["function"], "disabled");
  EXPECT_EQ(WiredMouse().button_respondtime, 12);

  const std::string broken = work.Write("broken.xml", "<profile><oops").string();
  // A file that does not parse gives status 1 and leaves the store unchanged.
  EXPECT_EQ(Ctl({"import", broken}).status, 1);
  EXPECT_EQ(ShowJson()["debounce"], 12);
}

TEST_F(CtlTest, AMouseThatIsAwayIsReportedAndNothingChanges) {
  // The receiver's mouse is switched on but out of reach.
  sim::SimDeviceState receiver;
  {
    // The set is closed when the block ends, before the test rewrites the receiver's state file.
    sim::SimDeviceSet set(sim::SimDeviceSet::DefaultStateFolder());
    receiver = set.Receiver()->State();
  }
  receiver.mouse_link = sim::MouseLink::Unlinked;
  // The next run reads this file, so the receiver reports its mouse as unlinked.
  ASSERT_TRUE(sim::SimStateFile(sim::SimDeviceSet::DefaultStateFolder() + "7a3c_1203.state").Save(receiver));
  const CtlResult r = Ctl({"--model", "merlin", "set", "report-rate", "125"});
  // Status 5 means the device is there but its mouse does not answer.
  EXPECT_EQ(r.status, 5);
  EXPECT_NE(r.err.find("does not answer"), std::string::npos) << r.err;
}

TEST_F(CtlTest, DevicesThisUserMayNotOpenNameTheFix) {
  sim::SimHidBackend bus;
  auto mouse = sim::SimDevice::WiredMouse(0x7a3c, 0x1101);
  mouse->SetAccessDenied(true);
  bus.Plug(mouse);
  // DeviceManager is a single instance shared by all tests, so the backend is put back to nullptr
  // at the end.
  DeviceManager::Instance().SetBackend(&bus);
  TempDir rules;
  // The temporary folder plays the part of the folder udev reads, with the rule file in it.
  rules.Write("70-orvek.rules", "SUBSYSTEM==\"hidraw\"\n");
  // Run from the build tree: without the rule where udev reads it, the commands that install
  // it; with the rule there (as the package puts it), plugging the device in again.
  struct Case {
    std::vector<std::string> ruleFolders;
    std::vector<std::string> named;
    std::string absent;
  } cases[] = {
      {{}, {"sudo install -m 0644 '" ORVEK_PROGRAM_DIR "udev/70-orvek.rules' /etc/udev/rules.d/70-orvek.rules",
            "udevadm control --reload-rules", "udevadm trigger", "plug it in again"}, "is installed"},
      {{rules.Path().string()}, {"device rule is installed", "plug it in again"}, "sudo"},
  };
  {
    // The store and the target live in this block so they are gone before the backend is reset.
    SettingsStore store;
    StandaloneTarget target(DeviceManager::Instance(), store, {});
    int status = 0;
    std::string message;
    ASSERT_TRUE(target.Open(status, message)) << message;
    for (const Case& c : cases) {
      // Each case gets new commands with its own install layout.
      CtlCommands commands(target);
      commands.SetInstallLayout(plat::InstallLayout(ORVEK_PROGRAM_DIR, c.ruleFolders));
      // The second argument asks for JSON: false gives text, and list with true is parsed as JSON
      // below.
      const CtlResult shown = commands.Run({"show"}, false);
      // Status 4 means a device was found but could not be opened.
      EXPECT_EQ(shown.status, 4);
      for (const std::string& text : c.named) EXPECT_NE(shown.err.find(text), std::string::npos) << shown.err;
      EXPECT_EQ(shown.err.find(c.absent), std::string::npos) << shown.err;
      const CtlResult listed = commands.Run({"list"}, true);
      EXPECT_EQ(listed.status, 4);
      // list gives the same explanation as show.
      EXPECT_EQ(listed.err, shown.err);
      EXPECT_EQ(json::parse(listed.out)["inaccessible"].size(), 1u);
    }
  }
  DeviceManager::Instance().SetBackend(nullptr);
}

// Beside a mouse it may open, list names the one it may not with the fix, and still succeeds.
TEST_F(CtlTest, ListShowsTheDevicesFoundAndTheFixForTheOthers) {
  sim::SimHidBackend bus;
  bus.Plug(sim::SimDevice::WiredMouse(0x7a3c, 0x1101));
  auto refused = sim::SimDevice::WiredMouse(0x7a3c, 0x1103);
  refused->SetAccessDenied(true);
  bus.Plug(refused);
  DeviceManager::Instance().SetBackend(&bus);
  {
    SettingsStore store;
    StandaloneTarget target(DeviceManager::Instance(), store, {});
    int status = 0;
    std::string message;
    ASSERT_TRUE(target.Open(status, message)) << message;
    CtlCommands commands(target);
    commands.SetInstallLayout(plat::InstallLayout(ORVEK_PROGRAM_DIR, {}));
    const CtlResult listed = commands.Run({"list"}, false);
    // The list still succeeds because one mouse could be opened.
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("ORVEK Kestrel"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("not accessible: "), std::string::npos) << listed.out;
    // With no rule folders the explanation includes the command that triggers udev again for
    // hidraw devices.
    EXPECT_NE(listed.err.find("sudo udevadm trigger --subsystem-match=hidraw"), std::string::npos) << listed.err;
  }
  DeviceManager::Instance().SetBackend(nullptr);
}

// The bash completion offers the commands and keys orvekctl takes.
TEST(CtlCompletion, KnowsEveryCommandAndKey) {
  const std::string script = testing_support::ReadFileBytes(ORVEK_SOURCE_DIR "data/completion/orvekctl");
  // Finds the line that assigns the quoted list to the variable and splits its contents on
  // whitespace.
  auto words = [&](const std::string& variable) {
    const std::size_t at = script.find("local " + variable + "=\"");
    EXPECT_NE(at, std::string::npos) << variable;
    const std::size_t from = script.find('"', at) + 1;
    std::istringstream in(script.substr(from, script.find('"', from) - from));
    std::vector<std::string> list;
    for (std::string w; in >> w;) list.push_back(w);
    return list;
  };
  EXPECT_EQ(words("commands"), CtlCommands::Commands());
  EXPECT_EQ(words("keys"), CtlCommands::Keys());
}

// The manual page describes every command and key, set in bold (roff writes a hyphen as "\-").
TEST(CtlManual, DescribesEveryCommandAndKey) {
  std::string page = testing_support::ReadFileBytes(ORVEK_SOURCE_DIR "data/man/orvekctl.1");
  // Removes the backslash of each "\-" so that hyphenated names compare as plain text.
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
  // A word counts when a .B, .BI or .BR line starts with it and a space or a line end follows it,
  // so "set" does not match "settings".
  auto bold = [&page](const std::string& word) {
    for (const char* mark : {"\n.B ", "\n.BI ", "\n.BR "}) {
      for (const char* end : {" ", "\n"}) {
        if (page.find(mark + word + end) != std::string::npos) return true;
      }
    }
    return false;
  };
  for (const std::string& command : CtlCommands::Commands()) EXPECT_TRUE(bold(command)) << command;
  for (const std::string& key : CtlCommands::Keys()) EXPECT_TRUE(bold(key)) << key;
}

TEST_F(CtlTest, HelpAndUsage) {
  // Help works without --simulate and without a device.
  CtlResult r = RunCtl({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
  for (const std::string& command : CtlCommands::Commands()) {
    // Each command's help begins with its usage line.
    r = RunCtl({command, "--help"});
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_NE(r.out.find("Usage: orvekctl " + command), std::string::npos) << command;
  }
  // No arguments, a profile that is not a number and an unknown option are all usage errors.
  EXPECT_EQ(RunCtl({}).status, 2);
  EXPECT_EQ(RunCtl({"--profile", "x", "show"}).status, 2);
  EXPECT_EQ(RunCtl({"--bogus", "show"}).status, 2);
}

}  // namespace
