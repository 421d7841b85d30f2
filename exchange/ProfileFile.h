// Profile files: one profile of a mouse model (its button assignments, lighting rows, DPI stages
// and performance settings) as an XML file, exported from the settings store and imported into
// the current profile of the same or another model.  The profile popup's export and import
// buttons end here, with the path the file dialog returned.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <profile>
//   <profileinfo name="配置 1">
//   <keyitems>
//   <item key_code="2" macro_type="2" macro_value="4" macro_value2="0" macro_value3="0" macro_desc="A"/>
//   </keyitems>
//   <Lightitems lightmode="3">                   only for models with lighting
//   <item light_mode="0" brightness="255" speed="128" direction="0" colorful="1" colorindex="0" color_value="255"/>
//   </Lightitems>
//   <Mouse_DPI dpi_flag="5" dpi_index="1" dpi_count="6">
//   <DPI1 value="400" color="255"/>              DPI1 ... DPI5: stages 0 ... 4 (stage 5 is not carried)
//   </Mouse_DPI>
//   <Mouse>
//   <button_respondtime value="1"/>              also report_rate, sensor_flag, liftoff_height,
//   <e-sports_flag value="0"/>                   scroll_flag, leftbtn_lock; e-sports_flag carries
//   </Mouse>                                     the high-speed mode (highspeed_mode)
//   </profileinfo>
//   </profile>
//
// One element per line, "\r\n" line ends, no indentation, empty-element tags for elements
// without children; UTF-8 without a byte-order mark.  Numbers are decimal.
#pragma once

#include <string>
#include <vector>

#include "exchange/ImportedSettingsSink.h"
#include "exchange/XmlDocument.h"

class SettingsStore;
class XmlDocument;

class ProfileFile {
 public:
  // The selected model, as the device catalog describes it.
  struct Model {
    int dev_type = 0;            // the catalog's model id
    bool has_lighting = true;    // its layout has lighting: the file carries the lighting rows
    std::vector<int> key_codes;  // its buttons (the key_code of every default key assignment)
  };

  // Model ids above this one are written to the mouse by a task of their own.
  static constexpr int kLargeTypeLimit = 200;

  ProfileFile(SettingsStore& store, Model model);

  // Writes the profile to path.  name is the profile's name as the main window shows it; it is
  // stored in the file for the reader, the import does not use it.  Nothing is sent to the
  // mouse.  False when the store has no such profile (no file is written then) or the file
  // cannot be written.
  bool Export(int profile, const std::wstring& name, const std::wstring& path) const;

  // Reads the file at path into the profile and queues the task that writes it to the mouse.
  // The profile keeps its name.  A file that cannot be read, is not well formed, or has no
  // "profile" root with a "profileinfo" element changes nothing and returns false; so does a
  // profile the store does not have.  Otherwise the profile's button assignments are replaced
  // by the file's (all are removed even when the file lists none) and each further section the
  // file has (lighting, DPI, performance) is applied; missing sections and elements are
  // skipped.  Sections are found by name in any order.  Values that are not numbers read as 0.
  // Only what the profile already has is changed: buttons the model does not have, lighting
  // modes without a row, and configuration keys without a row are skipped.  True when the file
  // was applied.
  bool Import(int profile, const std::wstring& path, ImportedSettingsSink& tasks) const;

  // The task Import queues for this model.
  bool IsLargeModel() const;

 private:
  // The three sections of an imported file, applied inside one store unit.
  void ApplyKeys(int profile, XmlDocument& doc) const;
  void ApplyLights(int profile, XmlDocument& doc) const;
  void ApplyLinks(int profile, XmlDocument& doc) const;
  void ApplySettings(int profile, XmlDocument& doc) const;

  SettingsStore& m_store;
  int Clamped(const std::wstring& key, int value, int dpiCount) const;
  Model m_model;
};
