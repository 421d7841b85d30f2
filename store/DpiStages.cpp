/*
 * Clamps DPI stage counts, indexes and values to the header's limits; each call stands alone.
 */
#include "store/DpiStages.h"

#include <algorithm>

namespace dpi {

int MaxValue(int devType) {
  return devType == 101 || devType == 103 || devType == 105 || devType == 107 ? kHighLimit : kLowLimit;
}

int ClampCount(int count) {
  return std::clamp(count, 1, kMaxStages);
}

int ClampIndex(int index, int count) {
  if (index < 0 || index >= kMaxStages) return 0;
  return std::min(index, ClampCount(count) - 1);
}

int ClampValue(int value, int limit) {
  // 1234 becomes 1200; 30 becomes 0 and is then raised to 50.
  const int stepped = value / kStep * kStep;
  return std::clamp(stepped, kMinValue, std::max(limit, kMinValue));
}

}  // namespace dpi
