// A push button drawn from a skin strip of four frames (normal, hover, pressed, disabled) with a
// centred title.  It sends NOTIFY_PRESSED when the left button goes down on it and
// NOTIFY_CLICKED when the button is released on it after such a press.
#pragma once

#include <cstdint>
#include <memory>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MButton : public MControlFont {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
  // The title colour of the disabled state.
  static constexpr std::uint32_t kDisabledTextColor = 0xFF808080u;

  MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible = 1, int enabled = 1);
  ~MButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(unsigned flags, CPoint pt) override;
  int OnControlLButtonDown(unsigned flags, CPoint pt) override;
  int OnControlLButtonUp(unsigned flags, CPoint pt) override;

  // An icon strip from the skin folder (an absolute path is taken as it is), cut into
  // frameCount frames; 1 on success, 0 (the previous icon kept) when it cannot be loaded.
  int SetIconImage(const wchar_t* file, int frameCount);
  gfx::Image* GetIconImage() const { return m_icon.get(); }
  int GetIconFrameWidth() const { return m_iconWidth; }
  int GetIconHeight() const { return m_iconHeight; }
  int GetIconFrameCount() const { return m_iconFrames; }
  // The nine-grid corner used to stretch the skin frame (8 by default).
  void SetCorner(int corner);
  int GetCorner() const { return m_corner; }
  // The title is centred in text (window coordinates) instead of the whole control; an empty
  // rectangle goes back to the whole control.  second is kept for subclasses (an icon place).
  void SetTextRect(CRect text, CRect second = CRect());
  CRect GetTextRect() const { return m_textRect; }
  int GetState() const { return m_state; }

 protected:
  // Moves to a visual state and redraws when it changed.
  void ChangeState(int state);
  // Draws state `state` into the cache slot whose left edge is at slotX of the memory surface.
  virtual void DrawState(HDC& dc, int state, int slotX);
  // The rectangle the title goes into, relative to the slot.
  CRect TitleRect(int slotX) const;

  int m_state = kNormal;
  // Whether a press sends NOTIFY_PRESSED (variants that only report clicks clear it).
  int m_notifyPress = 1;
  // Whether a click sends NOTIFY_CLICKED.
  int m_notifyClick = 1;
  std::unique_ptr<gfx::Image> m_icon;
  int m_iconWidth = 0;
  int m_iconHeight = 0;
  int m_iconFrames = 4;
  int m_corner = 8;
  CRect m_textRect;
  CRect m_secondRect;
};

}  // namespace Tessel
