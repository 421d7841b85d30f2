// A small free-standing tip window for a key: a title and two lines of text in a dark box of
// 190 × 100 pixels, placed centred above the point it is about (its bottom edge at the point).
// Timer 10 of the window hides it.
#pragma once

#include <memory>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Image.h"
#include "tessel/core/MWindow.h"

namespace Tessel {

class CKeyboardTips : public MWindow {
 public:
  static constexpr plat::UINT_PTR kHideTimer = 10;
  static constexpr int kWidth = 190;
  static constexpr int kHeight = 100;

  CKeyboardTips();
  ~CKeyboardTips() override;

  const wchar_t* GetWindowClassName() override { return L"CKeyboardTips"; }

  // The hidden tip window (a tool window above the others) owned by owner; its handle.
  HWND CreateTips(HWND owner);
  // Nothing when all four are unchanged; otherwise stores them and, with a title, moves the
  // window to (at.x - 95, at.y - 100) at 190 × 100 and repaints it.  Returns 1.
  int SetAirBladderMsg(const wchar_t* title, const wchar_t* line1, const wchar_t* line2, plat::POINT at);
  // A background picture (skin folder or absolute path) drawn inside the border; 1 on success.
  int LoadBKImage(const wchar_t* file);
  // 0 draws the dark fill, 1 the background picture (when one is loaded).
  void SetBackMode(int mode);
  // Hides the window and stops its hide timer.
  void CloseWindow();
  // Widens the window to its longest text (never below 190 pixels), centred over the point.
  void AutoFit();

  CString GetTitle() const { return m_title; }
  CString GetLine1() const { return m_line1; }
  CString GetLine2() const { return m_line2; }
  int GetPaintCount() const { return m_paints; }

  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;

 private:
  void Paint();
  gfx::HFONT TitleFont();
  gfx::HFONT TextFont();

  CString m_title;
  CString m_line1;
  CString m_line2;
  plat::POINT m_at{0, 0};
  bool m_placed = false;
  gfx::HFONT m_titleFont = nullptr;
  gfx::HFONT m_textFont = nullptr;
  std::unique_ptr<gfx::Image> m_bkImage;
  int m_backMode = 0;
  int m_paints = 0;
};

}  // namespace Tessel
