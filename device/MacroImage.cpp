/*
 * Builds the block of macros the mouse stores. Build takes the macros in library order, turns each
 * event list into 4-byte records through Records, and appends them after a 64-byte offset table
 * while they fit under kLimit. Records first runs WithHeldKeysReleased so no key is left down,
 * then moves each event's stored delay onto the record that follows it, so a record's delay is the
 * wait before its action. Chunks then splits the finished image into 59-byte pieces for sending.
 */
#include "device/MacroImage.h"

#include <algorithm>
#include <map>

#include "keys/KeyConversions.h"

namespace {

// Event type codes of a stored MacroItem. kFirstDelay is the delay before a macro's first record
// and the delay of each added release; kEndDelayLimit caps the end record's delay.
constexpr int kKeyDown = 2;
constexpr int kKeyUp = 3;
constexpr int kButtonDown = 4;
constexpr int kButtonUp = 5;
constexpr int kWheelForward = 6;
constexpr int kWheelBackward = 7;
constexpr int kFirstDelay = 10;
constexpr int kEndDelayLimit = 10000;

// Windows virtual-key codes: 0xA0..0xA5 are the left and right Shift, Ctrl and Alt keys, and 0x5B
// and 0x5C are the Windows keys.
bool IsModifierVk(int vk) {
  return (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C;
}

std::uint8_t Low(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// The delay goes little-endian into the first two bytes: for example, 300 ms is written as 2C 01.
void PutRecord(std::vector<std::uint8_t>& out, int delay, std::uint8_t flags, std::uint8_t code) {
  const auto d = static_cast<std::uint16_t>(delay);
  out.push_back(static_cast<std::uint8_t>(d & 0xFF));
  out.push_back(static_cast<std::uint8_t>(d >> 8));
  out.push_back(flags);
  out.push_back(code);
}

}  // namespace

// The events must not be empty, because front() is read. A later key event for a code overrides an
// earlier one, and std::map yields the codes in ascending order. For example, "A down, B down, A
// up" gains one key up for B at the end.
std::vector<MacroItem> MacroImage::WithHeldKeysReleased(const std::vector<MacroItem>& events) {
  std::map<int, bool> held;  // code → its last key event was a key down
  for (const MacroItem& e : events) {
    if (e.type == kKeyDown) held[e.value] = true;
    if (e.type == kKeyUp) held[e.value] = false;
  }
  std::vector<MacroItem> out = events;
  for (const auto& [code, down] : held) {
    if (!down) continue;
    MacroItem release;
    release.macro_id = events.front().macro_id;
    release.type = kKeyUp;
    release.value = code;
    release.delay_time = kFirstDelay;
    release.desc = kReleaseDesc;
    // Continues the numbering after the stored events.
    release.record_index = static_cast<int>(out.size());
    out.push_back(release);
  }
  return out;
}

std::vector<std::uint8_t> MacroImage::Records(const std::vector<MacroItem>& stored) {
  std::vector<std::uint8_t> out;
  if (stored.empty()) return out;
  // Each record takes the delay_time of the event written before it, so the first record gets 10
  // ms.
  int carried = kFirstDelay;
  for (const MacroItem& e : WithHeldKeysReleased(stored)) {
    switch (e.type) {
      case kKeyDown:
      case kKeyUp: {
        const bool modifier = IsModifierVk(e.value);
        // 0x40 marks a press; the low bits are 1 for a modifier and 2 for any other key. Left
        // Shift down gives 0x41 with its modifier bit, and a letter key up gives 0x02 with its HID
        // usage.
        const std::uint8_t flags =
            static_cast<std::uint8_t>((e.type == kKeyDown ? 0x40 : 0x00) + (modifier ? 0x01 : 0x02));
        const std::uint8_t code = Low(modifier ? ModifierBit(e.value) : VkToHidUsage(e.value));
        PutRecord(out, carried, flags, code);
        carried = e.delay_time;
        break;
      }
      case kButtonDown:
      case kButtonUp: {
        // A button is 0x43 when pressed and 0x03 when released. A description naming Scroll Up or
        // Scroll Down turns it into a wheel record 0x44 with +1, or 0xFF (−1 as a byte).
        std::uint8_t flags = e.type == kButtonDown ? 0x43 : 0x03;
        std::uint8_t code = Low(e.value);
        if (e.desc.find(L"Scroll Up") != std::wstring::npos) {
          flags = 0x44;
          code = 0x01;
        } else if (e.desc.find(L"Scroll Down") != std::wstring::npos) {
          flags = 0x44;
          code = 0xFF;
        }
        PutRecord(out, carried, flags, code);
        carried = e.delay_time;
        break;
      }
      // Wheel records and the types below carry no delay and leave carried alone, so the pending
      // delay passes on to the next key or button record.
      case kWheelForward:
        PutRecord(out, 0, 0x44, 0x01);
        break;
      case kWheelBackward:
        PutRecord(out, 0, 0x44, 0xFF);
        break;
      case 8:
      case 9:
      case 10:
      case 11:
        PutRecord(out, 0, 0x06, Low(e.value));
        break;
      // Packs two bytes into one record. For value 0x0385, first is 0x85 and second is 0x03. The
      // top bit of first sets 0x8000 in the delay field, and the code is Low(0x03 + 0x850) = 0x53.
      case 12: {
        const int first = e.value & 0xFF;
        const int second = (e.value >> 8) & 0xFF;
        int delayField = 0;
        if ((first & 0x80) != 0) delayField |= 0x80 << 8;
        if ((second & 0x80) != 0) delayField |= 0x40 << 8;
        PutRecord(out, delayField, 0x06, Low((second & 0x0F) + (first << 4)));
        break;
      }
      default:
        break;  // not an event the mouse plays
    }
  }
  // The delay after the last event becomes the end record's delay: 10 when it is 0 or less, and at
  // most 10000, so 25000 gives 10000.
  const int endDelay = carried <= 0 ? kFirstDelay : std::min(carried, kEndDelayLimit);
  PutRecord(out, endDelay, 0x83, 0x01);
  out.insert(out.end(), 4, 0);
  return out;
}

MacroImage MacroImage::Build(std::span<const MacroData> macros, std::span<const std::vector<MacroItem>> events) {
  MacroImage image;
  // Positions that stay unplaced keep offset 0 and id 0.
  image.m_bytes.assign(kTableBytes, 0);
  image.m_placed.assign(kTableEntries, 0);
  const std::vector<MacroItem> none;
  for (std::size_t i = 0; i < macros.size() && i < kTableEntries; ++i) {
    const std::vector<std::uint8_t> records = Records(i < events.size() ? events[i] : none);
    const std::size_t start = image.m_bytes.size();
    // Offsets start at 64, directly after the table. A macro too large to fit is skipped, but a
    // later, smaller one may still fit.
    if (start + records.size() > kLimit) continue;  // does not fit whole: left out
    image.m_bytes[2 * i] = static_cast<std::uint8_t>(start & 0xFF);
    image.m_bytes[2 * i + 1] = static_cast<std::uint8_t>(start >> 8);
    image.m_bytes.insert(image.m_bytes.end(), records.begin(), records.end());
    image.m_placed[i] = macros[i].macro_id;
  }
  return image;
}

// Makes total/59 + 1 chunks. For 130 bytes this gives (0,59), (59,59) and (118,12). For 118 bytes
// it gives (0,59), (59,59) and (118,0).
std::vector<MacroImage::Chunk> MacroImage::Chunks(std::size_t total) {
  std::vector<Chunk> chunks;
  for (std::size_t i = 0; i <= total / kChunkPayload; ++i) {
    const bool last = i == total / kChunkPayload;
    chunks.push_back({i * kChunkPayload, last ? total % kChunkPayload : kChunkPayload});
  }
  return chunks;
}
