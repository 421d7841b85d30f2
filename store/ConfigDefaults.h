// The configuration keys every profile carries, with the value a new profile gets and the value
// a profile reset restores, and the lighting rows a profile gets when it has none.
#pragma once

#include <span>
#include <string>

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
