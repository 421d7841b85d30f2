// The download button of the update dialogs: a push button (MButton: states, 1 on press, 2 on a
// click) with an icon left of its title that also shows the download progress: while the
// progress is between 1 and 99 % the part of the button up to it is tinted with the accent
// colour and the title is followed by the percentage.
#pragma once

#include "tessel/controls/MButton.h"

namespace Tessel {

class DownloadButton : public MButton {
 public:
  DownloadButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);

  // Clamped to 0 ... 100.
  void SetDownloadProcess(int percent);
  int GetDownloadProcess() const { return m_percent; }
  // The nine-grid corner of the skin frame.
  void SetFrameSize(int size) { SetCorner(size); }

 protected:
  void DrawState(HDC& dc, int state, int slotX) override;

 private:
  int m_percent = 0;
};

}  // namespace Tessel
