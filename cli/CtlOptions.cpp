/*
 * Splits orvekctl's arguments in one pass into option flags and command words. Options may stand
 * before, between or after the command words. The first bad option or value stops the pass with
 * error set and only the fields parsed so far filled in; RunCtl checks error before anything else.
 */
#include "cli/CtlOptions.h"

#include <cstdlib>

CtlOptions ParseCtlOptions(const std::vector<std::string>& arguments) {
  CtlOptions o;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Any word not starting with two dashes, including - and -x forms, and every word after a bare
    // --, becomes a command word, so set name -- --x keeps --x as the value.
    if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      o.command.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      // After a command word, --help is also kept in the command: button --help sets help and
      // gives the command [button, --help]. Before any command word, only the flag is set.
      if (!o.command.empty()) o.command.push_back("--help");
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--simulate") {
      o.simulate = true;
    } else if (a == "--simulate-factory") {
      // Implies --simulate.
      o.simulate = o.simulateFactory = true;
    } else if (a == "--model" || a == "--profile") {
      // The value is always the next argument, even one that starts with dashes, so --model --json
      // takes --json as the model; a trailing --model or an empty value is an error.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        o.error = a + " needs a value";
        return o;
      }
      const std::string& value = arguments[++i];
      if (a == "--model") {
        // A repeated --model or --profile keeps the last value.
        o.model = value;
      } else {
        char* end = nullptr;
        // Base 10, and the whole value must be consumed: 7 gives 7, while 7x, 0 and 1000001 are
        // rejected; strtol still accepts leading blanks or a plus sign.
        const long n = std::strtol(value.c_str(), &end, 10);
        if (*end != 0 || n < 1 || n > 1000000) {
          o.error = "--profile needs a profile number, not " + value;
          return o;
        }
        // The bound of 1 to 1000000 checked above makes this cast lossless.
        o.profile = static_cast<int>(n);
      }
    } else {
      o.error = "unknown option " + a;
      return o;
    }
  }
  return o;
}

// The text RunCtl returns for --help with no command; its exit statuses match the ctl_exit
// constants.
std::string CtlUsage() {
  return "Usage: orvekctl [OPTIONS] COMMAND [ARGUMENTS]\n"
         "\n"
         "Every setting of the ORVEK gaming mice from the command line.  While orvek-driver runs,\n"
         "the request is handed to it (it applies it as a click would); otherwise orvekctl opens\n"
         "the settings and the mouse itself.\n"
         "\n"
         "Commands (COMMAND --help tells more):\n"
         "  list                          devices found, and those this user may not open\n"
         "  show                          the whole configuration of the profile\n"
         "  get KEY                       one setting\n"
         "  set KEY VALUE...              change a setting (set report-rate 500, set dpi 2 1600)\n"
         "  profile list|switch N|rename N NAME|reset N|link N APP|unlink N APP\n"
         "  button list|set N FUNCTION [VALUE...]\n"
         "  macro list|export ID FILE|import FILE\n"
         "  text list|add NAME CONTENT|remove ID\n"
         "  export FILE | import FILE     the profile as a profile file of the program\n"
         "\n"
         "Options:\n"
         "  --json                answer reading commands with JSON (shape in the README)\n"
         "  --model MODEL         the model: type (101), layout name (kestrel) or name; default:\n"
         "                        the program's last model when found, else the first found\n"
         "  --profile N           read and change profile N instead of the active one (changes\n"
         "                        reach the mouse when N is active)\n"
         "  --simulate            use the simulated mice of orvek-driver --simulate; they keep\n"
         "                        their settings between runs, shared with the program\n"
         "  --simulate-factory    the same, starting the simulated mice from their factory state\n"
         "  --help                this text\n"
         "\n"
         "Exit status:\n"
         "  0  done\n"
         "  1  a file or the settings store could not be read or written\n"
         "  2  usage: unknown command, key, option or model, or a value that is no value\n"
         "  3  no supported device found\n"
         "  4  devices found that this user may not open (the message names the command that\n"
         "     grants access)\n"
         "  5  the mouse did not answer; nothing was changed\n"
         "  6  a value out of range (or an unknown profile, button, macro or text); nothing was\n"
         "     stored\n";
}
