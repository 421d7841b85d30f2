// What a simulated mouse (or the mouse behind a simulated receiver) keeps in its firmware: the
// values its status reply reports and its setting commands change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// The mouse behind a receiver.
enum class MouseLink {
  Linked,    // switched on and connected: the receiver relays every command to it
  Unlinked,  // switched on but not connected (out of range, not paired): the receiver answers
             // the status read with its own version and "not reachable"
  Off,       // switched off: the receiver answers the status read with zero version bytes
};

struct SimDeviceState {
  // Status block, in reply order.
  std::uint16_t status_word0 = 0;      // bytes 5..6 (meaning not known to the program)
  std::uint16_t status_word1 = 0;      // bytes 7..8
  std::uint8_t fw_patch = 10;          // byte 9: third part of the firmware version, decimal
  std::uint8_t fw_major_minor = 0x10;  // byte 10: first and second part as two hexadecimal digits
  std::uint8_t connection = 1;         // byte 11: 1 by cable, 2 through the receiver, 3 another kind
  std::uint8_t battery = 100;          // byte 13, percent
  std::uint8_t charging = 0;           // byte 14
  std::uint8_t status_byte16 = 0;      // byte 16
  std::uint8_t dpi_index = 1;          // byte 17
  std::uint8_t dpi_count = 6;          // not in the status block; item 0x01 writes it
  // Six stages as the status block carries them: DPI / 50 - 1 (bytes 18..29).
  std::array<std::uint16_t, 6> dpi_raw = {15, 31, 63, 95, 127, 159};  // 800 .. 8000 DPI
  std::uint8_t report_rate = 3;                                       // byte 30: 0 = 125 Hz .. 3 = 1000 Hz
  std::uint8_t report_flag = 0;                                       // byte 31
  std::uint8_t scroll_flag = 0;                                       // byte 32
  std::uint8_t liftoff_height = 1;                                    // byte 33
  std::uint8_t sensor_flag = 0;                                       // byte 34
  std::uint8_t highspeed_mode = 0;                                    // byte 35
  std::uint8_t button_respondtime = 4;                                // byte 36
  std::uint16_t light_sleep = 60;                                     // bytes 37..38, seconds
  std::uint16_t deep_sleep = 600;                                     // bytes 39..40, seconds

  // The nine button codes of the key frame (four bytes each) and the macro image.
  std::array<std::array<std::uint8_t, 4>, 9> key_codes = {{{0x10, 0x01, 0x00, 0x00},
                                                           {0x10, 0x02, 0x00, 0x00},
                                                           {0x10, 0x04, 0x00, 0x00},
                                                           {0x10, 0x10, 0x00, 0x00},
                                                           {0x10, 0x08, 0x00, 0x00},
                                                           {0x10, 0x20, 0x00, 0x00},
                                                           {0x10, 0x40, 0x00, 0x00},
                                                           {0x1F, 0x01, 0x00, 0x00},
                                                           {0x1F, 0x00, 0x00, 0x00}}};
  std::vector<std::uint8_t> macro_image;

  // Receivers only.
  std::uint8_t receiver_fw_patch = 3;           // byte 9 of the 06 07 reply
  std::uint8_t receiver_fw_major_minor = 0x10;  // byte 10 of the 06 07 reply
  MouseLink mouse_link = MouseLink::Linked;
  bool pairing_mode = false;  // set by item 0x09, cleared when a mouse links

  // The firmware's factory settings, which 06 0F restores (0x08 the DPI stages, 0xFF
  // everything a user can set): 400, 800, 1200, 1600, 2400 and 3200 DPI with stage 1 current,
  // 500 Hz, and the program's own default performance values.
  static SimDeviceState Factory();
};

// The macro image the firmware keeps (bytes beyond are dropped).
constexpr std::size_t kSimMacroImageCapacity = 4096;

}  // namespace sim
