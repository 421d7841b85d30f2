// The rules every stored DPI stage follows, wherever the values come from (a page, the mouse, a
// profile file) or go to (a report): 1 to 6 stages, the selected one among them, values from 50
// up to the model's limit in steps of 50.
#pragma once

namespace dpi {

inline constexpr int kMaxStages = 6;
inline constexpr int kStep = 50;
inline constexpr int kMinValue = 50;
inline constexpr int kHighLimit = 26000;  // the models with the full sensor
inline constexpr int kLowLimit = 12000;

// The largest DPI value of a model: 26000 for the types 101, 103, 105 and 107, else 12000.
int MaxValue(int devType);
// 1 ... 6.
int ClampCount(int count);
// An index that names no stage at all (below 0, 6 or more) is stage 0; one past the count is
// the last stage (count clamped first).
int ClampIndex(int index, int count);
// Truncated to a multiple of 50, then 50 ... limit.
int ClampValue(int value, int limit = kHighLimit);

}  // namespace dpi
