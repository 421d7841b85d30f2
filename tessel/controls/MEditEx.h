// A single-line text field of the container family; as MRichEdit, with its text left aligned
// and vertically centred.
#pragma once

#include "tessel/controls/MRichEdit.h"

namespace Tessel {

class MEditEx : public MRichEdit {
 public:
  MEditEx(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);
};

}  // namespace Tessel
