// The controls and texts of the performance page (DPI stages, report rate and the pointer options
// beside them).
#pragma once

namespace perf_id {

// Control ids, looked up through PageHost::Control; several layout rows may share one id.
inline constexpr unsigned kBackground = 97;
inline constexpr unsigned kTitle = 98;
inline constexpr unsigned kDpiArea = 99;
inline constexpr unsigned kDpiTitle = 100;
inline constexpr unsigned kDpiHelp = 101;
inline constexpr unsigned kDpiRestore = 102;
inline constexpr unsigned kDpiStages = 103;
inline constexpr unsigned kDpiSlider = 104;
inline constexpr unsigned kDpiApply = 105;
inline constexpr unsigned kStageCountLabel = 106;
// The stage-count combo, whose items carry the counts 1 to dpi::kMaxStages as data.
inline constexpr unsigned kStageCount = 107;
inline constexpr unsigned kRateArea = 108;
inline constexpr unsigned kRateTitle = 109;
inline constexpr unsigned kRateHelp = 110;
inline constexpr unsigned kRateRestore = 111;
// Holds the four kRateItems rows, selected by their stored rate key.
inline constexpr unsigned kReportRate = 112;
inline constexpr unsigned kLiftOffArea = 210;
inline constexpr unsigned kLiftOffTitle = 211;
inline constexpr unsigned kLiftOffHelp = 212;
// This and the high button are stored as one flag: 0 when the low button is checked, 1 otherwise.
inline constexpr unsigned kLiftOffLow = 213;   // "1.0mm"
inline constexpr unsigned kLiftOffHigh = 214;  // "2.0mm"
inline constexpr unsigned kSensorArea = 215;
inline constexpr unsigned kSensorTitle = 216;
inline constexpr unsigned kSensorHelp = 217;
// The page reads and sets them through Controls in build order, check i standing for bit i of the
// stored sensor flag.
inline constexpr unsigned kSensorCheck = 218;  // the three sensor checks share it
inline constexpr unsigned kScrollArea = 221;
inline constexpr unsigned kScrollTitle = 222;
// Paired like the lift-off buttons: 0 when the standard button is checked, 1 otherwise.
inline constexpr unsigned kScrollStandard = 223;
inline constexpr unsigned kScrollReversed = 224;
inline constexpr unsigned kHighSpeedArea = 225;
inline constexpr unsigned kHighSpeedTitle = 226;
inline constexpr unsigned kHighSpeedSwitch = 227;
inline constexpr unsigned kHighSpeedText = 228;
inline constexpr unsigned kDebounceArea = 229;
inline constexpr unsigned kDebounceTitle = 230;
inline constexpr unsigned kDebounce = 231;
inline constexpr unsigned kMouseSettingsArea = 233;
inline constexpr unsigned kMouseSettings = 234;  // its label and its button

}  // namespace perf_id

namespace perf_text {

// Language text numbers, passed to plat::LanText or as the title and text of AskMessageBox.
inline constexpr int kApply = 41;
inline constexpr int kTitle = 250;
inline constexpr int kDpiTitle = 251;
inline constexpr int kDpiHelp = 252;
inline constexpr int kDpiRestore = 253;  // tooltip and the question's title
inline constexpr int kRateTitle = 255;
inline constexpr int kRateHelp = 256;
inline constexpr int kRateRestore = 257;
inline constexpr int kDpiRestoreAsk = 258;
// The question asked before the report rate is restored; only its OK answer restores.
inline constexpr int kRateRestoreAsk = 259;
inline constexpr int kStageCount = 260;
inline constexpr int kLiftOffTitle = 501;
inline constexpr int kLiftOffHelp = 502;
inline constexpr int kSensorTitle = 503;
// SensorHelp joins these eight texts into a single tooltip with blank lines between groups.
inline constexpr int kSensorHelpFirst = 505;  // 505 ... 512 make up the help
inline constexpr int kSensorFirst = 515;      // 515, 516, 517: the three checks
inline constexpr int kScrollTitle = 520;
inline constexpr int kScrollStandard = 521;
inline constexpr int kScrollReversed = 522;
inline constexpr int kDebounceTitle = 525;
inline constexpr int kHighSpeedTitle = 526;
inline constexpr int kHighSpeedText = 527;
inline constexpr int kMouseSettingsLabel = 530;
inline constexpr int kMouseSettingsButton = 531;

}  // namespace perf_text
