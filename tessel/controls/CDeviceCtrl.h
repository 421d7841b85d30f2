// A single device tile: a rounded tile in its back colour holding the device's picture (frame of
// the skin strip for the visual state, or its only frame) and, in show mode 1, its title below.
// It reacts to the mouse as a button (states normal, hover, pressed, disabled; 1 on press, 2 on
// a release inside after a press).  A device that is not online (status 0) is drawn dimmed.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class CDeviceCtrl : public MControlFont {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

  CDeviceCtrl(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible, int enabled);

  using MControlFont::SetImage;
  int SetImage(const wchar_t* file, int frameCount) override;
  void SetBackColor(gfx::Color color);
  gfx::Color GetBackColor() const { return m_backColor; }
  void SetDeviceStatus(int status);
  int GetDeviceStatus() const { return m_status; }
  // 0 the picture only, 1 the picture with the title below.
  void SetShowMode(int mode);
  int GetShowMode() const { return m_showMode; }
  int GetState() const { return m_state; }

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

 private:
  void SetState(int state);
  void Render(gfx::Graphics& g, int state);

  gfx::Color m_backColor{0xFF1B2026u};
  int m_status = 0;
  int m_showMode = 0;
  int m_state = kNormal;
};

}  // namespace Tessel
