/*
 * Registers MTabLayout with the control factory; its constructor forwards everything to MPanel.
 */
#include "tessel/controls/MTabLayout.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MTabLayout);

MTabLayout::MTabLayout(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {}

}  // namespace Tessel
