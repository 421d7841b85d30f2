/*
 * A title-less MButton whose press sends no notification, so only clicks are reported; it reports
 * its own class name.
 */
#include "tessel/controls/MButton2.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MButton2);

MButton2::MButton2(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, nullptr, visible, enabled) {
  m_notifyPress = 0;
}

const wchar_t* MButton2::GetClassNameW() {
  return L"MButton2";
}

}  // namespace Tessel
