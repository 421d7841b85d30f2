// The macro image byte by byte: event records and their delay chain, held keys released, the
// end record, the offset table, the limits, and the chunking.
#include <gtest/gtest.h>

#include <vector>

#include "device/MacroImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one macro event. Every event has macro_id 1, and desc defaults to empty; it matters only
// where a test passes a description, as for the scroll events.
MacroItem Event(int type, int value, int delay, std::wstring desc = {}) {
  MacroItem e;
  e.macro_id = 1;
  e.type = type;
  e.value = value;
  e.delay_time = delay;
  e.desc = std::move(desc);
  return e;
}

// Concatenates the expected 4-byte records, in order, into one image.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Four zero bytes follow the end record of each non-empty macro. Together with the end record they
// add 8 bytes to every macro's size.
const Bytes kTail = {0, 0, 0, 0};

TEST(MacroImageTest, OneKeyMacro) {
  const std::vector<MacroItem> events = {Event(2, 'A', 50), Event(3, 'A', 0)};
  // The first two bytes of a record hold a delay, low byte first. The press's 50 shows up as 0x32
  // in the release record that follows it.
  EXPECT_EQ(MacroImage::Records(events),
            Join({{0x0A, 0x00, 0x42, 0x04}, {0x32, 0x00, 0x02, 0x04}, {0x0A, 0x00, 0x83, 0x01}, kTail}));
}

TEST(MacroImageTest, HeldKeysAreReleasedInCodeOrder) {
  const std::vector<MacroItem> events = {Event(2, 'B', 30), Event(2, 'A', 20), Event(2, 'C', 5), Event(3, 'C', 40)};
  EXPECT_EQ(MacroImage::Records(events), Join({{0x0A, 0x00, 0x42, 0x05},
                                               {0x1E, 0x00, 0x42, 0x04},
                                               {0x14, 0x00, 0x42, 0x06},
                                               {0x05, 0x00, 0x02, 0x06},
                                               {0x28, 0x00, 0x02, 0x04},  // A released, then B
                                               {0x0A, 0x00, 0x02, 0x05},
                                               {0x0A, 0x00, 0x83, 0x01},
                                               kTail}));
  // B and A are still down when the list ends, so two releases are appended after the four given
  // events, the lower key code first. Each has delay 10 and the release description.
  const std::vector<MacroItem> released = MacroImage::WithHeldKeysReleased(events);
  ASSERT_EQ(released.size(), 6u);
  EXPECT_EQ(released[4].value, 'A');
  EXPECT_EQ(released[4].delay_time, 10);
  EXPECT_EQ(released[4].desc, MacroImage::kReleaseDesc);
  EXPECT_EQ(released[5].value, 'B');
}

TEST(MacroImageTest, RecordsOfEveryEventType) {
  const std::vector<MacroItem> events = {
      Event(2, 0xA0, 11),  // left Shift: modifier flag and bit
      Event(3, 0xA0, 12),
      Event(2, 0x5C, 0),  // right GUI
      Event(3, 0x5C, 13),
      Event(4, 0x102, 14),               // button down, low byte
      Event(5, 1, 15, L"↑  Scroll Up"),  // a scroll by its description
      Event(4, 1, 16, L"Scroll Down"),
      Event(6, 0, 99),  // wheel: no delay, the chain goes on
      Event(7, 0, 99),
      Event(9, 0x1FF, 99),
      Event(12, 0x8385, 99),  // first byte 0x85, second 0x83
      Event(1, 0, 99),        // not an event the mouse plays
      Event(5, 4, 20000),
  };
  EXPECT_EQ(MacroImage::Records(events), Join({{0x0A, 0x00, 0x41, 0x02},
                                               {0x0B, 0x00, 0x01, 0x02},
                                               {0x0C, 0x00, 0x41, 0x80},
                                               {0x00, 0x00, 0x01, 0x80},
                                               {0x0D, 0x00, 0x43, 0x02},
                                               {0x0E, 0x00, 0x44, 0x01},
                                               {0x0F, 0x00, 0x44, 0xFF},
                                               {0x00, 0x00, 0x44, 0x01},
                                               {0x00, 0x00, 0x44, 0xFF},
                                               {0x00, 0x00, 0x06, 0xFF},
                                               {0x00, 0xC0, 0x06, 0x53},
                                               {0x10, 0x00, 0x03, 0x04},
                                               {0x10, 0x27, 0x83, 0x01},  // end delay capped at 10000
                                               kTail}));
  // An empty event list yields no bytes at all, not even the end record and tail. This is why the
  // empty macro below takes zero bytes.
  EXPECT_TRUE(MacroImage::Records({}).empty());
}

