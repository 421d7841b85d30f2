// The rules of the performance values a profile stores, wherever a value comes from (a page, the
// command line, a profile file): the report rates and their stored indexes, the debounce range,
// the sleep times offered, the rate a restore brings back.  DPI stages have their own rules
// (DpiStages.h).
#pragma once

#include <span>

namespace perf_value {

// report_rate: index 0 ... 3 for 125, 250, 500 and 1000 Hz.
std::span<const int> ReportRatesHz();
// The rate of a stored index; 0 for an index that names no rate.
int ReportRateHz(int index);
// The stored index of a rate in Hz; -1 for a rate the mouse does not offer.
int ReportRateIndex(int hz);
// What the rate restore of the performance page stores: 500 Hz up to the model types below 201,
// 1000 Hz from there on.
int RestoredReportRateIndex(int devType);

// button_respondtime: 1 ... 50 ms.
inline constexpr int kMinDebounce = 1;
inline constexpr int kMaxDebounce = 50;
int ClampDebounce(int value);

// sensor_flag: the three sensor options are bits 0 ... 2.
inline constexpr int kSensorBits = 3;
inline constexpr int kSensorMask = (1 << kSensorBits) - 1;

// deep_sleep: the times the sleep list offers, in seconds, in list order (40 s ... 4 h).
std::span<const int> SleepTimesSeconds();
bool IsOfferedSleepTime(int seconds);

}  // namespace perf_value
