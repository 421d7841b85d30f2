// The horizontal scroll bar of a container (child id 2).
#pragma once

#include "tessel/core/MScroll.h"

namespace Tessel {

class CScrollHorizontal : public MScroll {
 public:
  CScrollHorizontal(MObject* parent, unsigned id, CRect rect) : MScroll(parent, id, rect, false) {}
};

}  // namespace Tessel
