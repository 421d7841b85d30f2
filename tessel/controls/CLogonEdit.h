// A password field: as MEditEx, its text shown as dots in the field and in the editor, which
// neither cuts nor copies it.
#pragma once

#include "tessel/controls/MEditEx.h"

namespace Tessel {

class CLogonEdit : public MEditEx {
 public:
  CLogonEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);
};

}  // namespace Tessel
