// The balloon message window of a dialog: a text in a rounded skin frame near a point of the
// screen, shown as a per-pixel-alpha layered window.  Unless its type is AIRBLADDER_TYPE_STAY it
// hides itself 5 seconds after it was last given a new message.
#pragma once

#include <memory>

#include "platform/gfx/Gdiplus.h"
#include "tessel/core/MWindow.h"

namespace Tessel {

// Type 4 stays until it is hidden; the others hide themselves after 5000 ms.
enum AIRBLADDER_TYPE : int {
  AIRBLADDER_TYPE_NORMAL = 1,
  AIRBLADDER_TYPE_STAY = 4,
  AIRBLADDER_TYPE_HOVER = 5,
};
// Where the balloon lies relative to its point.
enum AIRBLADDER_MODE : int {
  AIRBLADDER_MODE_RIGHT = 1,
  AIRBLADDER_MODE_LEFT = 2,
  AIRBLADDER_MODE_BELOW = 3,
  AIRBLADDER_MODE_ABOVE = 4,
  AIRBLADDER_MODE_RIGHT_RAISED = 5,
};

class MAirBladder : public MWindow {
 public:
  static constexpr unsigned kHideTimer = 10;
  static constexpr unsigned kHideAfterMs = 5000;

  MAirBladder();
  ~MAirBladder() override;

  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
  int OnInitDialog() override;

  // Creates the window ("AirBladder Window", owned by owner, no activation).
  HWND CreateBalloon(HWND owner);
  // 1 when the message is shown or was already the one shown; 0 for a null text or without a
  // window.  The same text, point, type and mode as the last call change nothing.
  int SetAirBladderMsg(const wchar_t* text, plat::POINT at, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
  // Images from the skin folder (or absolute paths), or resources of the host module.
  int LoadBKImage(const CString& file);
  int LoadBKImage(unsigned resId, const CString& resType);
  int LoadArrowLImage(const CString& file);
  int LoadArrowLImage(unsigned resId, const CString& resType);
  int LoadArrowRImage(const CString& file);
  int LoadArrowRImage(unsigned resId, const CString& resType);
  int LoadArrowTImage(const CString& file);
  int LoadArrowTImage(unsigned resId, const CString& resType);
  void SetBackMode(int mode, int corner);

  const CString& GetText() const { return m_text; }
  plat::POINT GetPoint() const { return m_at; }
  AIRBLADDER_TYPE GetType() const { return m_type; }
  AIRBLADDER_MODE GetMode() const { return m_mode; }
  int GetLineCount() const { return m_lines; }
  // How often the balloon was laid out and painted (a repeated message does neither).
  int GetPaintCount() const { return m_paints; }

 private:
  void Fit();
  void Paint();

  CString m_text;
  plat::POINT m_at{};
  AIRBLADDER_TYPE m_type = AIRBLADDER_TYPE_NORMAL;
  AIRBLADDER_MODE m_mode = AIRBLADDER_MODE_BELOW;
  bool m_hasMessage = false;
  CString m_family;
  gfx::StringFormat m_format;
  std::unique_ptr<gfx::Image> m_bkImage;
  std::unique_ptr<gfx::Image> m_arrowLeft, m_arrowRight, m_arrowTop;
  int m_backMode = 1;
  int m_corner = 6;
  int m_lines = 1;
  int m_fontSize = 18;
  int m_paints = 0;
  int m_lineHeight = 0;
};

}  // namespace Tessel
