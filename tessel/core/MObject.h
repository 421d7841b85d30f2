// The root interface of the toolkit: everything that can own controls (controls and windows)
// receives its children's notifications and redraw requests through it.
#pragma once

#include "tessel/core/CRect.h"

namespace Tessel {

class MControl;

class MObject {
 public:
  virtual ~MObject() = default;

  // 1 when GetClassNameW() equals name exactly (case-sensitive), else 0.
  virtual int IsClass(const wchar_t* name);
  // Null, "MControl" for controls, or a control's own name (radio groups find their members by
  // it; "MDialog" ends IsParentVisible).
  virtual const wchar_t* GetClassNameW();
  virtual const wchar_t* GetObjectClass();
  virtual const wchar_t* BaseObjectClassName();
  // A child's notification: its id, the code (Notifications.h) and the code's arguments.
  virtual long OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam);
  // A child asks for the rectangle to be redrawn; markOverlaps = 1: the child's cache and the
  // caches of the controls above it that overlap it are stale.
  virtual long OnControlUpdate(CRect rect, int markOverlaps, MControl* control);
};

}  // namespace Tessel
