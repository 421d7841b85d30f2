// The in-place number and text editor of the mouse controls: a child window of class
// "ValueEditWnd2", a superclass of the native "Edit" that colours itself (text colour and
// background brush answered to the reflected WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC) and reports
// text changes, Enter, Escape and the loss of the keyboard focus to the control that owns it.
// The window is created on the window of the owning control; hiding it never reports back.
#pragma once

#include "platform/Types.h"
#include "platform/gfx/Gdi.h"
#include "platform/window/Window.h"
#include "tessel/core/CRect.h"

namespace Tessel {

class ValueEditWnd2 {
 public:
  class Listener {
   public:
    // The text changed (typing, paste, SetText).
    virtual void OnValueEditChange(ValueEditWnd2* edit) = 0;
    // Enter (commit true), Escape (commit false) or the keyboard focus went elsewhere (true).
    virtual void OnValueEditDone(ValueEditWnd2* edit, bool commit) = 0;

   protected:
    ~Listener() = default;
  };

  static constexpr const wchar_t* kClassName = L"ValueEditWnd2";

  // Registers the superclass once; true when it exists (an earlier registration counts).
  static bool RegisterWindowClass();

  explicit ValueEditWnd2(Listener* listener);
  ~ValueEditWnd2();
  ValueEditWnd2(const ValueEditWnd2&) = delete;
  ValueEditWnd2& operator=(const ValueEditWnd2&) = delete;

  // A hidden child of parent with the Edit styles given (WS_CHILD is added); false when the
  // class or the window cannot be made.  A second call keeps the first window.
  bool Create(plat::HWND parent, plat::DWORD style, const CRect& rect, unsigned id);
  plat::HWND GetHWND() const { return m_hwnd; }
  bool IsCreated() const { return m_hwnd != nullptr && plat::IsWindow(m_hwnd); }

  void SetColors(plat::COLORREF text, plat::COLORREF background);
  void SetFont(gfx::HFONT font);
  void SetLimit(int characters);
  void SetMargins(int left, int right);
  void SetText(const plat::CString& text);
  plat::CString GetText() const;
  // Moves it over rect (client coordinates of the parent), enables it as asked, shows it without
  // activation, selects everything and gives it the keyboard focus.
  void ShowAt(const CRect& rect, bool enabled);
  void Hide();
  bool IsShown() const;

 private:
  static plat::LRESULT WndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  Listener* m_listener;
  plat::HWND m_hwnd = nullptr;
  gfx::HBRUSH m_brush = nullptr;
  plat::COLORREF m_textColor = 0;
  int m_quiet = 0;  // while hiding or placing: no reports
};

}  // namespace Tessel
