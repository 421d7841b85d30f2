// Recording: event types and texts, the delays of each delay mode on the test clock, the record
// button's own click, and the 200-event limit.
#include <gtest/gtest.h>

#include <chrono>

#include "keys/MacroRecorder.h"
#include "platform/os/Clock.h"

namespace {

using namespace std::chrono_literals;
using Device = RawInput::Device;

// Each test gets a fresh decoder and recorder. Their time comes from a manual clock that moves
// only when a test advances it.
class MacroRecorderTest : public ::testing::Test {
 protected:
  // count is the number of events already recorded, and onButton tells whether the pointer is over
  // the record button. The raw input goes through the decoder first, as it would in live
  // recording.
  MacroRecorder::Step Feed(RawInput in, int count, bool onButton = false) {
    return recorder.Record(decoder.Decode(in), count, onButton);
  }
  plat::ManualClock clock;
  // Members are built in declaration order and destroyed in reverse. So the scoped clock is in
  // place before the recorder exists and is removed only after the recorder is gone.
  plat::ScopedClock scoped{clock};
  InputDecoder decoder;
  MacroRecorder recorder;
};

TEST_F(MacroRecorderTest, EventTypesAndTexts) {
  recorder.Start(MacroRecorder::kNoDelay, 0);
  struct Case {
    RawInput in;
    int type, value;
    const wchar_t* text;
  } cases[] = {
      {{Device::Keyboard, true, 'A'}, 2, 'A', L"↓  A"}, {{Device::Keyboard, false, 'A'}, 3, 'A', L"↑  A"},
      {{Device::Mouse, true, 3}, 4, 2, L"↓  RB"},       {{Device::Mouse, false, 3}, 5, 2, L"↑  RB"},
      {{Device::Mouse, true, 4}, 6, 1, L"Scroll Up"},   {{Device::Mouse, true, 5}, 7, 255, L"Scroll Down"},
  };
  // In no-delay mode, every event carries the fixed kEventDelay and none reports a delay before
  // itself.
  for (const Case& c : cases) {
    const auto step = Feed(c.in, 0);
    ASSERT_TRUE(step.event) << c.type;
    EXPECT_EQ(step.event->type, c.type);
    EXPECT_EQ(step.event->value, c.value);
    EXPECT_EQ(step.event->text, c.text);
    EXPECT_EQ(step.event->delay, MacroRecorder::kEventDelay);
    EXPECT_FALSE(step.previousDelay);
  }
}

// Recorded mode measures the time since the previous event: 250 ms gives 250, and a minute is cut
// to kMaxRecordedDelay. Uniform mode reports its fixed 40 whatever the clock did, but gives
// nothing when count is 0.
TEST_F(MacroRecorderTest, RecordedDelaysAreCappedAndUniformDelaysFixed) {
  recorder.Start(MacroRecorder::kRecordedDelay, 0);
  EXPECT_FALSE(Feed({Device::Keyboard, true, 'A'}, 0).previousDelay) << "the first event has no delay";
  clock.Advance(250ms);
  EXPECT_EQ(Feed({Device::Keyboard, false, 'A'}, 1).previousDelay, 250);
  clock.Advance(1min);
  EXPECT_EQ(Feed({Device::Keyboard, true, 'B'}, 2).previousDelay, MacroRecorder::kMaxRecordedDelay);

  recorder.Start(MacroRecorder::kUniformDelay, 40);
  clock.Advance(5s);
  EXPECT_EQ(Feed({Device::Keyboard, false, 'B'}, 3).previousDelay, 40);
  EXPECT_FALSE(Feed({Device::Keyboard, true, 'C'}, 0).previousDelay) << "nothing before the first event";

  // No-delay mode ignores the delay it is given, even after time has passed.
  recorder.Start(MacroRecorder::kNoDelay, 40);
  clock.Advance(5s);
  EXPECT_FALSE(Feed({Device::Keyboard, false, 'C'}, 4).previousDelay);
}

TEST_F(MacroRecorderTest, TheRecordButtonsOwnClickIsNotRecorded) {
  recorder.Start(MacroRecorder::kNoDelay, 0);
  // A mouse click over the button is dropped, since it is the click that started recording.
  EXPECT_FALSE(Feed({Device::Mouse, true, 1}, 0, true).event);
  EXPECT_TRUE(Feed({Device::Keyboard, true, 'A'}, 0, true).event) << "keys are recorded wherever the pointer is";
}

// The event fed with count kMaxEvents - 1 is still kept but also ends recording. After that,
// Record returns no event.
TEST_F(MacroRecorderTest, TheTwoHundredthEventEndsRecording) {
  recorder.Start(MacroRecorder::kNoDelay, 0);
  auto step = Feed({Device::Keyboard, true, 'A'}, MacroRecorder::kMaxEvents - 2);
  EXPECT_TRUE(step.event && !step.stop);
  step = Feed({Device::Keyboard, false, 'A'}, MacroRecorder::kMaxEvents - 1);
  EXPECT_TRUE(step.event && step.stop);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_FALSE(Feed({Device::Keyboard, true, 'B'}, MacroRecorder::kMaxEvents).event);

  // Starting again with a full count gives no event and asks to stop at once.
  recorder.Start(MacroRecorder::kNoDelay, 0);
  step = Feed({Device::Keyboard, true, 'C'}, MacroRecorder::kMaxEvents);
  EXPECT_TRUE(!step.event && step.stop) << "a full list takes nothing more";
}

}  // namespace
