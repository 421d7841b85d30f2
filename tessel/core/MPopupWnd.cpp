/*
 * Implements the popup window. Window messages first reach its own handlers for creation, size,
 * close, activation and the close message 1090. They then go to the paint manager and finally to
 * MWindow's default handling. OnInitDialog binds the paint manager to the window and builds the
 * controls. Controls' notifications reach OnMessage and their redraw requests reach the paint
 * manager. Losing the activation posts WM_CLOSE.
 */
#include "tessel/core/MPopupWnd.h"

#include "platform/window/LayeredWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MControl.h"
#include "tessel/core/MDialog.h"

namespace Tessel {

MPopupWnd::MPopupWnd() = default;

// A window still alive when the object is deleted is destroyed with it.
MPopupWnd::~MPopupWnd() {
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) plat::DestroyWindow(m_hWnd);
}

MControl* MPopupWnd::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                                   int enabled) {
  return m_paintManager.CreateControl(className, id, rect, title, visible, enabled);
}

MControl* MPopupWnd::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                                int enabled) {
  return m_paintManager.CreateArea(className, id, rect, title, visible, enabled);
}

MControl* MPopupWnd::GetControl(unsigned id) {
  for (MControl* c : m_paintManager.GetControls()) {
    if (c->GetControlID() == id) return c;
    if (MControl* found = c->GetControl(id)) return found;
  }
  return nullptr;
}

// A parent that is not an MControl gets nothing and 0 is returned; the id passed is always 0.
int MPopupWnd::SendMessageToParent(unsigned code, unsigned wParam, long lParam) {
  auto* control = dynamic_cast<MControl*>(m_parentObject);
  return control != nullptr ? static_cast<int>(control->OnMessage(0, code, wParam, lParam)) : 0;
}

// Alpha wins over the colour key. With the defaults (alpha 255, key 0xF1F1F1) the colour-key
// branch runs. Nothing happens before the window exists.
void MPopupWnd::SetupBackTranslucent() {
  if (m_hWnd == nullptr) return;
  if (m_alpha != 255) {
    ModifyExStyle(0, plat::WS_EX_LAYERED);
    plat::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<plat::BYTE>(m_alpha), plat::LWA_ALPHA);
  } else if (m_colorKey != 0xFFFFFF) {
    ModifyExStyle(0, plat::WS_EX_LAYERED);
    plat::SetLayeredWindowAttributes(m_hWnd, m_colorKey, 255, plat::LWA_COLORKEY);
  }
}

void MPopupWnd::SetupRegion(int) {}

// WM_CREATE, WM_SIZE, WM_CLOSE and WM_NCACTIVATE still reach the paint manager after their own
// handler. WM_ERASEBKGND returns 1 so the background is not erased.
long MPopupWnd::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  switch (msg) {
    case plat::WM_CREATE:
      OnCreate(reinterpret_cast<plat::CREATESTRUCTW*>(lParam));
      break;
    case plat::WM_SIZE:
      // Every position change ends here too (the default handling of WM_WINDOWPOSCHANGED sends
      // WM_MOVE and WM_SIZE); there is no frame to re-apply.
      OnSize(wParam, plat::LOWORD(static_cast<std::uintptr_t>(lParam)),
             plat::HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case plat::WM_CLOSE:
      OnClose();
      break;
    case plat::WM_ERASEBKGND:
      return 1;
    case plat::WM_NCACTIVATE:
      OnNcActivate(static_cast<int>(wParam));
      break;
    case WM_TESSEL_CLOSE:
      return OnUserCloseWindow(wParam, lParam);
    default:
      break;
  }
  // A non-zero result from the paint manager ends the handling.
  if (LRESULT handled = m_paintManager.OnWindowMessage(msg, wParam, lParam)) return static_cast<long>(handled);
  return MWindow::OnWindowMessage(msg, wParam, lParam);
}

int MPopupWnd::PreTranslateMessage(plat::MSG* msg) {
  return m_paintManager.PreTranslateMessage(msg);
}

// Init comes first so that the controls InitUI creates through the paint manager belong to a
// manager bound to this window.
int MPopupWnd::OnInitDialog() {
  m_paintManager.Init(m_hWnd, this);
  CRect client;
  GetClientRect(client);
  m_paintManager.SetClientRect(client);
  InitUI(client);
  return 1;
}

// The paint data is freed only for the paint window; PostNcDestroy runs for any destroyed handle.
void MPopupWnd::OnDestroyMessage(HWND hwnd) {
  if (hwnd == m_paintManager.GetPaintWnd()) m_paintManager.DestroyData();
  PostNcDestroy();
}

void MPopupWnd::InitUI(CRect) {}
void MPopupWnd::UISize(CRect) {}
long MPopupWnd::OnMessage(unsigned, unsigned, unsigned, long) {
  return 0;
}

long MPopupWnd::OnUserCloseWindow(unsigned wParam, long lParam) {
  PostMessageW(plat::WM_CLOSE, wParam, lParam);
  return 1;
}

void MPopupWnd::CloseWindow() {
  PostMessageW(plat::WM_CLOSE, 0, 0);
}

int MPopupWnd::OnCreate(plat::CREATESTRUCTW*) {
  if (m_hWnd == nullptr) return 1;
  plat::SetWindowLongPtrW(m_hWnd, plat::GWL_STYLE, static_cast<plat::LONG_PTR>(FixDialogStyle(GetStyle())));
  // WS_EX_TOOLWINDOW keeps the popup off the taskbar.
  plat::SetWindowLongPtrW(m_hWnd, plat::GWL_EXSTYLE,
                          static_cast<plat::LONG_PTR>(GetExStyle() | plat::WS_EX_TOOLWINDOW));
  return 1;
}

int MPopupWnd::OnSize(unsigned, int, int) {
  CRect client;
  GetClientRect(client);
  m_paintManager.SetClientRect(client);
  UISize(client);
  m_paintManager.Invalidate();
  return 0;
}

// Deactivation posts WM_CLOSE, so the popup closes after the current message is handled.
int MPopupWnd::OnNcActivate(int active) {
  if (!active) PostMessageW(plat::WM_CLOSE, 0, 0);
  return 0;
}

int MPopupWnd::OnClose() {
  return 1;
}
int MPopupWnd::PostNcDestroy() {
  return 0;
}

long MPopupWnd::OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  return OnMessage(id, code, wParam, lParam);
}

long MPopupWnd::OnControlUpdate(CRect rect, int markOverlaps, MControl* control) {
  return m_paintManager.OnControlUpdate(rect, markOverlaps, control);
}

}  // namespace Tessel
