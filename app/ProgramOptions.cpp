/*
 * Turns the program's argument list into a ProgramOptions record and supplies the --help text.
 * ParseProgramOptions makes one pass over the arguments, setting a flag for each option it knows.
 * In the same pass it joins every argument it has read into commandLine, so the start-up rules can
 * search for words it leaves alone, such as -autorun. Parsing stops at the first error, which is
 * left in error for the caller to report.
 */
#include "app/ProgramOptions.h"

#include "platform/os/TextConvert.h"

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments) {
  ProgramOptions options;
  std::string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A space goes before every argument but the first, so {"-autorun", "--verbose"} becomes
    // "-autorun --verbose".
    if (!joined.empty()) joined += ' ';
    joined += a;
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--simulate") {
      options.simulate = true;
    } else if (a == "--simulate-factory") {
      // Each simulate variant also sets simulate, so later code only needs to test that one flag
      // to know the devices are simulated.
      options.simulate = true;
      options.simulateFactory = true;
    } else if (a == "--simulate-unlinked") {
      options.simulate = true;
      options.simulateUnlinked = true;
    } else if (a == "--simulate-unpairable") {
      options.simulate = true;
      options.simulateUnpairable = true;
    } else if (a == "--verbose") {
      options.verbose = true;
    } else if (a == "--screenshot") {
      // The folder must be the next argument and must not be empty: "--screenshot" at the end, or
      // followed by "", is an error.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        options.error = "--screenshot needs a folder";
        break;
      }
      // The pre-increment consumes the folder, so the loop never reads it as an option, even when
      // the folder's name itself starts with "--".
      options.screenshotFolder = arguments[++i];
      // The folder is appended here because the loop skips it and the join at the top never sees
      // it.
      joined += ' ' + options.screenshotFolder;
    } else if (a.rfind("--", 0) == 0) {
      options.error = "unknown option " + a;
      // After the break, commandLine holds only the arguments up to and including the one that
      // failed.
      break;
    }
    // Anything else belongs to the start-up rules (the desktop's autostart passes -autorun).
  }
  options.commandLine = plat::FromUtf8(joined);
  return options;
}

std::string ProgramUsage() {
  return "Usage: orvek-driver [--simulate | --simulate-factory] [--simulate-unlinked | --simulate-unpairable]\n"
         "                    [--verbose] [-autorun] [--screenshot FOLDER] [--help]\n"
         "\n"
         "Configures ORVEK gaming mice, wired or through their 2.4 GHz receiver.\n"
         "\n"
         "  --simulate           use a simulated wired mouse and a simulated receiver instead of\n"
         "                       the plugged-in devices, so every page can be tried without hardware;\n"
         "                       they keep their settings between runs (shared with orvekctl --simulate)\n"
         "  --simulate-factory   the same, with the simulated devices back in their factory state\n"
         "  --simulate-unlinked  simulate, with the receiver's mouse not paired: \"Pair receiver\" on\n"
         "                       the device page puts the receiver into pairing mode and the mouse\n"
         "                       links a few seconds later\n"
         "  --simulate-unpairable  the same, but the receiver's pairing search never finds the mouse\n"
         "  --verbose            trace to standard error every report sent to and read from the\n"
         "                       devices (in hex), open failures, retries, store and catalog\n"
         "                       failures (the same as ORVEK_DEBUG=1)\n"
         "  -autorun             start hidden, with only the tray icon (used by the desktop's\n"
         "                       autostart entry)\n"
         "  --screenshot FOLDER  save home.png and pages.png of the main window into FOLDER and\n"
         "                       end (the windows are then kept in memory, as with\n"
         "                       TESSEL_BACKEND=headless, unless TESSEL_BACKEND=sdl is set)\n"
         "  --help               show this text\n"
         "\n"
         "Environment:\n"
         "  TESSEL_BACKEND=sdl|headless  where windows go: SDL2 on the X11 or Wayland display\n"
         "                               (the default), or in memory only (tests, screenshots)\n"
         "  ORVEK_DEBUG=1                the diagnostic trace of --verbose\n"
         "  ORVEK_REPORT_READY=1         a test aid: print \"ready\" on standard output once the\n"
         "                               main window is up and has painted its first frame\n"
         "\n"
         "Only one instance runs per user: a second start brings the running one forward.\n"
         "orvekctl, beside the program, reaches every setting from the command line; while the\n"
         "program runs it hands its requests to it.\n"
         "SIGTERM or SIGINT close the main window and end the program normally (scripts and\n"
         "tests use this to stop it).\n";
}
