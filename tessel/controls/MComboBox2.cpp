#include "tessel/controls/MComboBox2.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MComboBox2);

MComboBox2::MComboBox2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MComboBox(parent, id, rect, visible, enabled) {}

const wchar_t* MComboBox2::GetClassNameW() {
  return L"MComboBox2";
}

void MComboBox2::SetCheck(int check) {
  m_check = check ? 1 : 0;
  Redraw();
}

void MComboBox2::DrawControl(HDC& hdc, CRect clip) {
  MComboBox::DrawControl(hdc, clip);
  // The cache holds every state: a checked, enabled field shows the pressed one.
  if (m_check && m_enabled && GetState() != 2) BlitSlot(hdc, 2);
}

}  // namespace Tessel
