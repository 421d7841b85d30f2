/*
 * Looks up report rates, restore rates, the debounce range and offered sleep times in fixed
 * tables, keeping no state.
 */
#include "store/PerformanceValues.h"

#include <algorithm>
#include <array>

namespace perf_value {
namespace {

constexpr std::array<int, 4> kRates = {125, 250, 500, 1000};
constexpr int kLargeModelTypes = 201;
constexpr int kRestoredRateLow = 2;
constexpr int kRestoredRateHigh = 3;
constexpr std::array<int, 16> kSleepTimes = {40,   50,   60,   120,  180,  240,  300,   600,
                                             1200, 1800, 2400, 3000, 3600, 7200, 10800, 14400};

}  // namespace

std::span<const int> ReportRatesHz() { return kRates; }

int ReportRateHz(int index) {
  // An index of 4 or -1 gives 0.
  return index >= 0 && index < static_cast<int>(kRates.size()) ? kRates[static_cast<std::size_t>(index)] : 0;
}

int ReportRateIndex(int hz) {
  const auto found = std::find(kRates.begin(), kRates.end(), hz);
  // Exact match only: 333 gives -1 and 1000 gives 3.
  return found == kRates.end() ? -1 : static_cast<int>(found - kRates.begin());
}

int RestoredReportRateIndex(int devType) {
  // Type 200 gives index 2 (500 Hz); 201 and above give 3 (1000 Hz).
  return devType < kLargeModelTypes ? kRestoredRateLow : kRestoredRateHigh;
}

int ClampDebounce(int value) { return std::clamp(value, kMinDebounce, kMaxDebounce); }

std::span<const int> SleepTimesSeconds() { return kSleepTimes; }

bool IsOfferedSleepTime(int seconds) {
  // Exact match only, so 90 seconds is not offered.
  return std::find(kSleepTimes.begin(), kSleepTimes.end(), seconds) != kSleepTimes.end();
}

}  // namespace perf_value
