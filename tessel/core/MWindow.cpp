/*
 * Wraps a native window in an object. Create registers either a plain class whose procedure is
 * WindowProc or a superclass of an existing control class routed through ControlProc, then creates
 * the window with this object as the creation parameter. Each procedure binds the object to the
 * handle at WM_NCCREATE (through user data for WindowProc, through a window property for
 * ControlProc), sends later messages to OnWindowMessage, and at WM_NCDESTROY unbinds after the
 * saved procedure has run. OnWindowMessage by default forwards to m_oldWndProc. ShowModal runs its
 * own message loop, and the remaining members do nothing or return 0 without a window.
 */
#include "tessel/core/MWindow.h"

#include <algorithm>

#include "platform/window/Focus.h"
#include "platform/window/Icon.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/Screen.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MRender.h"
#include "tessel/core/MResource.h"
#include "tessel/core/Manager.h"

namespace Tessel {
namespace {

// How a window created visible is shown, as the window layer shows one at its creation.
int ShowCommandFor(unsigned long style, unsigned long exStyle) {
  // The child and no-activate test comes first, so a minimized child still gets SW_SHOWNA.
  if ((style & plat::WS_CHILD) != 0 || (exStyle & plat::WS_EX_NOACTIVATE) != 0) return plat::SW_SHOWNA;
  if ((style & plat::WS_MINIMIZE) != 0) return plat::SW_SHOWMINIMIZED;
  if ((style & plat::WS_MAXIMIZE) != 0) return plat::SW_SHOWMAXIMIZED;
  return plat::SW_SHOW;
}

}  // namespace

// Defaulting to DefWindowProcW lets OnWindowMessage forward messages for a plain class too.
MWindow::MWindow() : m_oldWndProc(&plat::DefWindowProcW) {}

MWindow::~MWindow() {
  // The window must not outlive its object: it would call into a destroyed one.
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) {
    // The user data is cleared and m_hWnd reset before DestroyWindow, so messages during
    // destruction go to DefWindowProcW instead of this object.
    plat::SetWindowLongPtrW(m_hWnd, plat::GWLP_USERDATA, 0);
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    plat::DestroyWindow(hwnd);
  }
}

const wchar_t* MWindow::GetWindowClassName() {
  return L"MWindow";
}
const wchar_t* MWindow::GetSuperClassName() {
  // A null superclass name makes Create register the plain class.
  return nullptr;
}

int MWindow::ShowWindow(int nCmdShow) {
  if (m_hWnd == nullptr) return 0;
  return plat::ShowWindow(m_hWnd, nCmdShow);
}

long MWindow::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  // m_oldWndProc is DefWindowProcW, or the superclassed control's procedure after
  // RegisterSuperClass.
  return static_cast<long>(plat::CallWindowProcW(m_oldWndProc, m_hWnd, msg, wParam, lParam));
}

// Returning 0 means not handled, and ShowModal then translates and dispatches the message.
int MWindow::PreTranslateMessage(plat::MSG*) {
  return 0;
}
// Create ignores this return value.
int MWindow::OnInitDialog() {
  return 1;
}
void MWindow::OnDestroyMessage(HWND) {}

bool MWindow::RegisterWindowClass() {
  plat::WNDCLASSEXW cls;
  // CS_DBLCLKS makes the window receive double-click messages.
  cls.style = plat::CS_VREDRAW | plat::CS_HREDRAW | plat::CS_DBLCLKS;
  cls.lpfnWndProc = &MWindow::WindowProc;
  cls.hInstance = Manager::GetInstance();
  cls.lpszClassName = GetWindowClassName();
  if (plat::RegisterClassExW(&cls) != 0) return true;
  return plat::GetLastError() == plat::ERROR_CLASS_ALREADY_EXISTS;
}

bool MWindow::RegisterSuperClass() {
  plat::WNDCLASSEXW cls;
  // The existing class's registration is copied with its procedure kept in m_oldWndProc for
  // forwarding. This is stored on each object even when the new class was registered earlier. An
  // unknown class returns false.
  if (!plat::GetClassInfoExW(nullptr, GetSuperClassName(), &cls)) return false;
  m_oldWndProc = cls.lpfnWndProc;
  cls.lpfnWndProc = &MWindow::ControlProc;
  cls.hInstance = Manager::GetInstance();
  cls.lpszClassName = GetWindowClassName();
  if (plat::RegisterClassExW(&cls) != 0) return true;
  return plat::GetLastError() == plat::ERROR_CLASS_ALREADY_EXISTS;
}

