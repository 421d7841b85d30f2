/*
 * Creates an MEditEx that is put into password mode as soon as it is constructed.
 */
#include "tessel/controls/CLogonEdit.h"

namespace Tessel {

CLogonEdit::CLogonEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MEditEx(parent, id, rect, title, visible, enabled) {
  SetPassword(1);
}

}  // namespace Tessel
