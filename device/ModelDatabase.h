// The per-model settings database, switched by the catalog whenever a model is selected: the
// settings store implements this.
#pragma once

#include <string>

class ModelDatabase {
 public:
  virtual ~ModelDatabase() = default;
  // Closes the open database, if any, and opens the one named after the model's device_attr
  // (empty when the selected model is not in the catalog).
  virtual void SwitchModelDatabase(const std::wstring& deviceAttr) = 0;
};
