/*
 * Turns each captured keyboard or mouse input into one macro event and, where a delay applies, a
 * new delay for the event before it, timing inputs with the program clock. Start sets the delay
 * mode and resets the timing; then Record is called once per input with the caller's current event
 * count. The caller applies the returned Step: it sets the last event's delay, appends the event,
 * and ends recording on stop.
 */
#include "keys/MacroRecorder.h"

#include <algorithm>
#include <chrono>

#include "platform/os/Clock.h"

namespace {

// Milliseconds from the program clock; only the differences between two calls are used.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(plat::CurrentClock().Now().time_since_epoch()).count();
}

}  // namespace

void MacroRecorder::Start(int delayMode, int uniformDelay) {
  m_mode = delayMode;
  m_uniform = uniformDelay;
  m_havePrevious = false;
  m_recording = true;
}

MacroRecorder::Step MacroRecorder::Record(const CapturedInput& input, int eventCount, bool onRecordButton) {
  Step step;
  // An input without a name, or one that is neither keyboard nor mouse, gives an empty Step and
  // leaves the timing untouched.
  if (!m_recording || input.name.empty()) return step;
  if (input.kind != CapturedInput::kKeyboard && input.kind != CapturedInput::kMouse) return step;
  if (input.kind == CapturedInput::kMouse && onRecordButton) return step;

  int delay = 0;
  if (m_mode == kRecordedDelay) {
    const long long now = NowMs();
    // The first timed input has no earlier time, so its delay is 0. Later inputs take the gap
    // capped at kMaxRecordedDelay; for example, a 40 s pause gives 31000.
    if (m_havePrevious) delay = static_cast<int>(std::min<long long>(now - m_previousMs, kMaxRecordedDelay));
    m_previousMs = now;
    m_havePrevious = true;
  } else if (m_mode == kUniformDelay) {
    delay = m_uniform;
  }

  Event event;
  event.value = input.code;
  if (input.kind == CapturedInput::kKeyboard) {
    event.type = input.state == CapturedInput::kDown ? kKeyDown : kKeyUp;
  } else if (input.state == CapturedInput::kWheelForward) {
    event.type = kWheelForward;
  } else if (input.state == CapturedInput::kWheelBackward) {
    event.type = kWheelBackward;
  } else {
    event.type = input.state == CapturedInput::kDown ? kButtonDown : kButtonUp;
  }

  // A list already holding 200 events gets nothing appended and no delay update, only stop.
  if (eventCount >= kMaxEvents) {
    m_recording = false;
    step.stop = true;
    return step;
  }
  // The delay belongs to the event before this one, so it is reported only when the list has one.
  // A zero delay reports no update.
  if (delay != 0 && eventCount > 0) step.previousDelay = delay;
  const bool down = event.type == kKeyDown || event.type == kButtonDown;
  const bool wheel = event.type == kWheelForward || event.type == kWheelBackward;
  // Presses and releases get a down or up arrow before the name; wheel events show the name alone.
  event.text = wheel ? input.name : (down ? L"↓  " : L"↑  ") + input.name;
  step.event = event;
  // Appending the 200th event (eventCount 199) also ends recording.
  if (eventCount + 1 >= kMaxEvents) {
    m_recording = false;
    step.stop = true;
  }
  return step;
}
