// Macro files: one macro of the model's macro library (its play settings and its events) as an
// XML file.  Exported from the macro page's selected macro; imported as a new macro of the
// library.  The page's export and import buttons end here, with the path the file dialog
// returned.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <macro>
//   <macroinfo macro_name="宏 1" macro_type="0" play_times="1" delay_type="1" delay_time="10"/>
//   <macroitems>
//   <item desc="↓  A" index="0" type="2" value="65" timestamp="10"/>
//   </macroitems>
//   </macro>
//
// macro_type is the macro's play type, index an event's position, timestamp its delay in
// milliseconds.  One element per line, "\r\n" line ends, no indentation, empty-element tags for
// elements without children; UTF-8 without a byte-order mark.
#pragma once

#include <string>

#include "exchange/ImportedSettingsSink.h"

class SettingsStore;

class MacroFile {
 public:
  // Appended to the name of every imported macro unless the caller gives its own (the macro page
  // gives the word in the user's language).
  static constexpr const wchar_t* kImportedSuffix = L" 导入";

  struct ImportResult {
    bool read = false;  // the file was a macro file (the page refreshes its lists then)
    int macro_id = 0;   // the new macro; 0 when nothing was added
    std::wstring name;  // its stored name
  };

  explicit MacroFile(SettingsStore& store);

  // Writes the macro and its events (in event order) to path.  False when the store has no such
  // macro (no file is written then) or the file cannot be written.
  bool Export(int macro_id, const std::wstring& path) const;

  // Adds the file's macro to the library under its name followed by the suffix, with all
  // of its events (the editor's event limit does not apply), ordered by their index attribute;
  // events with equal indexes keep their file order.  Then asks for the macro write.  A file that
  // cannot be read, is not well formed or has no "macro" root adds nothing (read false).  A
  // missing "macroinfo" or attribute reads as empty name and 0, a missing "macroitems" as no
  // events; values that are not numbers read as 0.  Nothing else in the store changes.
  ImportResult Import(const std::wstring& path, ImportedSettingsSink& tasks,
                      const std::wstring& suffix = kImportedSuffix) const;

 private:
  SettingsStore& m_store;
};
