// One record of the device catalog (config.xml).  A model and each of its USB identities
// (connection modes) share this shape: a ModelEntry carries the fields of its `mouse` element, a
// ConnectionModeEntry those and the fields of one `mode` element.
#pragma once

#include <string>

struct ModelEntry {
  std::wstring name;         // shown in the device list
  int dev_type = 0;          // model identifier, 101..108 for the shipped models
  std::wstring device_attr;  // base name of the model layout file and of the settings database
  std::wstring image;        // device-list picture: full path below the skin folder's device/
  int dev_mode = 0;          // 0 by cable, 1 through the 2.4 GHz receiver
  int vid = 0;               // USB vendor id
  int pid = 0;               // USB product id
  std::wstring desc;         // description of the mode (kept, not shown)
  std::wstring text2;        // always empty
  // Substring of the upper-cased device-interface path ("VID_7A3C&PID_1101&MI_01") that names
  // this mode's command interface when a device is removed.
  std::wstring hid_interface;
  std::wstring fw_version;  // firmware shipped for this identity, "1.0.12"
  int spare_a = 0;          // not set by the catalog
  int spare_b = -1;         // not set by the catalog
};

using ConnectionModeEntry = ModelEntry;
