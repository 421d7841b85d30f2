// The macro image: every macro of the model's library in one block the mouse keeps (written in
// 59-byte chunks with command 06 31).
//
//   bytes 0..63   offset table: 32 entries of 16 bits, entry i = start of the i-th macro
//   from 64       the macros one after another: 4-byte event records [d0 d1 f c] (d = the delay
//                 in ms before the action), an end record [d0 d1 0x83 0x01], then 4 zero bytes
//
// At most 32 macros (the table) and 4000 bytes fit.  A macro is placed whole or not at all: one
// that would end beyond 4000 bytes keeps the entry 0 and is left out, and so is every macro
// after the 32nd; the buttons that play a macro that is not placed keep their default record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "store/StoreRecords.h"

class MacroImage {
 public:
  static constexpr std::size_t kTableEntries = 32;
  static constexpr std::size_t kTableBytes = 64;
  static constexpr std::size_t kLimit = 4000;
  static constexpr std::size_t kChunkPayload = 59;
  // Description of the key-up events added to release keys a macro leaves held.
  static constexpr const wchar_t* kReleaseDesc = L"自动补全释放";

  // Builds the image from the macros in library order and their events (events[i] belongs to
  // macros[i], in record_index order); missing event lists count as empty.
  static MacroImage Build(std::span<const MacroData> macros, std::span<const std::vector<MacroItem>> events);

  // The bytes to send: the offset table and every placed macro (64 .. 4000 bytes).
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  // Per table position, the id of the macro placed there (0 when none), for the button records.
  const std::vector<int>& PlacedIds() const { return m_placed; }

  // The events of a macro as they are written: the stored ones, then a key up (delay 10) for
  // every key whose last key event is a key down, in ascending order of its code.
  static std::vector<MacroItem> WithHeldKeysReleased(const std::vector<MacroItem>& events);
  // The records of a macro's events, end record and trailing zeros included; empty for a macro
  // without events.
  static std::vector<std::uint8_t> Records(const std::vector<MacroItem>& events);

  // The chunks of command 06 31 for an image of `total` bytes: chunk i carries bytes i × 59 ..
  // i × 59 + 58, the last one total mod 59 (0 when total is a multiple of 59).
  struct Chunk {
    std::size_t offset;
    std::size_t length;
  };
  static std::vector<Chunk> Chunks(std::size_t total);

 private:
  std::vector<std::uint8_t> m_bytes;
  std::vector<int> m_placed;
};
