// A button's default function as the model layout file describes it.  The fields are those of
// the settings store's key assignment record, in its order, so a default can be stored as an
// assignment unchanged.
#pragma once

#include <string>

struct DefaultKeyAssignment {
  int key_id = 0;
  int profile = 0;
  int fn_layer = 0;
  int key_code = 0;          // the button slot 0..8 (layout `key_value`)
  int layout_value = 0;      // the same slot
  std::wstring layout_desc;  // layout `name`
  int macro_type = 0;        // layout `func_type`: the function kind
  int macro_value = 0;       // layout `func_value`
  int macro_value2 = 0;
  int macro_value3 = 0;
  std::wstring macro_desc;  // layout `func_desc` as written: the language text id of the label

  bool operator==(const DefaultKeyAssignment&) const = default;
};
