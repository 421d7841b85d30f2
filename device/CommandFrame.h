// The 64-byte reports of the configuration protocol.  Every command has report id 0x06:
//   byte 0 report id, 1 command, 2 payload length (bytes from 5 on), 3..4 payload offset (LE,
//   only for 06 31), 5..63 payload; bytes beyond the payload are 0.
// Replies use the same frame (byte 1 echoes the command).  Multi-byte numbers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "device/HidBackend.h"
#include "device/KeyCode.h"

using Report = std::array<std::uint8_t, kReportLength>;

namespace cmd {
constexpr std::uint8_t kReportId = 0x06;
constexpr std::uint8_t kReadStatus = 0x05;
constexpr std::uint8_t kReadReceiverVersion = 0x07;
constexpr std::uint8_t kRestoreDefaults = 0x0F;
constexpr std::uint8_t kAfterReceiverVersion = 0x10;
constexpr std::uint8_t kAfterReceiverVersion2 = 0x11;
constexpr std::uint8_t kWriteKeys = 0x12;
constexpr std::uint8_t kWriteSetting = 0x13;
constexpr std::uint8_t kWriteMacroChunk = 0x31;
constexpr std::uint8_t kNotification = 0xFA;  // byte 1 of a notification report
constexpr std::uint8_t kLinkState = 0xC0;     // byte 0 of a receiver's link-state report

// Items of 06 13 (byte 5).
constexpr int kItemDpi = 0x01;
constexpr int kItemReportRate = 0x02;
constexpr int kItemScroll = 0x05;
constexpr int kItemLiftOff = 0x06;
constexpr int kItemSensor = 0x07;
constexpr int kItemHighSpeed = 0x08;
constexpr int kItemPairing = 0x09;
constexpr int kItemDebounce = 0x0A;
constexpr int kItemSleep = 0x0B;

// 06 0F selectors (byte 5).
constexpr std::uint8_t kRestoreDpiDefaults = 0x08;
constexpr std::uint8_t kFactoryReset = 0xFF;

// Notification events (byte 5).
constexpr int kEventOnline = 1;
constexpr int kEventDpiStage = 2;
constexpr int kEventBattery = 3;
constexpr int kEventOnline2 = 6;
constexpr int kEventHostAction = 0x50;
}  // namespace cmd

// A frame with the command and payload length, everything else 0.
Report MakeCommand(std::uint8_t command, std::uint8_t length = 0);

// Whether a reply answers the command (report id 0x06 and the command echoed in byte 1).
bool IsReplyTo(std::span<const std::uint8_t> reply, std::uint8_t command);

// The 06 13 report of a setting item, its values read through `value` (the stored number of a
// configuration key of the active profile).  Item 0x01 sends the stage count, the current stage
// and that stage's DPI; a current stage outside 0..5 names no stage and stage 0 is sent instead.
// None for an item that is not a setting.
using ConfigReader = std::function<int(const std::wstring& key)>;
std::optional<Report> BuildSettingReport(int item, const ConfigReader& value);
// Item 0x01 for a given stage (the current one unless the whole stage table is being written).
Report BuildDpiReport(int count, int stage, int dpi);
// Item 0x09: puts the receiver into pairing mode.
Report BuildPairingReport();

// The 06 12 report: nine records, the default ones where no assignment applies.
Report BuildKeyAssignmentReport(std::span<const KeyMacroData> assignments, std::span<const int> placedMacroIds);

// One 06 31 chunk of the macro image.
Report BuildMacroChunk(std::span<const std::uint8_t> image, std::size_t offset, std::size_t length);

// 06 0F with the selector in byte 5.
Report BuildRestoreReport(std::uint8_t selector);
