// The records the settings store reads and writes, one per table row.  Integers are 32-bit
// signed, texts wide; field order follows the program's use, not the table's column order.
#pragma once

#include <string>

// A row of t_profile_data.  status is 1 for the active profile.
struct ProfileInfo {
  int profile = 0;
  std::wstring name;
  std::wstring app;
  int type = 0;
  int status = 0;
};

// A mouse button refers to its program, web page or text by the row's id in one byte of its
// record, so those rows get ids up to this one for as long as one is free (see SettingsStore).
inline constexpr int kMaxButtonReferenceId = 255;

// A row of t_text_data: a text the mouse can have typed.
struct TextInfo {
  int text_id = 0;
  std::wstring name;
  std::wstring content;
  int type = 0;
  int status = 0;
};

// A row of t_key_macro_data: the function assigned to one button of a profile.
struct KeyMacroData {
  int key_id = 0;
  int profile = 0;
  int fn_layer = 0;
  int key_code = 0;
  int layout_value = 0;
  std::wstring layout_desc;
  int macro_type = 0;
  int macro_value = 0;
  int macro_value2 = 0;
  int macro_value3 = 0;
  std::wstring macro_desc;
};

// A row of t_light_data: one lighting mode of a profile.  status is 1 for the active mode.
struct LightData {
  int light_id = 0;
  int profile = 0;
  std::wstring name;
  int mode = 0;
  int brightness = 0;
  int speed = 0;
  int direction = 0;
  int colorful = 0;
  int colorindex = 0;
  int color_value = 0;
  int config_func = 0;
  int reserved = 0;  // language text id of the mode's name
  int status = 0;
};

// A row of t_macro_data: one macro of the model's macro library.
struct MacroData {
  int macro_id = 0;
  std::wstring name;
  int play_type = 0;
  int play_times = 0;
  int delay_type = 0;
  int delay_time = 0;
};

// A row of t_macrorecord: one event of a macro.
struct MacroItem {
  int record_id = 0;
  int macro_id = 0;
  int type = 0;
  int record_index = 0;
  int value = 0;
  int delay_time = 0;
  std::wstring desc;
};
