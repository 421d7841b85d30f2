// The list of the values of one key function category: rows of text, 30 pixels high.  The
// icon named for a row is kept by name but neither loaded nor drawn.  Same operations and
// notifications as KeyFuncType.
#pragma once

#include "tessel/controls/KeyFuncType.h"

namespace Tessel {

class KeyFuncValue : public KeyFuncType {
 public:
  KeyFuncValue(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  const wchar_t* GetClassNameW() override { return L"KeyFuncValue"; }

 protected:
  void DrawRow(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted) override;
};

}  // namespace Tessel
