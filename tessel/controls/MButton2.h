// A push button that reports only clicks (NOTIFY_CLICKED), with its own class name "MButton2".
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class MButton2 : public MButton {
 public:
  MButton2(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  const wchar_t* GetClassNameW() override;
};

}  // namespace Tessel
