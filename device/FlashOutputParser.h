// Reads what the flashing tool writes to its console, piece by piece as the pipe delivers it:
// progress lines ("Download\t[=========================]  57%"), the end markers and any other
// text, which the upgrade dialog shows.  Lines end with a line feed or a carriage return; a line
// cut between two pieces is examined once it is complete, so no marker is missed because the
// pipe split it.  Whether a flash worked is decided at the end, from the tool's exit status and
// what it reported (see Succeeded).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class FlashOutputParser {
 public:
  // A line longer than this without an end is examined as it is.
  static constexpr std::size_t kLongestLine = 4096;

  struct Event {
    enum class Kind {
      Progress,  // percent: 0..100
      Text,      // a line to show
      Done,      // "All images burn successfully" or "Download done"
      NoDevice,  // "No DFU capable USB": nothing was flashed
    };
    Kind kind = Kind::Text;
    int percent = 0;
    std::wstring text;
  };

  // The next piece of output.
  std::vector<Event> Feed(std::string_view piece);
  // The output ended: a last line without its end is examined now.
  std::vector<Event> Finish();

  bool SawDone() const { return m_done; }
  bool SawNoDevice() const { return m_no_device; }

  // The flash worked only when the tool ended normally with status 0, reported its end marker
  // and did not report that it found no device.
  bool Succeeded(bool exitedNormally, int exitStatus) const;

  // The progress of one line: the decimal digits (at most three) right before its first "%"
  // after the download marker; -1 when the line is no progress line or carries no number.
  static int ProgressOf(std::string_view line);

 private:
  void Examine(std::string_view line, std::vector<Event>& events);

  std::string m_pending;
  bool m_done = false;
  bool m_no_device = false;
};
