/*
 * Builds the 64-byte configuration reports laid out in the header. MakeCommand fills the report
 * id, command and length, and each builder writes its payload from byte 5 on, with 16-bit values
 * stored low byte first. BuildSettingReport maps a setting item to the stored configuration keys
 * it needs, while BuildKeyAssignmentReport and BuildMacroChunk pack the key table and the macro
 * image.
 */
#include "device/CommandFrame.h"

#include <algorithm>

#include "store/ConfigDefaults.h"
#include "store/DpiStages.h"

namespace {

std::uint8_t Low(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// For example, 1600 (0x0640) puts 0x40 at `at` and 0x06 at `at + 1`.
void Put16(Report& report, std::size_t at, int value) {
  report[at] = static_cast<std::uint8_t>(value & 0xFF);
  report[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The length of 2 counts the item byte and the value byte. Only the value's low 8 bits go out, so
// 256 is sent as 0.
Report OneByteItem(int item, int value) {
  Report r = MakeCommand(cmd::kWriteSetting, 2);
  r[5] = Low(item);
  r[6] = Low(value);
  return r;
}

}  // namespace

Report MakeCommand(std::uint8_t command, std::uint8_t length) {
  // Value-initialising zeroes the whole frame, so every byte a builder leaves unset stays 0.
  Report r{};
  r[0] = cmd::kReportId;
  r[1] = command;
  r[2] = length;
  return r;
}

bool IsReplyTo(std::span<const std::uint8_t> reply, std::uint8_t command) {
  // The size check keeps short or empty replies from being indexed.
  return reply.size() >= 2 && reply[0] == cmd::kReportId && reply[1] == command;
}

Report BuildDpiReport(int count, int stage, int dpi) {
  Report r = MakeCommand(cmd::kWriteSetting, 5);
  r[5] = cmd::kItemDpi;
  r[6] = Low(count);
  r[7] = Low(stage);
  Put16(r, 8, dpi);
  return r;
}

Report BuildPairingReport() {
  Report r = MakeCommand(cmd::kWriteSetting, 1);
  r[5] = cmd::kItemPairing;
  return r;
}

std::optional<Report> BuildSettingReport(int item, const ConfigReader& value) {
  switch (item) {
    case cmd::kItemDpi: {
      // Only a stage that exists goes out, with a value the sensor takes.
      const int count = dpi::ClampCount(value(config_key::kDpiCount));
      // The stage is clamped against the already clamped count, and the DPI key is built from that
      // clamped stage.
      const int stage = dpi::ClampIndex(value(config_key::kDpiIndex), count);
      return BuildDpiReport(count, stage, dpi::ClampValue(value(DpiValueKey(stage))));
    }
    case cmd::kItemReportRate:
      return OneByteItem(item, value(config_key::kReportRate));
    case cmd::kItemScroll: {
      // Four payload bytes are declared but only the flag at byte 6 is filled; bytes 7 and 8 stay
      // 0.
      Report r = MakeCommand(cmd::kWriteSetting, 4);
      r[5] = Low(item);
      r[6] = Low(value(config_key::kScrollFlag));
      return r;
    }
    case cmd::kItemLiftOff:
      return OneByteItem(item, value(config_key::kLiftOff));
    case cmd::kItemSensor:
      return OneByteItem(item, value(config_key::kSensorFlag));
    case cmd::kItemHighSpeed:
      return OneByteItem(item, value(config_key::kHighSpeed));
    case cmd::kItemPairing:
      return BuildPairingReport();
    case cmd::kItemDebounce:
      return OneByteItem(item, value(config_key::kDebounce));
    case cmd::kItemSleep: {
      Report r = MakeCommand(cmd::kWriteSetting, 5);
      r[5] = Low(item);
      // Two 16-bit values fill bytes 6 to 9, which with the item byte makes the length of 5.
      Put16(r, 6, value(config_key::kLightSleep));
      Put16(r, 8, value(config_key::kDeepSleep));
      return r;
    }
    default:
      return std::nullopt;
  }
}

Report BuildKeyAssignmentReport(std::span<const KeyMacroData> assignments, std::span<const int> placedMacroIds) {
  Report r = MakeCommand(cmd::kWriteKeys, 0x20);
  KeyCode slots[kKeySlotCount];
  // Every slot starts from its default, so slots without an assignment keep their default record.
  for (int k = 0; k < kKeySlotCount; ++k) slots[k] = DefaultKeyCode(k);
  for (const KeyMacroData& a : assignments) {
    // Only layer-0 assignments inside the slot range count. A later one for the same slot is
    // encoded on top of the earlier result.
    if (a.fn_layer != 0 || a.key_code < 0 || a.key_code >= kKeySlotCount) continue;
    slots[a.key_code] = EncodeKeyCode(slots[a.key_code], a, placedMacroIds);
  }
  // Slot k starts at byte 5 + 4k, so slot 2 starts at byte 13.
  for (int k = 0; k < kKeySlotCount; ++k) std::copy(slots[k].begin(), slots[k].end(), r.begin() + 5 + 4 * k);
  return r;
}

Report BuildMacroChunk(std::span<const std::uint8_t> image, std::size_t offset, std::size_t length) {
  // The length byte keeps only the low 8 bits of the length. Bytes 3 and 4 hold the offset, low
  // byte first.
  Report r = MakeCommand(cmd::kWriteMacroChunk, Low(static_cast<int>(length)));
  r[3] = static_cast<std::uint8_t>(offset & 0xFF);
  r[4] = static_cast<std::uint8_t>((offset >> 8) & 0xFF);
  // Copying stops at the requested length, the end of the frame or the end of the image, whichever
  // comes first. For example, a 100-byte image with offset 80 copies 20 bytes; the rest stay 0
  // while byte 2 still gives the requested length.
  for (std::size_t i = 0; i < length && i < kReportLength - 5 && offset + i < image.size(); ++i) {
    r[5 + i] = image[offset + i];
  }
  return r;
}

Report BuildRestoreReport(std::uint8_t selector) {
  Report r = MakeCommand(cmd::kRestoreDefaults, 1);
  r[5] = selector;
  return r;
}
