#include "tessel/controls/KeyFuncValue.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Manager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(KeyFuncValue);

KeyFuncValue::KeyFuncValue(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : KeyFuncType(parent, id, rect, visible, enabled, 30, false) {}

void KeyFuncValue::DrawRow(gfx::Graphics& g, const Item& item, const CRect& rect, bool highlighted) {
  gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
  format.SetAlignment(gfx::StringAlignmentNear);
  format.SetLineAlignment(gfx::StringAlignmentCenter);
  const gfx::Font font = GetFont();
  gfx::SolidBrush brush(highlighted ? Manager::GetSelectColor() : gfx::Color(0xFFFFFFFFu));
  g.DrawString(item.text.c_str(), -1, &font,
               gfx::RectF(static_cast<gfx::REAL>(rect.left + 10), static_cast<gfx::REAL>(rect.top),
                          static_cast<gfx::REAL>(rect.Width() - 10), static_cast<gfx::REAL>(rect.Height())),
               &format, &brush);
}

}  // namespace Tessel
