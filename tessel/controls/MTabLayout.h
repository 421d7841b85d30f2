// A tab page: a container whose child controls are created in it by class name and are shown and
// hidden with it (MTabCtrl shows the page of the selected tab).  It passes its children's
// notifications on to its parent unchanged.
#pragma once

#include "tessel/core/MPanel.h"

namespace Tessel {

class MTabLayout : public MPanel {
 public:
  MTabLayout(MObject* parent, unsigned id, CRect rect, int visible = 1);
};

}  // namespace Tessel
