/*
 * Text-only variant of KeyFuncType: 30-pixel rows, icons never loaded, text indented ten pixels.
 */
#include "tessel/controls/KeyFuncValue.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(KeyFuncValue);

KeyFuncValue::KeyFuncValue(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : KeyFuncType(parent, id, rect, visible, enabled, 30, false) {}

void KeyFuncValue::DrawRow(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted) {
  DrawRowText(g, item, rect, highlighted, 10);
}

}  // namespace Tessel
