/*
 * Carries out orvekctl's commands against a ControlTarget. Run splits the arguments, answers
 * --help from CommandHelp, and dispatches to one handler per command. Handlers check their
 * preconditions with RequireStore (settings open, profile above 0) or RequireMouse (also a mouse
 * that answers). They then read or change the SettingsStore and ask the target to Send a
 * DeviceTask and RefreshPages. Set and button set write the store first and put the old values
 * back when the mouse refuses the change. Results are CtlResult values carrying stdout text (plain
 * rows from Rows, or JSON), stderr text prefixed "orvekctl: " and a ctl_exit status.
 */
#include "cli/CtlCommands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "device/DeviceManager.h"
#include "exchange/MacroFile.h"
#include "exchange/ProfileFile.h"
#include "keys/KeyAssignment.h"
#include "keys/KeyFunctionType.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "store/ConfigDefaults.h"
#include "store/DpiStages.h"
#include "store/PerformanceValues.h"
#include "store/ProfileLinks.h"
#include "store/ProfileNames.h"
#include "store/SettingsStore.h"

using json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------------------------------------
// Names

namespace key_name {
constexpr const char* kReportRate = "report-rate";
constexpr const char* kDpi = "dpi";
constexpr const char* kDpiStages = "dpi-stages";
constexpr const char* kDpiStage = "dpi-stage";
constexpr const char* kDpiColor = "dpi-color";
constexpr const char* kDebounce = "debounce";
constexpr const char* kLiftOff = "lift-off";
constexpr const char* kSensor = "sensor";
constexpr const char* kScroll = "scroll";
constexpr const char* kHighSpeed = "high-speed";
constexpr const char* kSleep = "sleep";
constexpr const char* kLightSleep = "light-sleep";
constexpr const char* kLightMode = "light-mode";
constexpr const char* kLightBrightness = "light-brightness";
constexpr const char* kLightSpeed = "light-speed";
constexpr const char* kLightColor = "light-color";
}  // namespace key_name

// Get and Set check a key against this table before they touch the store or the device, so an
// unknown key is always a usage error. Keys returns it in this order.
const char* const kAllKeys[] = {key_name::kReportRate, key_name::kDpi,        key_name::kDpiStages,
                                key_name::kDpiStage,   key_name::kDpiColor,   key_name::kDebounce,
                                key_name::kLiftOff,    key_name::kSensor,     key_name::kScroll,
                                key_name::kHighSpeed,  key_name::kSleep,      key_name::kLightSleep,
                                key_name::kLightMode,  key_name::kLightBrightness, key_name::kLightSpeed,
                                key_name::kLightColor};

// The commands as Commands returns them. Run matches each of them explicitly.
const char* const kAllCommands[] = {"list", "show", "get", "set", "profile", "button", "macro", "text", "export",
                                    "import"};

// The function kinds by the names the command line uses.
struct FunctionName {
  KeyFunctionType type;
  const char* name;
};
// button set accepts these names and button list shows them. "macro" and "text" name both a
// function and a command.
constexpr FunctionName kFunctionNames[] = {
    {KeyFunctionType::Default, "default"},       {KeyFunctionType::MouseButton, "mouse"},
    {KeyFunctionType::KeyboardKey, "key"},       {KeyFunctionType::Multimedia, "media"},
    {KeyFunctionType::Macro, "macro"},           {KeyFunctionType::Shortcut, "shortcut"},
    {KeyFunctionType::Disabled, "disabled"},     {KeyFunctionType::LaunchProgram, "program"},
    {KeyFunctionType::OpenWebPage, "web"},       {KeyFunctionType::SendText, "text"},
};

// A linear search over kFunctionNames. A stored type that is not in the table is shown as
// "unknown" instead of failing.
const char* FunctionNameOf(int macroType) {
  for (const FunctionName& f : kFunctionNames) {
    if (static_cast<int>(f.type) == macroType) return f.name;
  }
  return "unknown";
}

// NoDevice, and any value without a case, is shown as "none".
const char* ConnectionName(ConnectionView view) {
  switch (view) {
    case ConnectionView::Wired:
      return "wired";
    case ConnectionView::Wireless:
      return "wireless";
    case ConnectionView::NotConnected:
      return "not-connected";
    default:
      return "none";
  }
}

// The text a page shows for a mouse that is stored with a content limit.
constexpr std::size_t kTextContentLimit = 500;

// ---------------------------------------------------------------------------------------------
// Values

std::string Utf8(const std::wstring& text) { return plat::ToUtf8(text); }

// A profile's linked applications, from its stored text.
json AppsJson(const std::wstring& stored) {
  // The JSON array of the application names linked to a profile, parsed from the text the store
  // keeps. An empty or unparsable text gives whatever ProfileLinks yields, possibly an empty
  // array.
  json apps = json::array();
  const ProfileLinks links = ProfileLinks::Parse(stored);
  for (const std::wstring& app : links.Names()) apps.push_back(Utf8(app));
  return apps;
}
std::wstring Wide(const std::string& text) { return plat::FromUtf8(text); }

// A whole decimal number; none for anything else ("12x", "", "1e3").
std::optional<int> ParseInt(const std::string& text) {
  // An empty text is refused at once. strtol accepts leading blanks and a sign, so " 12" and "+5"
  // pass.
  if (text.empty()) return std::nullopt;
  // strtol sets errno only on overflow and never clears it, so errno is reset first to make the
  // check below mean this call.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // end == start catches "abc". *end != 0 catches "12x" and "1e3", which stop at x or e. The INT
  // bounds catch values such as 3000000000, which fit a 64-bit long but not an int.
  if (errno != 0 || end == text.c_str() || *end != 0 || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// "#RRGGBB" or "RRGGBB" to the stored colour (0x00BBGGRR); none for anything else.
std::optional<int> ParseColour(std::string text) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  // Exactly six hex digits. The character check refuses "0x12ab", signs and blanks, which strtoul
  // would otherwise accept.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  const unsigned rgb = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
  const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // Red moves to the low byte. "#FF8000" gives rgb 0xFF8000, so r = 0xFF, g = 0x80, b = 0x00, and
  // the stored value is 0x0080FF.
  return static_cast<int>(r | g << 8 | b << 16);
}

std::string ColourText(int stored) {
  const unsigned c = static_cast<unsigned>(stored);
  char text[8];
  // The inverse of ParseColour, in lower case: stored 0x0080FF gives "#ff8000". Bits above the low
  // 24 are ignored. Eight bytes hold '#', six digits and the terminator.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

// status is a ctl_exit code, and the message ends up on stderr with the program prefix and a
// newline.
CtlResult Fail(int status, const std::string& message) {
  CtlResult r;
  r.status = status;
  r.err = "orvekctl: " + message + "\n";
  return r;
}

CtlResult Usage(const std::string& message, const std::string& command) {
  // Adds a pointer to the help. An empty command gives "Try orvekctl --help.", a named one "Try
  // orvekctl set --help.".
  return Fail(ctl_exit::kUsage, message + "  Try orvekctl " + (command.empty() ? "" : command + " ") + "--help.");
}

// Strings print bare and arrays join their items with single spaces, recursively, so [800, 1600]
// prints "800 1600". Booleans print on or off, the words set takes for high-speed. Null prints
// "-", and numbers go through dump.
std::string Plain(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string text;
    for (const json& v : value) text += (text.empty() ? "" : " ") + Plain(v);
    return text;
  }
  if (value.is_boolean()) return value.get<bool>() ? "on" : "off";
  if (value.is_null()) return "-";
  return value.dump();
}

// A table of rows: the first column left-aligned to its widest entry, tab-free for scripts.
std::string Rows(const std::vector<std::vector<std::string>>& rows) {
  // Widths are taken per column over all rows, and a row may have fewer columns than the widest
  // row.
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (widths.size() <= i) widths.push_back(0);
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // Every column except a row's last is padded to its column width plus two spaces, so lines
      // carry no trailing blanks. With widths {3, 5}, the row {"1", "x"} becomes "1    x".
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out += line + "\n";
  }
  return out;
}

// The profile's configuration value.
int Config(SettingsStore& store, int profile, const std::wstring& key) { return store.GetConfigInt(profile, key); }

