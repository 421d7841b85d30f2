/*
 * Makes a DListBox select a row on the left press itself: the row is selected and redrawn, and
 * NOTIFY_PRESSED is sent with the row in wParam.
 */
#include "tessel/controls/MListBox.h"

#include "tessel/core/ControlFactory.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MListBox);

MListBox::MListBox(MObject* parent, unsigned id, CRect rect, int visible) : DListBox(parent, id, rect, visible) {}

void MListBox::OnRowPressed(int row) {
  m_curSel = row;
  Redraw();
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(row), 0);
}

// Empty, so a finished click adds nothing to the press notification.
void MListBox::OnRowClicked(int) {}

}  // namespace Tessel
