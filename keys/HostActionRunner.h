// What this program does when the mouse reports a button whose function it carries out itself:
// start the stored program (type 9), open the stored web address (10) or type the stored text
// (11).  The main window calls Run with the type and value of the mouse's report.
//
// Programs and addresses are handed to the platform layer as single arguments, never as shell
// text: a stored path or address with quotes, blanks, ';', '$()' or a leading '-' opens exactly
// that and runs nothing else.
#pragma once

#include <string>

#include "keys/TextTyper.h"
#include "store/SettingsStore.h"

class HostActionRunner {
 public:
  // typer may be null (then SendText does nothing).
  explicit HostActionRunner(SettingsStore& store, TextTyper* typer = nullptr) : m_store(store), m_typer(typer) {}
  void SetTextTyper(TextTyper* typer) { m_typer = typer; }

  // The mouse's report carries only the low byte of the stored value.  The value is taken from
  // the active profile's assignment of that type whose value has this low byte (the first one);
  // without such an assignment the reported byte itself is used.  True when the action was
  // started.
  bool Run(int type, int reportedValue);

  // The value a report stands for (see Run).
  int ResolveValue(int type, int reportedValue);

  // The address as it is opened: a leading "https://" or "http://" is removed; a remainder
  // without "www." gets it put in front.  Empty when nothing is left.
  static std::wstring WebAddressOf(const std::wstring& address);
  // What the desktop's handler is given: the address with its scheme ("https://" when the stored
  // address had it, else "http://"), so it is opened as a web address and never read as a file
  // name or an option.
  static std::wstring WebUrlOf(const std::wstring& address);

 private:
  bool LaunchStoredProgram(int value);
  bool OpenStoredAddress(int value);
  bool TypeStoredText(int value);

  SettingsStore& m_store;
  TextTyper* m_typer;
};
