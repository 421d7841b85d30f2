/*
 * Registers MEditEx with the control factory and builds it as an MRichEdit whose horizontal
 * alignment 0 selects ES_LEFT.
 */
#include "tessel/controls/MEditEx.h"

#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MEditEx);

MEditEx::MEditEx(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled)
    : MRichEdit(parent, id, rect, title, visible, enabled) {
  m_hAlign = 0;
  m_vAlign = 4;
}

}  // namespace Tessel
