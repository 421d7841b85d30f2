// Recording a macro from captured input: the delay of each event by the chosen delay mode (none,
// as recorded — capped at 31 s —, or uniform), the event types of a macro, and the 200-event
// limit.  The macro page owns one and shows what it returns; time comes from the program clock.
#pragma once

#include <optional>
#include <string>

#include "keys/InputDecoder.h"

class MacroRecorder {
 public:
  static constexpr int kMaxEvents = 200;
  static constexpr int kMaxRecordedDelay = 31000;
  static constexpr int kEventDelay = 10;
  enum DelayMode { kNoDelay = 0, kRecordedDelay = 1, kUniformDelay = 2 };
  // Macro event types.
  static constexpr int kKeyDown = 2, kKeyUp = 3, kButtonDown = 4, kButtonUp = 5, kWheelForward = 6, kWheelBackward = 7;

  struct Event {
    int type = 0;
    int value = 0;
    int delay = kEventDelay;
    std::wstring text;
  };
  // What one captured input does to the event list.
  struct Step {
    std::optional<int> previousDelay;  // the delay the last event in the list gets
    std::optional<Event> event;        // appended
    bool stop = false;                 // the list is full: recording ends
  };

  void Start(int delayMode, int uniformDelay);
  void Stop() { m_recording = false; }
  bool Recording() const { return m_recording; }

  // eventCount: the events in the list now.  onRecordButton: a mouse event over the record
  // button (the click that stops recording is not recorded).
  Step Record(const CapturedInput& input, int eventCount, bool onRecordButton);

 private:
  bool m_recording = false;
  int m_mode = kNoDelay;
  int m_uniform = 0;
  bool m_havePrevious = false;
  long long m_previousMs = 0;
};
