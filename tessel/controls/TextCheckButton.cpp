/*
 * Draws the check button's title in a colour chosen from its state: the checked or normal colour,
 * lightened on hover, grey when disabled.
 */
#include "tessel/controls/TextCheckButton.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(TextCheckButton);

namespace {

// Halfway towards white.
gfx::Color Lighter(gfx::Color c) {
  // Each channel moves halfway to 255, so 64 becomes 64 + 191 / 2 = 159; alpha is kept.
  const auto mix = [](int v) { return static_cast<std::uint8_t>(v + (255 - v) / 2); };
  return gfx::Color(gfx::Color::MakeARGB(c.GetA(), mix(c.GetR()), mix(c.GetG()), mix(c.GetB())));
}

}  // namespace

TextCheckButton::TextCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible)
    : CCheckButton(parent, id, rect, title, visible, 1) {}

void TextCheckButton::SetCheckedTextColor(gfx::Color color) {
  m_checkedColor = color;
  SetUpdate(0, 0);
  if (m_visible) UpdateControl(0);
}

void TextCheckButton::DrawState(HDC& dc, int state, int slotX) {
  // States from kChecked up are the checked copies of the base states, so the remainder finds
  // hover or disabled for both.
  const int base = state % kChecked;
  gfx::Color color = state >= kChecked ? m_checkedColor : m_textColor;
  if (base == kHover) color = Lighter(color);
  if (base == kDisabled) color = gfx::Color(0xFF808080u);
  DrawTitle(dc, CRect(slotX, 0, slotX + m_rect.Width(), m_rect.Height()), color);
}

}  // namespace Tessel
