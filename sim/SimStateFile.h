// The firmware state of a simulated device kept in a small text file between runs, as a real
// mouse keeps its settings when it is unplugged: the program's --simulate and orvekctl --simulate
// load it when they plug their simulated devices in and save it when they are done.
//
// One "name value..." line per field, numbers in decimal, the macro image in hexadecimal.  The
// file is replaced as a whole (written beside it, then renamed), so a crash leaves the old state.
#pragma once

#include <optional>
#include <string>

#include "sim/SimDeviceState.h"

namespace sim {

class SimStateFile {
 public:
  explicit SimStateFile(std::string path) : m_path(std::move(path)) {}

  const std::string& Path() const { return m_path; }

  // The saved state; none when there is no file, or it is not a state file (a damaged file is
  // never half applied).
  std::optional<SimDeviceState> Load() const;
  // True when the whole state reached the file.
  bool Save(const SimDeviceState& state) const;
  // Forgets the saved state (the next start is a factory start).  True when no file is left.
  bool Remove() const;

  // The text of a state and the state of a text.
  static std::string Format(const SimDeviceState& state);
  static std::optional<SimDeviceState> Parse(const std::string& text);

 private:
  std::string m_path;
};

}  // namespace sim
