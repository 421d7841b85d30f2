// The drop-target side of the paint manager.  Dragging pictures between programs (OLE drag and
// drop) has no counterpart on this platform, so the operations keep their names and do nothing:
// nothing is ever dropped on a window.
#pragma once

#include "platform/Types.h"

namespace Tessel {

struct FORMATETC;
struct STGMEDIUM;

class CIDropTarget {
 public:
  virtual ~CIDropTarget() = default;
  virtual bool OnDrop(FORMATETC* format, STGMEDIUM& medium, plat::DWORD* effect) = 0;
};

}  // namespace Tessel
