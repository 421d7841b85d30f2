// The combo box with a check state (class name "MComboBox2"): a checked field is drawn in its
// pressed frame.  Otherwise as MComboBox.
#pragma once

#include "tessel/controls/MComboBox.h"

namespace Tessel {

class MComboBox2 : public MComboBox {
 public:
  MComboBox2(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  const wchar_t* GetClassNameW() override;
  // Sets the check and redraws; no notification.
  void SetCheck(int check);
  int GetCheck() const { return m_check; }

  void DrawControl(HDC& hdc, CRect clip) override;

 private:
  int m_check = 0;
};

}  // namespace Tessel