HWND MWindow::Create(HWND parent, const wchar_t* title, unsigned long style, unsigned long exStyle, CRect rect,
                     HMENU menu) {
  // A live window is returned unchanged, without registering or creating anything.
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) return m_hWnd;
  m_hParent = parent;
  const bool registered = GetSuperClassName() != nullptr ? RegisterSuperClass() : RegisterWindowClass();
  if (!registered) return nullptr;
  // Made hidden and shown once OnInitDialog has built its contents: a window asked for visible
  // appears with its first frame instead of standing blank while it is set up.
  const bool visible = (style & plat::WS_VISIBLE) != 0;
  // The return value is not used: m_hWnd is set by WindowProc or ControlProc at WM_NCCREATE
  // through the this pointer passed last.
  plat::CreateWindowExW(static_cast<DWORD>(exStyle), GetWindowClassName(), title,
                        static_cast<DWORD>(style & ~static_cast<unsigned long>(plat::WS_VISIBLE)), rect.left, rect.top,
                        rect.Width(), rect.Height(), parent, menu, Manager::GetInstance(), this);
  // OnInitDialog runs after CreateWindowExW returns and before the window is shown.
  OnInitDialog();
  if (visible && m_hWnd != nullptr && plat::IsWindow(m_hWnd)) plat::ShowWindow(m_hWnd, ShowCommandFor(style, exStyle));
  return m_hWnd;
}

HWND MWindow::Create(HWND parent) {
  // The default is an 800×600 rectangle at the origin.
  return Create(parent, CRect(0, 0, 800, 600));
}
HWND MWindow::Create(HWND parent, CRect rect) {
  return Create(parent, L"MWindow", 0x80B, 0, rect);
}

LRESULT MWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MWindow* self = nullptr;
  // WM_NCCREATE carries the this pointer given to CreateWindowExW; storing it binds every later
  // message to this object.
  if (msg == plat::WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const plat::CREATESTRUCTW*>(lParam);
    self = cs != nullptr ? static_cast<MWindow*>(cs->lpCreateParams) : nullptr;
    if (self != nullptr) {
      self->m_hWnd = hwnd;
      plat::SetWindowLongPtrW(hwnd, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<MWindow*>(plat::GetWindowLongPtrW(hwnd, plat::GWLP_USERDATA));
    if (msg == plat::WM_NCDESTROY && self != nullptr) {
      // The saved procedure handles WM_NCDESTROY first; only then is the binding cleared and
      // OnDestroyMessage called, and self is not touched after it.
      const LRESULT result = plat::CallWindowProcW(self->m_oldWndProc, hwnd, msg, wParam, lParam);
      plat::SetWindowLongPtrW(hwnd, plat::GWLP_USERDATA, 0);
      self->m_hWnd = nullptr;
      self->OnDestroyMessage(hwnd);
      return result;
    }
  }
  // Messages before binding or after unbinding go to DefWindowProcW.
  if (self == nullptr) return plat::DefWindowProcW(hwnd, msg, wParam, lParam);
  // A child's colour question carries a DC handle in wParam, which the 32-bit wParam of
  // OnWindowMessage would cut: it is reflected to the child (message + 0x2000) from here.
  if ((msg == plat::WM_CTLCOLOREDIT || msg == plat::WM_CTLCOLORSTATIC) && lParam != 0 &&
      plat::IsChild(hwnd, reinterpret_cast<HWND>(lParam))) {
    return plat::SendMessageW(reinterpret_cast<HWND>(lParam), msg + 0x2000, wParam, lParam);
  }
  return self->OnWindowMessage(msg, static_cast<unsigned>(wParam), static_cast<long>(lParam));
}

LRESULT MWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MWindow* self = nullptr;
  if (msg == plat::WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const plat::CREATESTRUCTW*>(lParam);
    self = cs != nullptr ? static_cast<MWindow*>(cs->lpCreateParams) : nullptr;
    if (self != nullptr) {
      self->m_hWnd = hwnd;
      // A superclassed control keeps its pointer in a window property, which leaves the control's
      // own user data alone.
      plat::SetPropW(hwnd, L"Control", self);
    }
  } else {
    self = static_cast<MWindow*>(plat::GetPropW(hwnd, L"Control"));
    if (msg == plat::WM_NCDESTROY && self != nullptr) {
      const LRESULT result = plat::CallWindowProcW(self->m_oldWndProc, hwnd, msg, wParam, lParam);
      plat::RemovePropW(hwnd, L"Control");
      self->m_hWnd = nullptr;
      self->OnDestroyMessage(hwnd);
      return result;
    }
  }
  if (self == nullptr) return plat::DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->OnWindowMessage(msg, static_cast<unsigned>(wParam), static_cast<long>(lParam));
}

