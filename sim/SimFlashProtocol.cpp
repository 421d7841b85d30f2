/*
 * Computes the reflected CRC-32 checking flashed images; passing an earlier result as crc
 * continues it across chunks.
 */
#include "sim/SimFlashProtocol.h"

namespace sim::flash {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc) {
  crc = ~crc;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace sim::flash
