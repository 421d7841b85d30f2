// The tooltip of a window: a small topmost popup that never takes the activation, drawn with
// the drawing layer (dark text on COLORREF 0xF5F5F5 with a grey frame, at most 256 pixels wide,
// wrapped at words).  While it is active, mouse messages relayed to it (RelayEvent) place it:
// once the pointer rests for the initial delay it shows below and right of the pointer; a press
// or the pointer leaving the owner hides it until the next rest.  It is drawn at its owner's
// scale: text, padding, width and its place beside the pointer.
#pragma once

#include "platform/Types.h"
#include "platform/gfx/Gdi.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "tessel/core/CPoint.h"

namespace Tessel {

using plat::CString;
using plat::HWND;

class MTooltipWnd {
 public:
  static constexpr int kMaxTipWidth = 256;
  static constexpr plat::COLORREF kBackColor = 0xF5F5F5;
  static constexpr unsigned kInitialDelayMs = 500;

  MTooltipWnd() = default;
  ~MTooltipWnd();
  MTooltipWnd(const MTooltipWnd&) = delete;
  MTooltipWnd& operator=(const MTooltipWnd&) = delete;

  // Creates the window (owned by owner, at the owner's scale); false when it cannot be created.
  bool Create(HWND owner);
  float GetScale() const { return m_scale; }
  void Destroy();
  HWND GetHwnd() const { return m_hwnd; }

  // A non-empty text activates the tip, an empty one deactivates and hides it.
  void SetText(const CString& text);
  const CString& GetText() const { return m_text; }
  bool IsActive() const { return !m_text.empty(); }
  bool IsShowing() const;
  void Hide();
  // A mouse message of the owner (client coordinates in lParam, as the owner received it).
  void RelayEvent(const plat::MSG& msg);

  static plat::LRESULT WindowProc(HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

 private:
  void ShowAt(plat::POINT screen);
  void Paint();
  // A length given at 100 % at the tip's scale.
  int Scaled(int length) const;
  // The text's font at the tip's scale (made once, kept until the tip goes).
  gfx::HFONT Font();
  // The size of the tip for its text, padding included.
  plat::SIZE Measure();

  HWND m_hwnd = nullptr;
  HWND m_owner = nullptr;
  CString m_text;
  plat::POINT m_lastScreen{};
  bool m_waiting = false;
  float m_scale = 1.0f;
  gfx::HFONT m_font = nullptr;
};

}  // namespace Tessel
