// The configuration keys every profile carries, with the value a new profile gets and the value
// a profile reset restores, and the lighting rows a profile gets when it has none.
#pragma once

#include <span>
#include <string>

// The configuration keys, by name.  Each is stored per profile as decimal text.
namespace config_key {
inline constexpr const wchar_t* kVersion = L"version";
inline constexpr const wchar_t* kLightMode = L"lightmode";
inline constexpr const wchar_t* kSleepLight = L"sleep_light";
inline constexpr const wchar_t* kDeepSleep = L"deep_sleep";    // seconds until the mouse sleeps deeply
inline constexpr const wchar_t* kLightSleep = L"light_sleep";  // seconds until it sleeps lightly
inline constexpr const wchar_t* kReportRate = L"report_rate";  // 0 125 Hz, 1 250 Hz, 2 500 Hz, 3 1000 Hz
inline constexpr const wchar_t* kReportCount = L"report_count";
inline constexpr const wchar_t* kReportFlag = L"report_flag";
inline constexpr const wchar_t* kDebounce = L"button_respondtime";  // 1 ... 50 ms
inline constexpr const wchar_t* kSensorFlag = L"sensor_flag";       // bits 0, 1, 2: the sensor checks
inline constexpr const wchar_t* kLiftOff = L"liftoff_height";       // 0 1.0 mm, 1 2.0 mm
inline constexpr const wchar_t* kScrollFlag = L"scroll_flag";       // 0 standard, 1 reversed
inline constexpr const wchar_t* kESportsFlag = L"e-sports_flag";
inline constexpr const wchar_t* kHighSpeed = L"highspeed_mode";  // 1 on
inline constexpr const wchar_t* kLeftButtonLock = L"leftbtn_lock";
inline constexpr const wchar_t* kDpiFlag = L"dpi_flag";
inline constexpr const wchar_t* kDpiIndex = L"dpi_index";  // the selected stage, 0-based
inline constexpr const wchar_t* kDpiCount = L"dpi_count";  // 1 ... 6 stages
}  // namespace config_key

struct ConfigDefault {
  const wchar_t* key;
  const wchar_t* seed;
  const wchar_t* reset;  // null: a reset leaves the key alone
};

// All keys in seeding order (36 of them).
std::span<const ConfigDefault> ConfigDefaults();

// The seed entry of a key; null for a key the program does not know.
const ConfigDefault* FindConfigDefault(const std::wstring& key);

// "dpi_group<stage>_value" and "dpi_group<stage>_rgb" for the DPI stages 0 ... 5.
std::wstring DpiValueKey(int stage);
std::wstring DpiColorKey(int stage);

struct LightDefault {
  int mode;
  const wchar_t* name;  // built-in name, stored as is; the pages show text `reserved`
  int config_func;
  int reserved;
};

// The seven lighting modes in mode order.  Every default row also has brightness 255, speed
// 128, direction 0, colorful 1, colorindex 0, color_value 255 and status 0.
std::span<const LightDefault> DefaultLights();
constexpr int kDefaultLightBrightness = 255;
constexpr int kDefaultLightSpeed = 128;
constexpr int kDefaultLightColor = 255;
// The mode made active when the default rows are added.
constexpr int kDefaultActiveLightMode = 3;
