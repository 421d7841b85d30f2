// A thin object wrapper of one borderless native window: it registers the window class,
// creates the window with the object as its creation parameter, routes every message to the
// virtual OnWindowMessage, and offers modal and non-modal showing.  The window's operations
// below each do nothing (or return 0) when the window does not exist.
#pragma once

#include "platform/Types.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTimer.h"
#include "tessel/core/CPoint.h"
#include "tessel/core/CRect.h"

namespace Tessel {

using plat::CString;
using plat::DWORD;
using plat::HMENU;
using plat::HWND;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WNDPROC;
using plat::WPARAM;

class MWindow {
 public:
  MWindow();
  virtual ~MWindow();
  MWindow(const MWindow&) = delete;
  MWindow& operator=(const MWindow&) = delete;

  virtual const wchar_t* GetWindowClassName();
  // A system class to superclass (the window then uses that class's procedure), or null.
  virtual const wchar_t* GetSuperClassName();
  virtual int ShowWindow(int nCmdShow);
  // Passes the message to the previous window procedure.
  virtual long OnWindowMessage(unsigned msg, unsigned wParam, long lParam);
  virtual int PreTranslateMessage(plat::MSG* msg);
  virtual int OnInitDialog();
  virtual void OnDestroyMessage(HWND hwnd);

  // The live window's handle when there is one; otherwise null when the class cannot be
  // registered, or the new window (null when it cannot be created; OnInitDialog runs anyway).
  HWND Create(HWND parent, const wchar_t* title, unsigned long style, unsigned long exStyle, CRect rect,
              HMENU menu = nullptr);
  // Title "MWindow", style 0x80B, no extended style, (0, 0, 800, 600) or the given rect.
  HWND Create(HWND parent);
  HWND Create(HWND parent, CRect rect);

  // Shows the window and runs a message loop until it is destroyed, with its owner disabled.
  // The result is the wParam of the last WM_CLOSE addressed to the window (1 OK, 2 cancel,
  // 6 yes, 7 no), 0 without one; (unsigned)-1 when the window does not exist.  A WM_QUIT ends
  // the loop early and is posted again for the loop outside.
  unsigned ShowModal(int nCmdShow);
  // Centres on relativeTo's window, else on the parent or owner, within the work area.
  void CenterWindow(MWindow* relativeTo = nullptr);
  // Centres on that window's rectangle, shown or not (a dialog over a window hidden in the tray
  // still opens where the window will show).
  void CenterOver(HWND window);
  void BringToTop();

  void DestroyWindow();
  HWND GetSafeHwnd() const { return m_hWnd; }
  HWND GetParentHwnd() const { return m_hParent; }
  // The host module's icon resource (MResource) as the window's large and small icon.
  void SetIcon(unsigned resId);
  void SetWindowTextW(const wchar_t* text);
  void GetWindowTextW(CString& text) const;
  int GetWindowTextLengthW() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // new = (old & ~remove) | add; nothing and 0 when unchanged; swpFlags != 0 also applies the
  // change with SetWindowPos.  1 when changed.
  int ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  int ModifyExStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  void GetClientRect(CRect& rect) const;
  void GetWindowRect(CRect& rect) const;
  int EnableWindow(int enable);
  int IsWindowEnabled() const;
  int IsWindowVisible() const;
  int IsIconic() const;
  void InvalidateRect(CRect rect, int erase);
  void SetCapture();
  void ReleaseCapture();
  void SetFocus();
  plat::UINT_PTR SetTimer(plat::UINT_PTR id, UINT ms, plat::TIMERPROC callback = nullptr);
  int KillTimer(plat::UINT_PTR id);
  void ClientToScreen(plat::POINT* pt) const;
  void ClientToScreen(plat::RECT* rect) const;
  void ScreenToClient(plat::POINT* pt) const;
  void ScreenToClient(plat::RECT* rect) const;
  int SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  int MoveWindow(int x, int y, int width, int height, int repaint = 1);
  int MoveWindow(const plat::RECT* rect, int repaint = 1);
  LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
  int PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);

  // The procedure of the "MWindow" class (and of superclasses, with the "Control" property).
  static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool RegisterWindowClass();
  bool RegisterSuperClass();

  HWND m_hParent = nullptr;
  HWND m_hWnd = nullptr;
  WNDPROC m_oldWndProc;
  int m_reserved = 0;
};

}  // namespace Tessel