TEST(MacroImageTest, OffsetTableAndEmptyMacros) {
  // Three macros with ids 5, 6 and 7. The first has two events (16 bytes with end record and
  // tail), the second has none (0 bytes), and the third has one event (12 bytes).
  std::vector<MacroData> macros(3);
  macros[0].macro_id = 5;
  macros[1].macro_id = 6;
  macros[2].macro_id = 7;
  const std::vector<std::vector<MacroItem>> events = {{Event(2, 'A', 1), Event(3, 'A', 1)}, {}, {Event(4, 1, 1)}};
  const MacroImage image = MacroImage::Build(macros, events);
  const Bytes& b = image.Bytes();
  // The 64-byte header holds one 2-byte offset per slot, low byte first. Thirty-two slots fill it,
  // which matches the 32-macro limit tested below.
  ASSERT_EQ(b.size(), 64u + 16 + 0 + 12);
  EXPECT_EQ(b[0] | b[1] << 8, 64);
  EXPECT_EQ(b[2] | b[3] << 8, 80) << "an empty macro points at the next free byte";
  // The third macro starts at 64 + 16 + 0 = 80, the same offset as the empty second one.
  EXPECT_EQ(b[4] | b[5] << 8, 80);
  for (std::size_t i = 6; i < 64; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(image.PlacedIds()[0], 5);
  EXPECT_EQ(image.PlacedIds()[1], 6);
  EXPECT_EQ(image.PlacedIds()[2], 7);
  // Slots without a macro report id 0.
  EXPECT_EQ(image.PlacedIds()[3], 0);

  // With no macros, the image is just the zeroed header.
  EXPECT_EQ(MacroImage::Build({}, {}).Bytes(), Bytes(64, 0));
}

TEST(MacroImageTest, NeverMoreThan32MacrosOr4000Bytes) {
  std::vector<MacroData> macros(40);
  std::vector<std::vector<MacroItem>> events(40);
  for (int i = 0; i < 40; ++i) {
    macros[static_cast<std::size_t>(i)].macro_id = 100 + i;
    events[static_cast<std::size_t>(i)] = {Event(4, 1, 1)};
  }
  // Each macro is one 12-byte event, so the 4000-byte limit is never reached and only the slot
  // count stops placement. Ids 100 to 131 go in, and 132 to 139 are dropped.
  MacroImage image = MacroImage::Build(macros, events);
  EXPECT_EQ(image.Bytes().size(), 64u + 32 * 12);
  EXPECT_EQ(image.PlacedIds().size(), 32u);
  EXPECT_EQ(image.PlacedIds().back(), 131);

  // 200 events each (808 bytes with end record and tail): four fit, the fifth would end past 4000
  // and is left out, a short one after it still fits.
  for (auto& list : events) list.assign(200, Event(4, 1, 1));
  // The sixth macro shrinks to 12 bytes. Four 808-byte macros reach 64 + 3232 = 3296, the fifth
  // would end at 4104, past 4000, and the sixth then ends at 3308.
  events[5] = {Event(4, 1, 1)};
  image = MacroImage::Build(std::span(macros).first(6), std::span(events).first(6));
  const Bytes& b = image.Bytes();
  EXPECT_EQ(b.size(), 64u + 4 * 808 + 12);
  EXPECT_LE(b.size(), MacroImage::kLimit);
  EXPECT_EQ(b[8] | b[9] << 8, 0) << "the fifth macro has no entry";
  // The sixth macro keeps slot 5 rather than moving into the skipped slot 4.
  EXPECT_EQ(b[10] | b[11] << 8, 64 + 4 * 808);
  EXPECT_EQ(image.PlacedIds()[4], 0);
  EXPECT_EQ(image.PlacedIds()[5], 105);
}

TEST(MacroImageTest, Chunks) {
  using C = MacroImage::Chunk;
  // Flattens chunks into (offset, length) pairs so they can be compared against a literal list.
  auto pairs = [](const std::vector<C>& chunks) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (const C& c : chunks) out.emplace_back(c.offset, c.length);
    return out;
  };
  using P = std::vector<std::pair<std::size_t, std::size_t>>;
  // Chunks are at most 59 bytes long, so 64 splits into 59 + 5.
  EXPECT_EQ(pairs(MacroImage::Chunks(64)), (P{{0, 59}, {59, 5}}));
  // An image of exactly two full chunks still gets a trailing zero-length chunk at offset 118.
  EXPECT_EQ(pairs(MacroImage::Chunks(118)), (P{{0, 59}, {59, 59}, {118, 0}}));
  const std::vector<C> full = MacroImage::Chunks(4000);
  // 4000 bytes make 67 full chunks, 3953 bytes in all, plus a last chunk of 47.
  ASSERT_EQ(full.size(), 68u);
  EXPECT_EQ(full.back().offset, 67u * 59);
  EXPECT_EQ(full.back().length, 47u);
}

}  // namespace
