/*
 * Registers MSpinButton with the control factory; the constructor forwards every argument to
 * CSpinButton.
 */
#include "tessel/controls/MSpinButton.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MSpinButton);

MSpinButton::MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : CSpinButton(parent, id, rect, visible, enabled) {}

}  // namespace Tessel
