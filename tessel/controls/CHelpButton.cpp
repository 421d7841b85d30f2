/*
 * Registers the help button and switches off both of MButton's press and click notifications.
 */
#include "tessel/controls/CHelpButton.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CHelpButton);

CHelpButton::CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : CImageButton(parent, id, rect, title, visible, enabled) {
  m_notifyPress = 0;
  m_notifyClick = 0;
}

}  // namespace Tessel