// A set of configuration values kept so that a change the mouse refused can be taken back.
class ConfigUndo {
 public:
  // Records the stored text of each key passed to Keep, before it is overwritten. Restore writes
  // those texts back in the order they were kept.
  ConfigUndo(SettingsStore& store, int profile) : m_store(store), m_profile(profile) {}
  void Keep(const std::wstring& key) {
    std::wstring value;
    // A key is recorded only when the store returns a value for it.
    if (m_store.GetConfigValue(m_profile, key, value)) m_kept.emplace_back(key, value);
  }
  void Restore() {
    for (const auto& [key, value] : m_kept) m_store.SetConfigValue(m_profile, key, value);
  }

 private:
  SettingsStore& m_store;
  int m_profile;
  std::vector<std::pair<std::wstring, std::wstring>> m_kept;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Help

std::vector<std::string> CtlCommands::Keys() { return {std::begin(kAllKeys), std::end(kAllKeys)}; }
std::vector<std::string> CtlCommands::Commands() { return {std::begin(kAllCommands), std::end(kAllCommands)}; }

// Returns an empty string for a name it does not know. Run turns that into an "unknown command"
// usage error.
std::string CtlCommands::CommandHelp(const std::string& command) {
  if (command == "list") {
    return "Usage: orvekctl list [--json]\n\n"
           "The supported devices found: model, connection (cable or receiver), link state, battery,\n"
           "and devices found that this user may not open (with the command that grants access).\n";
  }
  if (command == "show") {
    return "Usage: orvekctl show [--json]\n\n"
           "The whole configuration of the active profile (or --profile N): DPI stages with their\n"
           "values and colours, current stage, report rate, debounce, lift-off, sensor, scroll,\n"
           "high-speed, sleep, lighting, button functions, firmware versions, battery, profiles.\n"
           "The mouse is read first, as the program reads it when it connects.\n";
  }
  if (command == "get") {
    return "Usage: orvekctl get KEY [--json]\n\n"
           "Prints one setting in the form set takes.  KEY is one of:\n"
           "  report-rate dpi dpi-stages dpi-stage dpi-color debounce lift-off sensor scroll\n"
           "  high-speed sleep light-sleep light-mode light-brightness light-speed light-color\n";
  }
  if (command == "set") {
    return "Usage: orvekctl set KEY VALUE...\n\n"
           "Stores the setting in the profile, then sends it to the mouse (the active profile only).\n"
           "  report-rate HZ          125, 250, 500 or 1000\n"
           "  dpi STAGE DPI           stage 1 ... 6; 50 up to the model's limit, in steps of 50\n"
           "                          (a value between steps is lowered to the step below)\n"
           "  dpi-stages COUNT        1 ... 6 stages in use\n"
           "  dpi-stage STAGE         the current stage, 1 ... the count\n"
           "  dpi-color STAGE #RRGGBB the colour of a stage\n"
           "  debounce MS             1 ... 50\n"
           "  lift-off low|high\n"
           "  sensor BITS             0 ... 7, the sum of the sensor options: 1 angle snapping,\n"
           "                          2 ripple control, 4 motion sync\n"
           "  scroll standard|reversed\n"
           "  high-speed on|off       through the receiver (by cable it is always on)\n"
           "  sleep SECONDS           40 50 60 120 180 240 300 600 1200 1800 2400 3000 3600 7200\n"
           "                          10800 14400\n"
           "  light-mode N            0 ... 6 (models with lighting)\n"
           "  light-brightness N      0 ... 255\n"
           "  light-speed N           0 ... 255\n"
           "  light-color #RRGGBB\n"
           "A value outside these is refused (exit status 6) and nothing is stored.\n";
  }
  if (command == "profile") {
    return "Usage: orvekctl profile list [--json]\n"
           "       orvekctl profile switch N\n"
           "       orvekctl profile rename N NAME\n"
           "       orvekctl profile reset N\n"
           "       orvekctl profile link N APP\n"
           "       orvekctl profile unlink N APP\n\n"
           "link makes profile N the active one whenever the program APP has the focus (its window\n"
           "class or its executable's name; an APP linked elsewhere moves to N); the profile active\n"
           "before comes back when an unlinked program gets the focus.  list shows the links.\n"
           "switch makes profile N the active one and writes it to the mouse; reset brings its\n"
           "settings and button functions back to their defaults (lighting, macros and texts stay).\n";
  }
  if (command == "button") {
    return "Usage: orvekctl button list [--json]\n"
           "       orvekctl button set N FUNCTION [VALUE...]\n\n"
           "N is the button's number in the list.  FUNCTION:\n"
           "  default              the button's own function\n"
           "  disabled             the button does nothing\n"
           "  mouse VALUE          a mouse function (1 left, 2 right, 3 middle, 4 ... of the key page)\n"
           "  media VALUE          a multimedia key of the key page's list\n"
           "  shortcut VALUE       a shortcut of the key page's list\n"
           "  key USAGE [MODS]     a keyboard key by HID usage, MODS the modifier bits (1 Ctrl,\n"
           "                       2 Shift, 4 Alt, 8 Win)\n"
           "  macro ID [COUNT]     a macro of the library, played once or COUNT (1 ... 255) times\n"
           "  text ID              types a stored text\n"
           "  web ADDRESS          opens a web page\n"
           "  program PATH [NAME]  starts a program\n";
  }
  if (command == "macro") {
    return "Usage: orvekctl macro list [--json]\n"
           "       orvekctl macro export ID FILE\n"
           "       orvekctl macro import FILE\n\n"
           "Macro files are the program's.  An imported macro is added to the library and the\n"
           "macros are written to the mouse.\n";
  }
  if (command == "text") {
    return "Usage: orvekctl text list [--json]\n"
           "       orvekctl text add NAME CONTENT\n"
           "       orvekctl text remove ID\n\n"
           "Texts a button can type (at most 500 characters each).\n";
  }
  if (command == "export") {
    return "Usage: orvekctl export FILE\n\n"
           "Writes the profile (button functions, lighting, DPI stages, performance settings) to a\n"
           "profile file of the program.\n";
  }
  if (command == "import") {
    return "Usage: orvekctl import FILE\n\n"
           "Reads a profile file of the program into the profile (it keeps its name) and writes it\n"
           "to the mouse.\n";
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Checks

bool CtlCommands::RequireStore(CtlResult& result) {
  // Profile() returns 0 when there is no profile, so an open store alone is not enough.
  if (m_target.Store().IsOpened() && m_target.Profile() > 0) return true;
  result = Fail(ctl_exit::kFailed, "the settings of this model cannot be opened.");
  return false;
}

bool CtlCommands::RequireMouse(CtlResult& result) {
  // A connected mouse, wired or wireless, still needs an open store. A known model that does not
  // answer is kNoAnswer. Otherwise a device node this user may not open is reported before plain
  // absence, so the user learns the permission fix first.
  const ControlDeviceState device = m_target.Device();
  switch (device.connection) {
    case ConnectionView::Wired:
    case ConnectionView::Wireless:
      return RequireStore(result);
    case ConnectionView::NotConnected:
      result = Fail(ctl_exit::kNoAnswer, "the " + Utf8(device.model_name) +
                                             " does not answer: switch the mouse on, bring it near its "
                                             "receiver or plug its cable in.");
      return false;
    default:
      break;
  }
  const std::vector<std::string> denied = m_target.InaccessibleNodes();
  if (!denied.empty()) {
    result = Fail(ctl_exit::kPermission, AccessMessage(denied.front()));
    return false;
  }
  // The message names the model when the target knows one, otherwise it speaks of any supported
  // mouse or receiver.
  result = Fail(ctl_exit::kNoDevice, device.model_name.empty()
                                         ? std::string("no supported mouse or receiver found.")
                                         : "no " + Utf8(device.model_name) + " found.");
  return false;
}

std::string CtlCommands::AccessMessage(const std::string& node) const {
  // A layout given to these commands takes precedence over the current installation's.
  const plat::InstallLayout layout = m_layout.value_or(plat::InstallLayout::Current());
  const std::vector<std::string> commands = layout.DeviceAccessCommands();
  // With the rule in place, udev gives access when the device is plugged in again.
  if (commands.empty()) {
    return "this user may not open " + node +
           ".  The device rule is installed: unplug the mouse or its receiver and plug it in again (the rule "
           "gives access to the user logged in at this computer's own screen and keyboard).";
  }
  // One indented line per command the layout gives.
  std::string text = "this user may not open " + node + ".  Give access with:\n";
  for (const std::string& command : commands) text += "  " + command + "\n";
  return text + "then unplug the mouse or its receiver and plug it in again.";
}

// ---------------------------------------------------------------------------------------------
// Dispatch

CtlResult CtlCommands::Run(const std::vector<std::string>& args, bool asJson) {
  if (args.empty()) return Usage("a command is missing.", "");
  const std::string& command = args[0];
  // --help after the command wins over any other arguments. Only args[1] onward is searched, so
  // "orvekctl --help" alone reaches the final "unknown command --help." usage error.
  if (std::find(args.begin() + 1, args.end(), "--help") != args.end()) {
    const std::string help = CommandHelp(command);
    if (help.empty()) return Usage("unknown command " + command + ".", "");
    CtlResult r;
    r.out = help;
    return r;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // list and show refuse extra arguments. Every other handler checks its own argument count.
  if (command == "list") return rest.empty() ? List(asJson) : Usage("list takes no arguments.", command);
  if (command == "show") return rest.empty() ? Show(asJson) : Usage("show takes no arguments.", command);
  if (command == "get") return Get(rest, asJson);
  if (command == "set") return Set(rest);
  if (command == "profile") return Profile(rest, asJson);
  if (command == "button") return Button(rest, asJson);
  if (command == "macro") return Macro(rest, asJson);
  if (command == "text") return Text(rest, asJson);
  if (command == "export") return ExportProfile(rest);
  if (command == "import") return ImportProfile(rest);
  return Usage("unknown command " + command + ".", "");
}

// ---------------------------------------------------------------------------------------------
// list

CtlResult CtlCommands::List(bool asJson) {
  // Listing needs neither the store nor a profile, only what the target found on the bus.
  const std::vector<ControlFoundDevice> found = m_target.FoundDevices();
  const std::vector<std::string> denied = m_target.InaccessibleNodes();
  json devices = json::array();
  std::vector<std::vector<std::string>> rows = {
      {"MODEL", "TYPE", "ID", "CONNECTION", "LINK", "FIRMWARE", "BATTERY", "NODE"}};
  for (const ControlFoundDevice& d : found) {
    char id[16];
    // Four hex digits each, zero-padded: vendor 0x1234 and product 0x56 give "1234:0056".
    std::snprintf(id, sizeof id, "%04x:%04x", d.vendor_id, d.product_id);
    // Any state other than reachable or mouse-absent, including kLinkNone, is shown as
    // "no-answer".
    const char* link = d.link_state == kLinkReachable     ? "answers"
                       : d.link_state == kLinkMouseAbsent ? "mouse-away"
                                                          : "no-answer";
    json entry;
    entry["model"] = Utf8(d.model_name);
    entry["type"] = d.dev_type;
    entry["id"] = id;
    entry["connection"] = d.dev_mode == 0 ? "cable" : "receiver";
    entry["link"] = link;
    // A battery level is shown only for a device that answers, as null in JSON and "-" in the
    // table.
    entry["battery"] = d.link_state == kLinkReachable ? json{{"level", d.battery}, {"charging", d.charging != 0}}
                                                      : json(nullptr);
    entry["firmware"] = d.firmware.empty() ? json(nullptr) : json(Utf8(d.firmware));
    entry["release"] = d.release_number;
    entry["node"] = d.path;
    devices.push_back(entry);
    // The table takes its model and connection cells from the JSON entry, so both outputs agree.
    rows.push_back({entry["model"].get<std::string>(), std::to_string(d.dev_type), id,
                    entry["connection"].get<std::string>(), link, d.firmware.empty() ? "-" : Utf8(d.firmware),
                    d.link_state == kLinkReachable ? std::to_string(d.battery) + "%" : "-", d.path});
  }
  CtlResult r;
  if (asJson) {
    json out;
    out["devices"] = devices;
    out["inaccessible"] = denied;
    r.out = out.dump(2) + "\n";
  } else {
    // Without devices no header row is printed. Denied nodes follow as "not accessible:" lines.
    if (!found.empty()) r.out = Rows(rows);
    for (const std::string& node : denied) r.out += "not accessible: " + node + "\n";
  }
  // Found devices are listed; those that cannot be opened come with the fix on stderr.
  if (!found.empty() && !denied.empty()) r.err = "orvekctl: " + AccessMessage(denied.front()) + "\n";
  // With nothing openable the exit status is never 0. When nodes were denied, RequireMouse is run
  // only to reuse its status and stderr text, and its return value is ignored.
  if (found.empty()) {
    if (!denied.empty()) {
      CtlResult check;
      RequireMouse(check);
      r.status = check.status;
      r.err = check.err;
    } else {
      r.status = ctl_exit::kNoDevice;
      r.err = "orvekctl: no supported mouse or receiver found.\n";
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// show and get

json CtlCommands::LightingJson() {
  // Returns null for a model without lighting or when the active mode has no row. Reading can
  // write, because EnsureDefaultLights adds the default rows to a profile that has none.
  if (!m_target.Device().has_lighting) return nullptr;
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  // As the lighting page does: a profile without lighting rows gets the default ones.
  if (store.CountLights(profile) < 1) store.EnsureDefaultLights(profile);
  LightData row;
  const int mode = store.GetActiveLightMode(profile);
  if (!store.GetLight(profile, mode, row)) return nullptr;
  json light;
  light["mode"] = mode;
  // The mode's display name is the language text whose id is kept in the row's reserved field.
  light["name"] = Utf8(plat::LanText(row.reserved));
  light["brightness"] = row.brightness;
  light["speed"] = row.speed;
  light["color"] = ColourText(row.color_value);
  return light;
}

// Buttons are numbered from 1 in DefaultKeys order, the same N that button set takes. A stored
// assignment overrides the model default, and "default" tells which of the two is shown.
json CtlCommands::ButtonsJson() {
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  json buttons = json::array();
  int number = 0;
  for (const DefaultKeyAssignment& key : m_target.DefaultKeys()) {
    ++number;
    json b;
    b["button"] = number;
    b["name"] = Utf8(key.layout_desc);
    KeyMacroData row;
    if (store.GetKeyMacro(profile, key.key_code, row)) {
      b["function"] = FunctionNameOf(row.macro_type);
      b["value"] = row.macro_value;
      b["description"] = Utf8(row.macro_desc);
      b["default"] = false;
    } else {
      b["function"] = FunctionNameOf(key.macro_type);
      b["value"] = key.macro_value;
      // The default description is stored as a decimal text id, parsed and then looked up in the
      // current language.
      b["description"] = Utf8(plat::LanText(plat::ParseDecimal(key.macro_desc)));
      b["default"] = true;
    }
    buttons.push_back(b);
  }
  return buttons;
}

// Builds the one JSON tree that both forms of show print. Values come from the store, so the mouse
// must have been read into it first, as Show does.
json CtlCommands::ShowJson() {
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  const ControlDeviceState device = m_target.Device();
  auto value = [&](const std::wstring& key) { return Config(store, profile, key); };

  json out;
  out["model"] = {{"type", device.dev_type}, {"name", Utf8(device.model_name)}};
  out["connection"] = ConnectionName(device.connection);
  out["firmware"] = {{"mouse", device.mouse_firmware.empty() ? json(nullptr) : json(Utf8(device.mouse_firmware))},
                     {"receiver",
                      device.receiver_firmware.empty() ? json(nullptr) : json(Utf8(device.receiver_firmware))}};
  out["battery"] = {{"level", device.battery}, {"charging", device.charging != 0}};
  std::wstring name;
  store.GetProfileName(profile, name);
  out["profile"] = {{"id", profile}, {"name", Utf8(name)}};
  json profiles = json::array();
  std::vector<ProfileInfo> list;
  store.ListProfiles(list);
  for (const ProfileInfo& p : list) {
    profiles.push_back(
        {{"id", p.profile}, {"name", Utf8(p.name)}, {"active", p.status == 1}, {"apps", AppsJson(p.app)}});
  }
  out["profiles"] = profiles;

  // The stage count is clamped before use, so a damaged stored count cannot make the loop run past
  // the stage keys.
  const int count = dpi::ClampCount(value(config_key::kDpiCount));
  const int limit = dpi::MaxValue(device.dev_type);
  json stages = json::array();
  for (int stage = 0; stage < count; ++stage) {
    stages.push_back({{"stage", stage + 1},
                      {"dpi", dpi::ClampValue(value(DpiValueKey(stage)), limit)},
                      {"color", ColourText(value(DpiColorKey(stage)))}});
  }
  // current is 1-based and clamped to the count, so a stored index beyond the count shows a stage
  // that exists.
  out["dpi"] = {{"count", count},
                {"current", dpi::ClampIndex(value(config_key::kDpiIndex), count) + 1},
                {"max", limit},
                {"stages", stages}};
  // The store keeps the report rate as an index, and ReportRateHz turns it back into hertz.
  out["report_rate"] = perf_value::ReportRateHz(value(config_key::kReportRate));
  out["debounce"] = value(config_key::kDebounce);
  out["lift_off"] = value(config_key::kLiftOff) == 0 ? "low" : "high";
  out["sensor"] = value(config_key::kSensorFlag) & perf_value::kSensorMask;
  out["scroll"] = value(config_key::kScrollFlag) == 0 ? "standard" : "reversed";
  // By cable high speed is reported as on whatever the stored flag says, matching set's refusal to
  // change it there.
  out["high_speed"] = device.connection == ConnectionView::Wired || value(config_key::kHighSpeed) == 1;
  out["sleep"] = {{"light", value(config_key::kLightSleep)}, {"deep", value(config_key::kDeepSleep)}};
  out["lighting"] = LightingJson();
  out["buttons"] = ButtonsJson();
  return out;
}

CtlResult CtlCommands::Show(bool asJson) {
  CtlResult r;
  // Show refuses to print stored values without a live mouse, and it reads the mouse first so the
  // output reflects the device, not an old store.
  if (!RequireMouse(r)) return r;
  if (!m_target.ReadMouse()) return Fail(ctl_exit::kNoAnswer, "the mouse did not answer the read of its settings.");
  const json shown = ShowJson();
  if (asJson) {
    r.out = shown.dump(2) + "\n";
    return r;
  }
  std::ostringstream out;
  out << "model        " << shown["model"]["name"].get<std::string>() << " (" << shown["model"]["type"] << ")\n";
  out << "connection   " << shown["connection"].get<std::string>() << "\n";
  out << "firmware     mouse " << Plain(shown["firmware"]["mouse"]) << ", receiver "
      << Plain(shown["firmware"]["receiver"]) << "\n";
  out << "battery      " << shown["battery"]["level"] << "%"
      << (shown["battery"]["charging"].get<bool>() ? ", charging" : "") << "\n";
  out << "profile      " << shown["profile"]["id"] << " " << shown["profile"]["name"].get<std::string>() << "\n";
  out << "profiles    ";
  // Each profile prints as " id name;", with a '*' after the id of the active one.
  for (const json& p : shown["profiles"]) {
    out << " " << p["id"] << (p["active"].get<bool>() ? "*" : "") << " " << p["name"].get<std::string>() << ";";
  }
  out << "\n";
  out << "dpi          " << shown["dpi"]["count"] << " stages, current " << shown["dpi"]["current"] << ":";
  for (const json& s : shown["dpi"]["stages"]) out << " " << s["dpi"] << " " << s["color"].get<std::string>();
  out << "\n";
  out << "report-rate  " << shown["report_rate"] << " Hz\n";
  out << "debounce     " << shown["debounce"] << " ms\n";
  out << "lift-off     " << shown["lift_off"].get<std::string>() << "\n";
  out << "sensor       " << shown["sensor"] << "\n";
  out << "scroll       " << shown["scroll"].get<std::string>() << "\n";
  out << "high-speed   " << Plain(shown["high_speed"]) << "\n";
  out << "sleep        light " << shown["sleep"]["light"] << " s, deep " << shown["sleep"]["deep"] << " s\n";
  if (shown["lighting"].is_null()) {
    out << "lighting     -\n";
  } else {
    const json& l = shown["lighting"];
    out << "lighting     mode " << l["mode"] << " (" << l["name"].get<std::string>() << "), brightness "
        << l["brightness"] << ", speed " << l["speed"] << ", colour " << l["color"].get<std::string>() << "\n";
  }
  // One line per button: number, name, function, value and description in brackets.
  for (const json& b : shown["buttons"]) {
    out << "button " << b["button"] << "     " << b["name"].get<std::string>() << ": " << b["function"].get<std::string>()
        << " " << b["value"] << " (" << b["description"].get<std::string>() << ")\n";
  }
  r.out = out.str();
  return r;
}

// Converts one stored setting the way ShowJson does, so get prints what show shows. "sleep" is the
// deep-sleep time and "light-sleep" its own key. The four lighting keys fail with kOutOfRange on a
// model without lighting.
bool CtlCommands::KeyValue(const std::string& key, json& value, CtlResult& result) {
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  const ControlDeviceState device = m_target.Device();
  auto config = [&](const std::wstring& k) { return Config(store, profile, k); };
  const int count = dpi::ClampCount(config(config_key::kDpiCount));
  using namespace key_name;
  if (key == kReportRate) {
    value = perf_value::ReportRateHz(config(config_key::kReportRate));
  } else if (key == kDpi) {
    value = json::array();
    for (int stage = 0; stage < count; ++stage) {
      value.push_back(dpi::ClampValue(config(DpiValueKey(stage)), dpi::MaxValue(device.dev_type)));
    }
  } else if (key == kDpiStages) {
    value = count;
  } else if (key == kDpiStage) {
    value = dpi::ClampIndex(config(config_key::kDpiIndex), count) + 1;
  } else if (key == kDpiColor) {
    value = json::array();
    for (int stage = 0; stage < count; ++stage) value.push_back(ColourText(config(DpiColorKey(stage))));
  } else if (key == kDebounce) {
    value = config(config_key::kDebounce);
  } else if (key == kLiftOff) {
    value = config(config_key::kLiftOff) == 0 ? "low" : "high";
  } else if (key == kSensor) {
    value = config(config_key::kSensorFlag) & perf_value::kSensorMask;
  } else if (key == kScroll) {
    value = config(config_key::kScrollFlag) == 0 ? "standard" : "reversed";
  } else if (key == kHighSpeed) {
    value = device.connection == ConnectionView::Wired || config(config_key::kHighSpeed) == 1;
  } else if (key == kSleep) {
    value = config(config_key::kDeepSleep);
  } else if (key == kLightSleep) {
    value = config(config_key::kLightSleep);
  } else if (key == kLightMode || key == kLightBrightness || key == kLightSpeed || key == kLightColor) {
    const json light = LightingJson();
    if (light.is_null()) {
      result = Fail(ctl_exit::kOutOfRange, "the " + Utf8(device.model_name) + " has no lighting.");
      return false;
    }
    value = key == kLightMode ? light["mode"] : key == kLightBrightness ? light["brightness"]
                                            : key == kLightSpeed        ? light["speed"]
                                                                        : light["color"];
  } else {
    // Get filters keys against kAllKeys before this point, so this branch is reached only if the
    // table and the chain differ.
    result = Usage("unknown key " + key + ".", "get");
    return false;
  }
  return true;
}

CtlResult CtlCommands::Get(const std::vector<std::string>& args, bool asJson) {
  if (args.size() != 1) return Usage("get takes one KEY.", "get");
  CtlResult r;
  // The key is checked before RequireMouse, so a typo is a usage error even with no mouse
  // attached.
  if (std::find(std::begin(kAllKeys), std::end(kAllKeys), args[0]) == std::end(kAllKeys)) {
    return Usage("unknown key " + args[0] + ".", "get");
  }
  if (!RequireMouse(r)) return r;
  if (!m_target.ReadMouse()) return Fail(ctl_exit::kNoAnswer, "the mouse did not answer the read of its settings.");
  json value;
  if (!KeyValue(args[0], value, r)) return r;
  // JSON is compact on one line, for example {"key":"dpi","value":[800,1600]}. Plain text for the
  // same value is "800 1600".
  r.out = asJson ? json{{"key", args[0]}, {"value", value}}.dump() + "\n" : Plain(value) + "\n";
  return r;
}

// ---------------------------------------------------------------------------------------------
// set

CtlResult CtlCommands::Set(const std::vector<std::string>& args) {
  using namespace key_name;
  if (args.empty()) return Usage("set needs a KEY and a VALUE.", "set");
  const std::string& key = args[0];
  if (std::find(std::begin(kAllKeys), std::end(kAllKeys), key) == std::end(kAllKeys)) {
    return Usage("unknown key " + key + ".", "set");
  }
  // light-sleep is in kAllKeys so that get accepts it, but set refuses it.
  if (key == kLightSleep) return Fail(ctl_exit::kUsage, "light-sleep is set by the mouse itself; set sleep instead.");
  const bool twoValues = key == kDpi || key == kDpiColor;
  // Counted with the key: dpi and dpi-color take KEY STAGE VALUE (3), the others KEY VALUE (2).
  if (args.size() != (twoValues ? 3u : 2u)) {
    return Usage(key + (twoValues ? " takes a STAGE and a VALUE." : " takes one VALUE."), "set");
  }
  // The value is always the last argument. For two-value keys args[1] is the stage.
  const std::string& text = args.back();

  // Every value is checked before anything is stored.
  CtlResult r;
  // The device is needed before the values are checked, because the DPI limit, the connection and
  // the lighting rows depend on the connected model.
  if (!RequireMouse(r)) return r;
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  const ControlDeviceState device = m_target.Device();
  const int count = dpi::ClampCount(Config(store, profile, config_key::kDpiCount));
  auto number = [&](const std::string& t) -> std::optional<int> { return ParseInt(t); };
  auto notNumber = [&](const std::string& t) { return Usage(t + " is not a number.", "set"); };
  auto outOfRange = [&](const std::string& what) { return Fail(ctl_exit::kOutOfRange, what); };

  std::optional<int> stage;  // 0-based, for dpi and dpi-color
  if (twoValues) {
    stage = number(args[1]);
    if (!stage) return notNumber(args[1]);
    // The stage is bounded by the 6-stage maximum, not by the count in use, so a stage beyond the
    // current count can still be given a value or colour.
    if (*stage < 1 || *stage > dpi::kMaxStages) return outOfRange("stage " + args[1] + " is not 1 ... 6.");
    *stage -= 1;
  }

  ConfigUndo undo(store, profile);
  std::vector<std::pair<std::wstring, int>> writes;  // configuration values to store
  // WriteDpi is the task for dpi on the current stage, dpi-stages, dpi-stage and dpi-color. Other
  // keys replace it.
  DeviceTask task = DeviceTask::WriteDpi;
  std::optional<LightData> light;  // a lighting row to store instead
  // -1 means no stage to remember. dpi-stages and dpi-stage set it.
  int rememberStage = -1;

  if (key == kReportRate) {
    const auto hz = number(text);
    if (!hz) return notNumber(text);
    const int index = perf_value::ReportRateIndex(*hz);
    // ReportRateIndex is negative for any rate other than the four offered.
    if (index < 0) return outOfRange("the report rate is 125, 250, 500 or 1000 Hz, not " + text + ".");
    writes.emplace_back(config_key::kReportRate, index);
    task = DeviceTask::WriteReportRate;
  } else if (key == kDpi) {
    const auto v = number(text);
    if (!v) return notNumber(text);
    const int limit = dpi::MaxValue(device.dev_type);
    if (*v < dpi::kMinValue || *v > limit) {
      return outOfRange("the " + Utf8(device.model_name) + " takes " + std::to_string(dpi::kMinValue) + " ... " +
                        std::to_string(limit) + " DPI, not " + text + ".");
    }
    // The range is checked before ClampValue lowers a value between steps. With the limit above
    // 1649, 1649 is stored as 1600, while 49 is refused as below the minimum.
    writes.emplace_back(DpiValueKey(*stage), dpi::ClampValue(*v, limit));
    // The DPI report carries the current stage only; another stage reaches the mouse with the
    // whole stage table, as a profile write sends it.
    if (*stage != dpi::ClampIndex(Config(store, profile, config_key::kDpiIndex), count)) task = DeviceTask::WriteAll;
  } else if (key == kDpiStages) {
    const auto v = number(text);
    if (!v) return notNumber(text);
    if (*v < 1 || *v > dpi::kMaxStages) return outOfRange("the stage count is 1 ... 6, not " + text + ".");
    writes.emplace_back(config_key::kDpiCount, *v);
    // As the page does: a current stage beyond the new count moves to the last one.
    const int stored = Config(store, profile, config_key::kDpiIndex);
    const int index = dpi::ClampIndex(stored, *v);
    // The index is written only when the clamp moved it. With stored index 4 (stage 5) and a new
    // count of 3, it becomes 2, and that stage is remembered.
    if (index != stored) writes.emplace_back(config_key::kDpiIndex, index);
    rememberStage = index;
  } else if (key == kDpiStage) {
    const auto v = number(text);
    if (!v) return notNumber(text);
    // Bounded by the count in use. The user gives stages from 1, and the store keeps them from 0.
    if (*v < 1 || *v > count) {
      return outOfRange("the current stage is 1 ... " + std::to_string(count) + ", not " + text + ".");
    }
    writes.emplace_back(config_key::kDpiIndex, *v - 1);
    rememberStage = *v - 1;
  } else if (key == kDpiColor) {
    const auto colour = ParseColour(text);
    // A malformed colour is a usage error (kUsage), not an out-of-range value.
    if (!colour) return Usage(text + " is not a colour #RRGGBB.", "set");
    writes.emplace_back(DpiColorKey(*stage), *colour);
  } else if (key == kDebounce) {
    const auto v = number(text);
    if (!v) return notNumber(text);
    // A value that ClampDebounce changes lies outside 1 to 50 ms, so it is refused instead of
    // adjusted.
    if (perf_value::ClampDebounce(*v) != *v) return outOfRange("debounce is 1 ... 50 ms, not " + text + ".");
    writes.emplace_back(config_key::kDebounce, *v);
    task = DeviceTask::WriteDebounce;
  } else if (key == kLiftOff) {
    if (text != "low" && text != "high") return Usage("lift-off is low or high.", "set");
    writes.emplace_back(config_key::kLiftOff, text == "low" ? 0 : 1);
    task = DeviceTask::WriteLiftOff;
  } else if (key == kSensor) {
    const auto v = number(text);
    if (!v) return notNumber(text);
    if (*v < 0 || *v > perf_value::kSensorMask) return outOfRange("sensor is 0 ... 7, not " + text + ".");
    writes.emplace_back(config_key::kSensorFlag, *v);
    task = DeviceTask::WriteSensor;
  } else if (key == kScroll) {
    if (text != "standard" && text != "reversed") return Usage("scroll is standard or reversed.", "set");
    writes.emplace_back(config_key::kScrollFlag, text == "standard" ? 0 : 1);
    task = DeviceTask::WriteScroll;
  } else if (key == kHighSpeed) {
    if (text != "on" && text != "off") return Usage("high-speed is on or off.", "set");
    // Refused before anything is stored: by cable the flag has no effect.
    if (device.connection == ConnectionView::Wired) {
      return outOfRange("by cable the mouse always runs at high speed; connect it through its receiver to choose.");
    }
    writes.emplace_back(config_key::kHighSpeed, text == "on" ? 1 : 0);
    task = DeviceTask::WriteHighSpeed;
  } else if (key == kSleep) {
    const auto v = number(text);
    if (!v) return notNumber(text);
    if (!perf_value::IsOfferedSleepTime(*v)) {
      return outOfRange("the sleep time " + text + " s is not one the mouse offers (see orvekctl set --help).");
    }
    writes.emplace_back(config_key::kDeepSleep, *v);
    task = DeviceTask::WriteSleep;
  } else {
    // Lighting.
    if (!device.has_lighting) return outOfRange("the " + Utf8(device.model_name) + " has no lighting.");
    // As in LightingJson, a profile without lighting rows first gets the defaults, so the active
    // mode has a row to change.
    if (store.CountLights(profile) < 1) store.EnsureDefaultLights(profile);
    LightData row;
    int mode = store.GetActiveLightMode(profile);
    if (key == kLightMode) {
      const auto v = number(text);
      if (!v) return notNumber(text);
      // A mode is valid exactly when the profile has a row for it, so the list of modes comes from
      // the store, not from a fixed range.
      if (!store.GetLight(profile, *v, row)) return outOfRange("there is no lighting mode " + text + ".");
      mode = *v;
    } else if (!store.GetLight(profile, mode, row)) {
      return Fail(ctl_exit::kFailed, "the profile has no active lighting mode.");
    } else if (key == kLightColor) {
      const auto colour = ParseColour(text);
      if (!colour) return Usage(text + " is not a colour #RRGGBB.", "set");
      row.color_value = *colour;
    } else {
      const auto v = number(text);
      if (!v) return notNumber(text);
      if (*v < 0 || *v > 255) return outOfRange(key + " is 0 ... 255, not " + text + ".");
      (key == kLightBrightness ? row.brightness : row.speed) = *v;
    }
    // For light-mode this is the newly chosen mode. For the other lighting keys it is the active
    // one, so the row is written back under its own mode.
    row.mode = mode;
    light = row;
    task = DeviceTask::Lighting;
  }

  if (light) {
    // light-mode only changes which row is active. The other lighting keys rewrite that row's
    // fields. Lighting is stored through its own rows, not through writes.
    const bool stored = key == kLightMode ? store.SetActiveLight(profile, light->mode)
                                          : store.UpdateLight(profile, light->mode, *light);
    if (!stored) return Fail(ctl_exit::kFailed, "the setting could not be stored.");
  } else {
    // The old values are kept before any write, so a refusal by the mouse can restore them.
    for (const auto& [k, v] : writes) undo.Keep(k);
    const bool stored = store.RunAsOneUnit([&] {
      bool all = true;
      // The result is combined as "call && all", so every SetConfigInt runs even after one fails,
      // and the unit still reports the failure.
      for (const auto& [k, v] : writes) all = store.SetConfigInt(profile, k, v) && all;
      return all;
    });
    if (!stored) return Fail(ctl_exit::kFailed, "the setting could not be stored.");
  }
  // Only the active profile's stage is on the mouse, so a stage change in another profile is not
  // remembered for the next stage report.
  if (rememberStage >= 0 && profile == m_target.ActiveProfile()) m_target.RememberDpiStage(rememberStage);
  if (!m_target.Send(task)) {
    // Nothing half-written: the store keeps what the mouse still has.
    undo.Restore();
    m_target.RefreshPages();
    return Fail(ctl_exit::kNoAnswer, "the mouse did not take the setting; nothing was changed.");
  }
  // On success r is still the empty result, with no output and exit status 0.
  m_target.RefreshPages();
  return r;
}

// ---------------------------------------------------------------------------------------------
// profile

CtlResult CtlCommands::Profile(const std::vector<std::string>& args, bool asJson) {
  if (args.empty()) return Usage("profile needs list, switch, rename, reset, link or unlink.", "profile");
  const std::string& action = args[0];
  CtlResult r;
  SettingsStore& store = m_target.Store();
  // Listing and linking need only the store. switch and reset also need the mouse.
  if (action == "list") {
    if (args.size() != 1) return Usage("profile list takes no arguments.", "profile");
    if (!RequireStore(r)) return r;
    std::vector<ProfileInfo> list;
    store.ListProfiles(list);
    json profiles = json::array();
    std::vector<std::vector<std::string>> rows;
    for (const ProfileInfo& p : list) {
      profiles.push_back(
          {{"id", p.profile}, {"name", Utf8(p.name)}, {"active", p.status == 1}, {"apps", AppsJson(p.app)}});
      std::string apps;
      const ProfileLinks links = ProfileLinks::Parse(p.app);
      for (const std::wstring& app : links.Names()) apps += (apps.empty() ? "" : ", ") + Utf8(app);
      // Table columns: id, "*" for the active profile or a blank, name, and the linked
      // applications separated by commas.
      rows.push_back({std::to_string(p.profile), p.status == 1 ? "*" : " ", Utf8(p.name), apps});
    }
    r.out = asJson ? json{{"profiles", profiles}}.dump(2) + "\n" : Rows(rows);
    return r;
  }
  if (action == "link" || action == "unlink") {
    if (args.size() != 3) return Usage("profile " + action + " takes N and APP.", "profile");
    const auto id = ParseInt(args[1]);
    if (!id) return Usage(args[1] + " is not a number.", "profile");
    if (!RequireStore(r)) return r;
    std::wstring stored;
    // GetProfileApp doubles as the existence check. Ids below 1 are refused without a lookup.
    if (*id < 1 || !store.GetProfileApp(*id, stored)) {
      return Fail(ctl_exit::kOutOfRange, "there is no profile " + args[1] + ".");
    }
    // CleanName returns empty for a name it cannot use, such as one with ';' or line breaks, and
    // that is refused as a usage error.
    const std::wstring app = ProfileLinks::CleanName(Wide(args[2]));
    if (app.empty()) return Usage("APP must be a program name without ';' or line breaks.", "profile");
    if (action == "link") {
      if (!store.LinkProfileApp(*id, app)) return Fail(ctl_exit::kFailed, "the link could not be stored.");
      return r;
    }
    // unlink fails with kOutOfRange when APP is not among the profile's links, instead of
    // reporting a silent success.
    if (!ProfileLinks::Parse(stored).Has(app)) {
      return Fail(ctl_exit::kOutOfRange, "profile " + args[1] + " is not linked to " + args[2] + ".");
    }
    if (!store.UnlinkProfileApp(*id, app)) return Fail(ctl_exit::kFailed, "the link could not be removed.");
    return r;
  }
  if (action != "switch" && action != "rename" && action != "reset") {
    return Usage("unknown profile action " + action + ".", "profile");
  }
  // Counted with the action: "rename N NAME" is 3 arguments, "switch N" and "reset N" are 2.
  const std::size_t wanted = action == "rename" ? 3 : 2;
  if (args.size() != wanted) return Usage("profile " + action + " takes " + (wanted == 3 ? "N and NAME." : "N."), "profile");
  const auto id = ParseInt(args[1]);
  if (!id) return Usage(args[1] + " is not a number.", "profile");
  if (action == "rename") {
    if (!RequireStore(r)) return r;
  } else if (!RequireMouse(r)) {
    return r;
  }
  std::wstring name;
  // GetProfileName doubles as the existence check for all three actions.
  if (*id < 1 || !store.GetProfileName(*id, name)) return Fail(ctl_exit::kOutOfRange, "there is no profile " + args[1] + ".");

  if (action == "switch") {
    if (!m_target.SwitchProfile(*id)) return Fail(ctl_exit::kNoAnswer, "the mouse did not take the profile.");
    return r;
  }
  if (action == "rename") {
    // The empty name is checked only after the profile is known to exist.
    if (args[2].empty()) return Usage("a profile name cannot be empty.", "profile");
    if (!store.RenameProfile(*id, Wide(args[2]))) return Fail(ctl_exit::kFailed, "the name could not be stored.");
    m_target.RefreshPages();
    return r;
  }
  // reset
  if (!store.ResetProfile(*id)) return Fail(ctl_exit::kFailed, "the profile could not be reset.");
  // Only the active profile is sent. A refusal leaves the reset in the store, and the message says
  // so.
  if (*id == m_target.ActiveProfile() && !m_target.Send(DeviceTask::WriteAll)) {
    m_target.RefreshPages();
    return Fail(ctl_exit::kNoAnswer, "the profile was reset, but the mouse did not take it.");
  }
  m_target.RefreshPages();
  return r;
}

// ---------------------------------------------------------------------------------------------
// button

CtlResult CtlCommands::Button(const std::vector<std::string>& args, bool asJson) {
  if (args.empty()) return Usage("button needs list or set.", "button");
  CtlResult r;
  if (args[0] == "list") {
    if (args.size() != 1) return Usage("button list takes no arguments.", "button");
    if (!RequireStore(r)) return r;
    const json buttons = ButtonsJson();
    if (asJson) {
      r.out = json{{"buttons", buttons}}.dump(2) + "\n";
    } else {
      std::vector<std::vector<std::string>> rows;
      for (const json& b : buttons) {
        rows.push_back({std::to_string(b["button"].get<int>()), b["name"].get<std::string>(),
                        b["function"].get<std::string>(), std::to_string(b["value"].get<int>()),
                        b["description"].get<std::string>()});
      }
      r.out = Rows(rows);
    }
    return r;
  }
  if (args[0] != "set") return Usage("unknown button action " + args[0] + ".", "button");
  if (args.size() < 3) return Usage("button set takes N and a FUNCTION.", "button");
  const auto number = ParseInt(args[1]);
  if (!number) return Usage(args[1] + " is not a number.", "button");
  const std::string& function = args[2];
  const std::vector<std::string> values(args.begin() + 3, args.end());
  // The function name is checked before RequireMouse, so a misspelt function is a usage error
  // without a device.
  const bool known = std::any_of(std::begin(kFunctionNames), std::end(kFunctionNames),
                                 [&](const FunctionName& f) { return function == f.name; });
  if (!known) return Usage("unknown function " + function + ".", "button");
  if (!RequireMouse(r)) return r;

  const std::vector<DefaultKeyAssignment> keys = m_target.DefaultKeys();
  // N counts from 1 over the model's buttons in DefaultKeys order, the order button list shows.
  if (*number < 1 || *number > static_cast<int>(keys.size())) {
    return Fail(ctl_exit::kOutOfRange, "the mouse has buttons 1 ... " + std::to_string(keys.size()) + ".");
  }
  const DefaultKeyAssignment& key = keys[static_cast<std::size_t>(*number - 1)];
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  // True when the number of values after FUNCTION lies between least and most, inclusive.
  auto needValues = [&](std::size_t least, std::size_t most) {
    return values.size() >= least && values.size() <= most;
  };
  auto intValue = [&](std::size_t i) { return ParseInt(values[i]); };

  std::optional<KeyMacroData> row;
  if (function == "default" || function == "disabled") {
    if (!needValues(0, 0)) return Usage(function + " takes no value.", "button");
    row = function == "disabled" ? DisabledAssignment(profile, key.key_code)
                                 : DefaultAssignment(profile, key.key_code, key.macro_value,
                                                     plat::ParseDecimal(key.macro_desc));
  } else if (function == "mouse" || function == "media" || function == "shortcut") {
    if (!needValues(1, 1)) return Usage(function + " takes one VALUE.", "button");
    const auto v = intValue(0);
    if (!v) return Usage(values[0] + " is not a number.", "button");
    row = function == "mouse"   ? MouseButtonAssignment(profile, key.key_code, *v)
          : function == "media" ? MultimediaAssignment(profile, key.key_code, *v)
                                : ShortcutAssignment(profile, key.key_code, *v);
    // The assignment helpers return nothing for a value outside their list, which is reported as
    // out of range.
    if (!row) return Fail(ctl_exit::kOutOfRange, values[0] + " is not in the " + function + " list.");
  } else if (function == "key") {
    if (!needValues(1, 2)) return Usage("key takes a USAGE and optional MODS.", "button");
    const auto usage = intValue(0);
    const auto mods = values.size() > 1 ? intValue(1) : std::optional<int>(0);
    if (!usage || !mods) return Usage("USAGE and MODS are numbers.", "button");
    // USAGE and MODS must each fit their bits and may not both be 0. USAGE 0 is still accepted
    // with nonzero MODS, for example 0 and 1.
    if (*usage < 0 || *usage > 0xFF || *mods < 0 || *mods > 0x0F || (*usage == 0 && *mods == 0)) {
      return Fail(ctl_exit::kOutOfRange, "USAGE is 1 ... 255 and MODS 0 ... 15.");
    }
    // The description records the input, for example "key 4 mods 2". MODS appears only when it is
    // nonzero.
    row = MakeKeyAssignment(profile, key.key_code, KeyFunctionType::KeyboardKey, *usage, *mods, 0,
                            Wide("key " + values[0] + (*mods != 0 ? " mods " + values[1] : "")));
  } else if (function == "macro") {
    if (!needValues(1, 2)) return Usage("macro takes an ID and optional COUNT.", "button");
    const auto id = intValue(0);
    if (!id) return Usage(values[0] + " is not a number.", "button");
    MacroData macro;
    if (*id < 1 || !store.GetMacro(*id, macro)) return Fail(ctl_exit::kOutOfRange, "there is no macro " + values[0] + ".");
    if (values.size() > 1) {
      const auto times = intValue(1);
      // COUNT is only checked here. It reaches the assignment as its text, together with 3 instead
      // of 0 as the play argument.
      if (!times || *times < 1 || *times > 255) return Fail(ctl_exit::kOutOfRange, "COUNT is 1 ... 255.");
    }
    row = MacroAssignment(profile, key.key_code, *id, ShownMacroName(macro.name), values.size() > 1 ? 3 : 0,
                          values.size() > 1 ? Wide(values[1]) : L"");
  } else if (function == "text") {
    if (!needValues(1, 1)) return Usage("text takes an ID.", "button");
    const auto id = intValue(0);
    if (!id) return Usage(values[0] + " is not a number.", "button");
    TextInfo text;
    text.text_id = *id;
    // The TextInfo carries the id and the name found, which is also the existence check.
    if (*id < 1 || !store.GetTextName(*id, text.name)) return Fail(ctl_exit::kOutOfRange, "there is no text " + values[0] + ".");
    row = SendTextAssignment(profile, key.key_code, text);
  } else if (function == "web") {
    if (!needValues(1, 1) || values[0].empty()) return Usage("web takes an ADDRESS.", "button");
    row = OpenWebPageAssignment(store, profile, key.key_code, Wide(values[0]));
  } else {  // program
    if (!needValues(1, 2) || values[0].empty()) return Usage("program takes a PATH and optional NAME.", "button");
    // Without NAME the file name of PATH is used: "/usr/bin/foo" gives "foo".
    const std::string name = values.size() > 1 ? values[1] : std::filesystem::path(values[0]).filename().string();
    row = LaunchProgramAssignment(store, profile, key.key_code, Wide(name), Wide(values[0]));
  }
  if (!row) return Fail(ctl_exit::kFailed, "the function could not be stored.");

  KeyMacroData previous;
  // The current row is read before the save, so a refusal can restore it.
  const bool hadRow = store.GetKeyMacro(profile, key.key_code, previous);
  // The button's layout value and description come from the model default, whatever the function.
  row->layout_value = key.layout_value;
  row->layout_desc = key.layout_desc;
  store.SaveKeyMacro(*row);
  if (!m_target.Send(DeviceTask::WriteKeys)) {
    // On refusal the previous row is saved again. A button that had no row instead gets the new
    // row with both values zeroed.
    if (hadRow) {
      store.SaveKeyMacro(previous);
    } else {
      KeyMacroData none = *row;
      none.macro_value = none.macro_value2 = 0;
      store.SaveKeyMacro(none);
    }
    m_target.RefreshPages();
    return Fail(ctl_exit::kNoAnswer, "the mouse did not take the button function; nothing was changed.");
  }
  m_target.RefreshPages();
  return r;
}

// ---------------------------------------------------------------------------------------------
// macro and text

namespace {

// Turns the importers' write requests into device tasks of the target.
class TaskSink : public ImportedSettingsSink {
 public:
  // m_sent starts true, so an import that requests no write counts as sent. Each request
  // overwrites it, so the last request's result decides.
  explicit TaskSink(ControlTarget& target) : m_target(target) {}
  void QueueProfileWrite(bool largeModel) override {
    m_sent = m_target.Send(largeModel ? DeviceTask::WriteAllLargeModel : DeviceTask::WriteAll);
  }
  void QueueMacroWrite() override { m_sent = m_target.Send(DeviceTask::WriteMacros); }
  bool Sent() const { return m_sent; }

 private:
  ControlTarget& m_target;
  bool m_sent = true;
};

}  // namespace

// A relative FILE is resolved against m_base_folder when one is set. Otherwise it is resolved
// against this process's working directory, and the path is kept unchanged if that fails.
std::wstring CtlCommands::AbsolutePath(const std::string& path) const {
  const std::filesystem::path given(path);
  if (given.is_absolute()) return Wide(path);
  if (!m_base_folder.empty()) return Wide((std::filesystem::path(m_base_folder) / given).string());
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  return Wide(ec ? path : absolute.string());
}

CtlResult CtlCommands::Macro(const std::vector<std::string>& args, bool asJson) {
  if (args.empty()) return Usage("macro needs list, export or import.", "macro");
  CtlResult r;
  SettingsStore& store = m_target.Store();
  const std::string& action = args[0];
  if (action == "list") {
    if (args.size() != 1) return Usage("macro list takes no arguments.", "macro");
    if (!RequireStore(r)) return r;
    std::vector<MacroData> macros;
    store.ListMacros(macros);
    json list = json::array();
    std::vector<std::vector<std::string>> rows;
    for (const MacroData& m : macros) {
      std::vector<MacroItem> events;
      // Each macro's items are read only to count its events.
      store.ListMacroItems(m.macro_id, events);
      list.push_back({{"id", m.macro_id},
                      {"name", Utf8(ShownMacroName(m.name))},
                      {"events", events.size()},
                      {"play_type", m.play_type},
                      {"play_times", m.play_times}});
      rows.push_back({std::to_string(m.macro_id), Utf8(ShownMacroName(m.name)), std::to_string(events.size()) + " events"});
    }
    r.out = asJson ? json{{"macros", list}}.dump(2) + "\n" : Rows(rows);
    return r;
  }
  if (action == "export") {
    if (args.size() != 3) return Usage("macro export takes an ID and a FILE.", "macro");
    if (!RequireStore(r)) return r;
    const auto id = ParseInt(args[1]);
    if (!id) return Usage(args[1] + " is not a number.", "macro");
    MacroData macro;
    if (*id < 1 || !store.GetMacro(*id, macro)) return Fail(ctl_exit::kOutOfRange, "there is no macro " + args[1] + ".");
    // Exporting reads the library only, so the store is enough. The macro's existence is checked
    // first to give kOutOfRange instead of a write failure.
    if (!MacroFile(store).Export(*id, AbsolutePath(args[2]))) {
      return Fail(ctl_exit::kFailed, "could not write " + args[2] + ".");
    }
    return r;
  }
  if (action == "import") {
    if (args.size() != 2) return Usage("macro import takes a FILE.", "macro");
    // Import sends the macros to the mouse through the sink, so it needs the device as well as the
    // store.
    if (!RequireMouse(r)) return r;
    TaskSink sink(m_target);
    const MacroFile::ImportResult imported = MacroFile(store).Import(AbsolutePath(args[1]), sink);
    if (!imported.read) return Fail(ctl_exit::kFailed, args[1] + " is not a macro file that can be read.");
    // A file that was read but produced no macro id counts as a failure to store.
    if (imported.macro_id <= 0) return Fail(ctl_exit::kFailed, "the macro could not be stored.");
    m_target.RefreshPages();
    r.out = asJson ? json{{"id", imported.macro_id}, {"name", Utf8(imported.name)}}.dump() + "\n"
                   : std::to_string(imported.macro_id) + " " + Utf8(imported.name) + "\n";
    // The stored macro is still printed on stdout. Only the exit status and stderr report that the
    // mouse did not take it.
    if (!sink.Sent()) {
      r.status = ctl_exit::kNoAnswer;
      r.err = "orvekctl: the macro is stored, but the mouse did not take the macros; the program sends them again "
              "when it next reads the mouse.\n";
    }
    return r;
  }
  return Usage("unknown macro action " + action + ".", "macro");
}

CtlResult CtlCommands::Text(const std::vector<std::string>& args, bool asJson) {
  if (args.empty()) return Usage("text needs list, add or remove.", "text");
  CtlResult r;
  SettingsStore& store = m_target.Store();
  const std::string& action = args[0];
  if (action == "list") {
    if (args.size() != 1) return Usage("text list takes no arguments.", "text");
    if (!RequireStore(r)) return r;
    std::vector<TextInfo> texts;
    store.ListTexts(texts);
    json list = json::array();
    std::vector<std::vector<std::string>> rows;
    for (const TextInfo& t : texts) {
      list.push_back({{"id", t.text_id}, {"name", Utf8(ShownTextName(t.name))}, {"content", Utf8(t.content)}});
      rows.push_back({std::to_string(t.text_id), Utf8(ShownTextName(t.name)), Utf8(t.content)});
    }
    r.out = asJson ? json{{"texts", list}}.dump(2) + "\n" : Rows(rows);
    return r;
  }
  if (action == "add") {
    if (args.size() != 3) return Usage("text add takes a NAME and a CONTENT.", "text");
    if (!RequireStore(r)) return r;
    if (args[1].empty()) return Usage("a text name cannot be empty.", "text");
    TextInfo text;
    text.name = Wide(args[1]);
    text.content = Wide(args[2]);
    // The limit counts wchar_t units of the converted text, not UTF-8 bytes.
    if (text.content.size() > kTextContentLimit) {
      return Fail(ctl_exit::kOutOfRange, "a text holds at most 500 characters.");
    }
    // AddText returns the new id, and 0 or less means nothing was stored.
    const int id = store.AddText(text);
    if (id <= 0) return Fail(ctl_exit::kFailed, "the text could not be stored.");
    m_target.RefreshPages();
    r.out = asJson ? json{{"id", id}}.dump() + "\n" : std::to_string(id) + "\n";
    return r;
  }
  if (action == "remove") {
    if (args.size() != 2) return Usage("text remove takes an ID.", "text");
    if (!RequireStore(r)) return r;
    const auto id = ParseInt(args[1]);
    if (!id) return Usage(args[1] + " is not a number.", "text");
    std::wstring name;
    // The text's existence is checked first, so a missing id gives kOutOfRange instead of a store
    // failure.
    if (*id < 1 || !store.GetTextName(*id, name)) return Fail(ctl_exit::kOutOfRange, "there is no text " + args[1] + ".");
    if (!store.DeleteText(*id)) return Fail(ctl_exit::kFailed, "the text could not be removed.");
    m_target.RefreshPages();
    return r;
  }
  return Usage("unknown text action " + action + ".", "text");
}

// ---------------------------------------------------------------------------------------------
// profile files

CtlResult CtlCommands::ExportProfile(const std::vector<std::string>& args) {
  // Export only reads the store. The model description (type, lighting, button codes) comes from
  // the target so the file matches this model.
  if (args.size() != 1) return Usage("export takes a FILE.", "export");
  CtlResult r;
  if (!RequireStore(r)) return r;
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  ProfileFile::Model model;
  model.dev_type = m_target.Device().dev_type;
  model.has_lighting = m_target.Device().has_lighting;
  for (const DefaultKeyAssignment& key : m_target.DefaultKeys()) model.key_codes.push_back(key.key_code);
  std::wstring name;
  store.GetProfileName(profile, name);
  if (!ProfileFile(store, model).Export(profile, name, AbsolutePath(args[0]))) {
    return Fail(ctl_exit::kFailed, "could not write " + args[0] + ".");
  }
  return r;
}

// Import writes the profile and sends it through the sink, so it needs the mouse. When Import
// returns false the store is unchanged, as the message states.
CtlResult CtlCommands::ImportProfile(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("import takes a FILE.", "import");
  CtlResult r;
  if (!RequireMouse(r)) return r;
  SettingsStore& store = m_target.Store();
  const int profile = m_target.Profile();
  ProfileFile::Model model;
  model.dev_type = m_target.Device().dev_type;
  model.has_lighting = m_target.Device().has_lighting;
  for (const DefaultKeyAssignment& key : m_target.DefaultKeys()) model.key_codes.push_back(key.key_code);
  TaskSink sink(m_target);
  if (!ProfileFile(store, model).Import(profile, AbsolutePath(args[0]), sink)) {
    return Fail(ctl_exit::kFailed, args[0] + " is not a profile file that can be read; nothing was changed.");
  }
  m_target.RefreshPages();
  // Refresh comes first, because the store already holds the import when the mouse refuses it.
  if (!sink.Sent()) {
    return Fail(ctl_exit::kNoAnswer,
                "the profile is stored, but the mouse did not take it; the program sends it again when it next "
                "switches to this profile.");
  }
  return r;
}
