// The connection state label: its title centred over a background picture (frame 0 of the
// skin strip, stretched as a nine-grid with corner 6).
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CDeviceState : public MControlFont {
 public:
  static constexpr int kCorner = 6;

  CDeviceState(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);

  void DrawControl(HDC& hdc, CRect clip) override;
};

}  // namespace Tessel
