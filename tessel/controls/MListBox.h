// A list of rows with icons from an image list (SetImageList), row height 30, renamed in place as
// DListBox.  It reports the press rather than the click: a left press on a row selects it and
// sends 1 with the row in wParam; a right button released over a row sends 5 (wParam = row);
// a finished rename sends 29 (lParam = row).
#pragma once

#include "tessel/controls/DListBox.h"

namespace Tessel {

class MListBox : public DListBox {
 public:
  MListBox(MObject* parent, unsigned id, CRect rect, int visible);

 protected:
  void OnRowPressed(int row) override;
  void OnRowClicked(int row) override;
};

}  // namespace Tessel
