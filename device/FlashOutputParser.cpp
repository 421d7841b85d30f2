/*
 * Splits the tool's output into lines in Feed and classifies each line in Examine, in a fixed
 * order: progress, done marker, no-device marker, blank, other text. m_done and m_no_device stay
 * set once seen, and Succeeded combines them with the exit status. Finish examines a last line
 * that arrived without its end.
 */
#include "device/FlashOutputParser.h"

#include "platform/os/TextConvert.h"

namespace {

constexpr std::string_view kDownloadMarker = "Download\t[=========================]";
constexpr std::string_view kDoneMarkers[] = {"All images burn successfully", "Download done"};
constexpr std::string_view kNoDeviceMarker = "No DFU capable USB";
constexpr int kMostDigits = 3;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int FlashOutputParser::ProgressOf(std::string_view line) {
  const std::size_t marker = line.find(kDownloadMarker);
  if (marker == std::string_view::npos) return -1;
  // Only the first '%' after the marker counts.
  const std::size_t percent = line.find('%', marker + kDownloadMarker.size());
  if (percent == std::string_view::npos) return -1;
  // Only the digits right before the sign, and never before the start of the line.
  std::size_t first = percent;
  while (first > 0 && percent - first < kMostDigits && IsDigit(line[first - 1])) --first;
  if (first == percent) return -1;
  int value = 0;
  for (std::size_t i = first; i < percent; ++i) value = value * 10 + (line[i] - '0');
  return value > 100 ? 100 : value;
}

void FlashOutputParser::Examine(std::string_view line, std::vector<Event>& events) {
  // A line with the download marker is never shown as text, even when it carries no number.
  if (line.find(kDownloadMarker) != std::string_view::npos) {
    const int percent = ProgressOf(line);
    if (percent >= 0) events.push_back(Event{Event::Kind::Progress, percent, {}});
    return;
  }
  // The done markers are tested before the no-device marker, so a line holding both counts as done
  // only.
  for (std::string_view marker : kDoneMarkers) {
    if (line.find(marker) != std::string_view::npos) {
      m_done = true;
      events.push_back(Event{Event::Kind::Done, 100, plat::FromUtf8(line)});
      return;
    }
  }
  if (line.find(kNoDeviceMarker) != std::string_view::npos) {
    m_no_device = true;
    events.push_back(Event{Event::Kind::NoDevice, 0, plat::FromUtf8(line)});
    return;
  }
  // Blank lines give no event, including the empty line between the '\r' and '\n' of a "\r\n"
  // ending.
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  events.push_back(Event{Event::Kind::Text, 0, plat::FromUtf8(line)});
}

std::vector<FlashOutputParser::Event> FlashOutputParser::Feed(std::string_view piece) {
  std::vector<Event> events;
  for (const char c : piece) {
    if (c == '\n' || c == '\r') {
      Examine(m_pending, events);
      m_pending.clear();
      continue;
    }
    m_pending.push_back(c);
    // An overlong line is cut here and its rest becomes a new line, so a marker that straddles the
    // cut is not seen.
    if (m_pending.size() >= kLongestLine) {
      Examine(m_pending, events);
      m_pending.clear();
    }
  }
  return events;
}

std::vector<FlashOutputParser::Event> FlashOutputParser::Finish() {
  std::vector<Event> events;
  if (!m_pending.empty()) Examine(m_pending, events);
  m_pending.clear();
  return events;
}

bool FlashOutputParser::Succeeded(bool exitedNormally, int exitStatus) const {
  return exitedNormally && exitStatus == 0 && m_done && !m_no_device;
}