unsigned MWindow::ShowModal(int nCmdShow) {
  HWND hwnd = m_hWnd;
  // Returns all ones without a live window. Otherwise the result is the wParam of a WM_CLOSE
  // posted to this window, or 0.
  if (hwnd == nullptr || !plat::IsWindow(hwnd)) return static_cast<unsigned>(-1);
  HWND owner = plat::GetWindow(hwnd, plat::GW_OWNER);
  plat::ShowWindow(hwnd, nCmdShow);
  // An owner that was disabled before stays disabled afterwards.
  const bool ownerWasEnabled = owner != nullptr && plat::IsWindowEnabled(owner);
  if (ownerWasEnabled) plat::EnableWindow(owner, 0);
  auto releaseOwner = [&] {
    if (ownerWasEnabled && plat::IsWindow(owner)) {
      plat::EnableWindow(owner, 1);
      plat::SetFocus(owner);
    }
  };
  unsigned result = 0;
  bool quit = false;
  int quitCode = 0;
  plat::MSG msg;
  // The loop ends when the window is destroyed. A WM_QUIT is posted again afterwards so an outer
  // loop also ends; a GetMessageW error (-1) ends it too.
  while (plat::IsWindow(hwnd)) {
    const plat::BOOL got = plat::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (got < 0) break;
    // Only a posted WM_CLOSE passes through this loop; a sent one goes straight to the window
    // procedure and leaves result at 0.
    if (msg.message == plat::WM_CLOSE && msg.hwnd == hwnd) {
      result = static_cast<unsigned>(msg.wParam);
      // The owner takes the activation back before this window goes.
      releaseOwner();
    }
    if (!PreTranslateMessage(&msg)) {
      plat::TranslateMessage(&msg);
      plat::DispatchMessageW(&msg);
    }
  }
  releaseOwner();
  if (quit) plat::PostQuitMessage(quitCode);
  return result;
}

