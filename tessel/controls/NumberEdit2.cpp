/*
 * Registers NumberEdit2 with the control factory and builds it as a NumberEdit whose editor uses
 * the window class "CNumberEditWnd2".
 */
#include "tessel/controls/NumberEdit2.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(NumberEdit2);

NumberEdit2::NumberEdit2(MObject* parent, unsigned id, CRect rect, int visible)
    : NumberEdit(parent, id, rect, visible, L"CNumberEditWnd2") {}

}  // namespace Tessel
