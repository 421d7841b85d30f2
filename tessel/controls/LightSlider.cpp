/*
 * Registers LightSlider with the control factory; it is an MSlider built from the same arguments.
 */
#include "tessel/controls/LightSlider.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(LightSlider);

LightSlider::LightSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MSlider(parent, id, rect, visible, enabled) {}

}  // namespace Tessel