// A child is centred within its parent's client area over the reference's client rectangle. A
// top-level window is centred over the reference's window rectangle or the work area, then clamped
// to the work area.
void MWindow::CenterWindow(MWindow* relativeTo) {
  if (m_hWnd == nullptr) return;
  const DWORD style = GetStyle();
  const bool child = (style & plat::WS_CHILD) != 0;
  HWND reference = relativeTo != nullptr ? relativeTo->GetSafeHwnd() : nullptr;
  if (reference == nullptr) {
    reference = child ? plat::GetParent(m_hWnd) : plat::GetWindow(m_hWnd, plat::GW_OWNER);
  }
  plat::RECT own{};
  plat::GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  CRect bounds, area;
  if (child) {
    HWND parent = plat::GetParent(m_hWnd);
    plat::GetClientRect(parent, bounds);
    if (reference != nullptr) {
      plat::GetClientRect(reference, area);
      // Mapping the two corner points turns the reference's client rectangle into the parent's
      // client coordinates.
      plat::MapWindowPoints(reference, parent, reinterpret_cast<plat::POINT*>(static_cast<plat::RECT*>(area)), 2);
    } else {
      area = bounds;
    }
  } else {
    plat::SystemParametersInfoW(plat::SPI_GETWORKAREA, 0, static_cast<plat::RECT*>(bounds), 0);
    // A hidden or minimized reference is ignored, and the window centres on the work area instead.
    const bool usable = reference != nullptr && plat::IsWindowVisible(reference) && !plat::IsIconic(reference);
    if (usable) {
      plat::GetWindowRect(reference, area);
    } else {
      area = bounds;
    }
  }
  int x = (area.left + area.right) / 2 - width / 2;
  int y = (area.top + area.bottom) / 2 - height / 2;
  // The right and bottom are clamped before the left and top, so a window larger than the bounds
  // lines up with the left and top edges. Example: a work area 1920 wide, a reference spanning
  // 1600 to 1900 and a width of 600 give x=1450, clamped to 1320.
  if (x + width > bounds.right) x = bounds.right - width;
  if (x < bounds.left) x = bounds.left;
  if (y + height > bounds.bottom) y = bounds.bottom - height;
  if (y < bounds.top) y = bounds.top;
  plat::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

void MWindow::CenterOver(HWND window) {
  if (m_hWnd == nullptr) return;
  plat::RECT area{}, own{};
  // A null window leaves area as all zeros, so the window is centred on the origin: a width of 400
  // gives left=-200.
  if (window != nullptr) plat::GetWindowRect(window, &area);
  plat::GetWindowRect(m_hWnd, &own);
  const int left = area.left + (area.right - area.left - (own.right - own.left)) / 2;
  const int top = area.top + (area.bottom - area.top - (own.bottom - own.top)) / 2;
  plat::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

void MWindow::BringToTop() {
  if (m_hWnd == nullptr) return;
  HWND foreground = plat::GetForegroundWindow();
  const DWORD own = plat::GetCurrentThreadId();
  const DWORD other = foreground != nullptr ? plat::GetWindowThreadProcessId(foreground, nullptr) : own;
  // The input state is shared with the foreground window's thread only for the SetForegroundWindow
  // call, then detached again.
  if (other != own) plat::AttachThreadInput(own, other, 1);
  plat::AllowSetForegroundWindow(plat::ASFW_ANY);
  plat::SetForegroundWindow(m_hWnd);
  if (other != own) plat::AttachThreadInput(own, other, 0);
  plat::ShowWindow(m_hWnd, plat::IsIconic(m_hWnd) ? plat::SW_RESTORE : plat::SW_SHOW);
}

void MWindow::DestroyWindow() {
  if (m_hWnd != nullptr) plat::DestroyWindow(m_hWnd);
}

void MWindow::SetIcon(unsigned resId) {
  if (m_hWnd == nullptr) return;
  const CString path = MResource::FilePath(Manager::GetInstance(), resId, L"ICON");
  if (path.empty()) return;
  // The same picture serves the large and the small size; the window keeps both handles.
  constexpr WPARAM kBig = 1, kSmall = 0;
  // A separate icon is loaded for each size, and a replaced icon is destroyed unless it is the
  // same handle. If a load fails the loop stops, so the small icon can stay the old one.
  for (WPARAM which : {kBig, kSmall}) {
    plat::HICON icon = MRender::LoadIconFromFile(path);
    if (icon == nullptr) return;
    auto old = reinterpret_cast<plat::HICON>(
        plat::SendMessageW(m_hWnd, plat::WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
    if (old != nullptr && old != icon) plat::DestroyIcon(old);
  }
}

void MWindow::SetWindowTextW(const wchar_t* text) {
  if (m_hWnd != nullptr) plat::SetWindowTextW(m_hWnd, text);
}

void MWindow::GetWindowTextW(CString& text) const {
  text = m_hWnd != nullptr ? plat::GetWindowTextString(m_hWnd) : CString();
}

int MWindow::GetWindowTextLengthW() const {
  return m_hWnd != nullptr ? plat::GetWindowTextLengthW(m_hWnd) : 0;
}

DWORD MWindow::GetStyle() const {
  return m_hWnd != nullptr ? static_cast<DWORD>(plat::GetWindowLongPtrW(m_hWnd, plat::GWL_STYLE)) : 0;
}

DWORD MWindow::GetExStyle() const {
  return m_hWnd != nullptr ? static_cast<DWORD>(plat::GetWindowLongPtrW(m_hWnd, plat::GWL_EXSTYLE)) : 0;
}

namespace {

// Returns 1 only when the value actually changed; the SWP flags are applied without moving,
// sizing, reordering or activating.
int Modify(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
  if (hwnd == nullptr) return 0;
  const DWORD old = static_cast<DWORD>(plat::GetWindowLongPtrW(hwnd, index));
  const DWORD next = (old & ~remove) | add;
  if (next == old) return 0;
  plat::SetWindowLongPtrW(hwnd, index, static_cast<plat::LONG_PTR>(next));
  if (swpFlags != 0) {
    plat::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       swpFlags | plat::SWP_NOSIZE | plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
  }
  return 1;
}

}  // namespace

int MWindow::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  return Modify(m_hWnd, plat::GWL_STYLE, remove, add, swpFlags);
}

int MWindow::ModifyExStyle(DWORD remove, DWORD add, UINT swpFlags) {
  return Modify(m_hWnd, plat::GWL_EXSTYLE, remove, add, swpFlags);
}

void MWindow::GetClientRect(CRect& rect) const {
  // The rectangle is emptied first, so a missing window gives an empty rectangle; GetWindowRect
  // below does the same.
  rect.SetRectEmpty();
  if (m_hWnd != nullptr) plat::GetClientRect(m_hWnd, rect);
}

void MWindow::GetWindowRect(CRect& rect) const {
  rect.SetRectEmpty();
  if (m_hWnd != nullptr) plat::GetWindowRect(m_hWnd, rect);
}

int MWindow::EnableWindow(int enable) {
  return m_hWnd != nullptr ? plat::EnableWindow(m_hWnd, enable) : 0;
}
int MWindow::IsWindowEnabled() const {
  return m_hWnd != nullptr ? plat::IsWindowEnabled(m_hWnd) : 0;
}
int MWindow::IsWindowVisible() const {
  return m_hWnd != nullptr ? plat::IsWindowVisible(m_hWnd) : 0;
}
int MWindow::IsIconic() const {
  return m_hWnd != nullptr ? plat::IsIconic(m_hWnd) : 0;
}

void MWindow::InvalidateRect(CRect rect, int erase) {
  if (m_hWnd != nullptr) plat::InvalidateRect(m_hWnd, rect, erase);
}

void MWindow::SetCapture() {
  if (m_hWnd != nullptr) plat::SetCapture(m_hWnd);
}

void MWindow::ReleaseCapture() {
  // Capture is released only when this window holds it, so another window's capture is left alone.
  if (m_hWnd != nullptr && plat::GetCapture() == m_hWnd) plat::ReleaseCapture();
}

void MWindow::SetFocus() {
  if (m_hWnd != nullptr) plat::SetFocus(m_hWnd);
}

plat::UINT_PTR MWindow::SetTimer(plat::UINT_PTR id, UINT ms, plat::TIMERPROC callback) {
  return m_hWnd != nullptr ? plat::SetTimer(m_hWnd, id, ms, callback) : 0;
}

int MWindow::KillTimer(plat::UINT_PTR id) {
  return m_hWnd != nullptr ? plat::KillTimer(m_hWnd, id) : 0;
}

void MWindow::ClientToScreen(plat::POINT* pt) const {
  if (m_hWnd != nullptr) plat::ClientToScreen(m_hWnd, pt);
}

void MWindow::ClientToScreen(plat::RECT* rect) const {
  if (m_hWnd == nullptr || rect == nullptr) return;
  // A RECT is laid out as two POINTs, left/top then right/bottom, so each corner is converted on
  // its own.
  auto* corners = reinterpret_cast<plat::POINT*>(rect);
  plat::ClientToScreen(m_hWnd, &corners[0]);
  plat::ClientToScreen(m_hWnd, &corners[1]);
}

void MWindow::ScreenToClient(plat::POINT* pt) const {
  if (m_hWnd != nullptr) plat::ScreenToClient(m_hWnd, pt);
}

void MWindow::ScreenToClient(plat::RECT* rect) const {
  if (m_hWnd == nullptr || rect == nullptr) return;
  auto* corners = reinterpret_cast<plat::POINT*>(rect);
  plat::ScreenToClient(m_hWnd, &corners[0]);
  plat::ScreenToClient(m_hWnd, &corners[1]);
}

int MWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return m_hWnd != nullptr ? plat::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags) : 0;
}

int MWindow::MoveWindow(int x, int y, int width, int height, int repaint) {
  return m_hWnd != nullptr ? plat::MoveWindow(m_hWnd, x, y, width, height, repaint) : 0;
}

int MWindow::MoveWindow(const plat::RECT* rect, int repaint) {
  if (rect == nullptr) return 0;
  // The rectangle is turned into a position plus width and height for the other overload.
  return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

LRESULT MWindow::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  return m_hWnd != nullptr ? plat::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

int MWindow::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  return m_hWnd != nullptr ? plat::PostMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

}  // namespace Tessel
