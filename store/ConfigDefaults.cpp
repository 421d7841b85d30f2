/*
 * Holds the constant tables behind the header's lookups: 36 configuration keys, each with the text
 * a new profile gets and the text a reset writes, and seven default lighting rows.
 */
#include "store/ConfigDefaults.h"

#include <array>

namespace {

// A null reset, as for version, keeps the stored value; dpi_group5_rgb is the only key whose seed
// and reset texts differ.
constexpr std::array<ConfigDefault, 36> kConfigDefaults{{
    {L"version", L"1.0.1", nullptr},
    {L"lightmode", L"3", L"3"},
    {L"sleep_light", L"1", L"1"},
    {L"deep_sleep", L"60", L"60"},
    {L"light_sleep", L"60", L"60"},
    {L"report_rate", L"2", L"2"},
    {L"report_count", L"4", L"4"},
    {L"report_flag", L"15", L"15"},
    {L"button_respondtime", L"1", L"1"},
    {L"sensor_flag", L"53", L"53"},
    {L"liftoff_height", L"1", L"1"},
    {L"scroll_flag", L"1", L"1"},
    {L"e-sports_flag", L"0", L"0"},
    {L"highspeed_mode", L"0", L"0"},
    {L"leftbtn_lock", L"1", L"1"},
    {L"dpi_flag", L"5", L"5"},
    {L"dpi_index", L"1", L"1"},
    {L"dpi_count", L"6", L"6"},
    {L"dpi_group0_value", L"400", L"400"},
    {L"dpi_group1_value", L"800", L"800"},
    {L"dpi_group2_value", L"1200", L"1200"},
    {L"dpi_group3_value", L"1600", L"1600"},
    {L"dpi_group4_value", L"2400", L"2400"},
    {L"dpi_group5_value", L"3200", L"3200"},
    {L"dpi_group0_rgb", L"255", L"255"},            // 0x0000FF
    {L"dpi_group1_rgb", L"65280", L"65280"},        // 0x00FF00
    {L"dpi_group2_rgb", L"16711680", L"16711680"},  // 0xFF0000
    {L"dpi_group3_rgb", L"16776960", L"16776960"},  // 0xFFFF00
    {L"dpi_group4_rgb", L"65535", L"65535"},        // 0x00FFFF
    {L"dpi_group5_rgb", L"8388992", L"8388736"},    // new profiles 0x800180, a reset 0x800080
    {L"notify_dpi", L"1", L"1"},
    {L"notify_light", L"1", L"1"},
    {L"notify_devsleep", L"1", L"1"},
    {L"notify_reporterate", L"1", L"1"},
    {L"notify_lowbattery", L"1", L"1"},
    {L"notify_fardistance", L"1", L"1"},
}};

// Each row is mode, built-in name, config_func and reserved, with modes 0 ... 6 in order.
constexpr std::array<LightDefault, 7> kDefaultLights{{
    {0, L"关闭", 0, 280},
    {1, L"单色常亮", 17, 281},
    {2, L"单色呼吸", 19, 282},
    {3, L"光谱循环", 3, 283},
    {4, L"流光", 3, 284},
    {5, L"单色跑马", 19, 285},
    {6, L"霓虹", 3, 286},
}};

}  // namespace

std::span<const ConfigDefault> ConfigDefaults() {
  return kConfigDefaults;
}

// Linear, case-sensitive match on the whole key; anything else gives null, including a key
// DpiValueKey builds for a stage above 5.
const ConfigDefault* FindConfigDefault(const std::wstring& key) {
  for (const ConfigDefault& entry : kConfigDefaults) {
    if (key == entry.key) return &entry;
  }
  return nullptr;
}

// Stage 2 gives dpi_group2_value; the stage is not checked.
std::wstring DpiValueKey(int stage) {
  return L"dpi_group" + std::to_wstring(stage) + L"_value";
}
std::wstring DpiColorKey(int stage) {
  return L"dpi_group" + std::to_wstring(stage) + L"_rgb";
}

std::span<const LightDefault> DefaultLights() {
  return kDefaultLights;
}
