// The slider of the lighting values (brightness, speed, hue): an MSlider under its own name.
#pragma once

#include "tessel/controls/MSlider.h"

namespace Tessel {

class LightSlider : public MSlider {
 public:
  LightSlider(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
};

}  // namespace Tessel
