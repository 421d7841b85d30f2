/*
 * Turns raw window messages into calls to overridable handlers and then hands them to its
 * PaintManager, which does the painting and holds the controls, timers, tooltips, shadow and
 * balloon messages. Most public methods simply forward to m_paintManager. OnInitDialog binds the
 * paint manager to the window handle before InitUI lays out the controls. DoOK, DoCancel and the
 * others post WM_TESSEL_CLOSE with a result id, and its handler posts WM_CLOSE carrying the same
 * wParam. The handler bodies here are empty defaults returning 0 or 1.
 */
#include "tessel/core/MDialog.h"

#include <cmath>

#include "platform/window/DesktopScale.h"
#include "platform/window/LayeredWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Screen.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MControl.h"

namespace Tessel {

MDialog::MDialog() = default;

MDialog::~MDialog() {
  // Destroy the window while the dialog (and its paint manager) is still whole.
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) plat::DestroyWindow(m_hWnd);
}

// The coordinates are decoded for every message but only used by the mouse cases. Except for
// WM_ERASEBKGND and WM_TESSEL_CLOSE, handler results are ignored and the message goes on to the
// paint manager.
long MDialog::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  const int x = plat::GET_X_LPARAM(lParam), y = plat::GET_Y_LPARAM(lParam);
  switch (msg) {
    case plat::WM_CREATE:
      OnCreate(reinterpret_cast<plat::CREATESTRUCTW*>(lParam));
      break;
    case plat::WM_DESTROY:
      OnDestroy();
      break;
    case plat::WM_SIZE:
      OnSize(wParam, plat::LOWORD(static_cast<std::uintptr_t>(lParam)),
             plat::HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case plat::WM_PAINT:
      OnPaint();
      break;
    case plat::WM_CLOSE:
      OnClose();
      break;
    case plat::WM_ERASEBKGND:
      // Nonzero tells the system the background is already erased, so nothing is painted over the
      // window before the paint manager draws.
      return 1;
    case plat::WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<plat::WINDOWPOS*>(lParam));
      break;
    case plat::WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(reinterpret_cast<plat::WINDOWPOS*>(lParam));
      break;
    case plat::WM_NCACTIVATE:
      OnNcActivate(static_cast<int>(wParam));
      break;
    case plat::WM_TIMER:
      OnTimer(wParam);
      break;
    case plat::WM_MOUSEMOVE:
      OnMouseMove(wParam, CPoint(x, y));
      break;
    case plat::WM_LBUTTONDOWN:
      OnLButtonDown(wParam, CPoint(x, y));
      break;
    case plat::WM_LBUTTONUP:
      OnLButtonUp(wParam, CPoint(x, y));
      break;
    case plat::WM_LBUTTONDBLCLK:
      OnLButtonDblClk(wParam, CPoint(x, y));
      break;
    case plat::WM_RBUTTONDOWN:
      OnRButtonDown(wParam, CPoint(x, y));
      break;
    case plat::WM_RBUTTONUP:
      OnRButtonUp(wParam, CPoint(x, y));
      break;
    case plat::WM_RBUTTONDBLCLK:
      OnRButtonDblClk(wParam, CPoint(x, y));
      break;
    case plat::WM_MOUSEHOVER:
      OnMouseHover(wParam, lParam);
      break;
    case plat::WM_MOUSELEAVE:
      OnMouseLeave(wParam, lParam);
      break;
    case WM_TESSEL_CLOSE:
      // This result is returned directly; the paint manager and MWindow never see the message.
      return OnUserCloseWindow(wParam, lParam);
    default:
      break;
  }
  // A nonzero result from the paint manager ends processing; zero passes the message to MWindow.
  if (LRESULT handled = m_paintManager.OnWindowMessage(msg, wParam, lParam)) return static_cast<long>(handled);
  return MWindow::OnWindowMessage(msg, wParam, lParam);
}

int MDialog::PreTranslateMessage(plat::MSG* msg) {
  return m_paintManager.PreTranslateMessage(msg);
}

// The paint manager must know the window before InitUI runs so controls created there go to a
// bound manager; the final Invalidate asks for the first full frame.
int MDialog::OnInitDialog() {
  m_paintManager.Init(m_hWnd, this);
  GetClientRect(m_clientRect);
  m_paintManager.SetClientRect(m_clientRect);
  InitUI(m_clientRect);
  m_paintManager.Invalidate();
  return 1;
}

// The owner's scale is fitted to the work area and stored before Create. With a 400 by 300
// rectangle and scale 1.5 the window is 600 by 450, and its top-left corner stays where rect put
// it.
HWND MDialog::CreateScaled(HWND parent, const wchar_t* title, unsigned long style, unsigned long exStyle, CRect rect) {
  plat::RECT work{};
  plat::GetWorkArea(&work.left, &work.top, &work.right, &work.bottom);
  const double scale = plat::FittingScale(PaintManager::ScaleForOwner(parent), rect.Width(), rect.Height(), work);
  SetScale(static_cast<float>(scale));
  const int width = static_cast<int>(std::lround(rect.Width() * scale));
  const int height = static_cast<int>(std::lround(rect.Height() * scale));
  return Create(parent, title, style, exStyle, CRect(rect.left, rect.top, rect.left + width, rect.top + height));
}

void MDialog::OnDestroyMessage(HWND hwnd) {
  // Paint data is released only when the destroyed handle is the paint manager's own window;
  // PostNcDestroy runs either way.
  if (hwnd == m_paintManager.GetPaintWnd()) m_paintManager.DestroyData();
  PostNcDestroy();
}

plat::POINT MDialog::GetAirBladderPoint(MControl* control, unsigned where) {
  // A null control yields (0, 0), which SetAirBladderMsg turns down.
  if (control == nullptr) return plat::POINT{};
  const CRect r = control->GetRect();
  // where 0 takes the left edge, 1 the centre, anything else the right edge, always on the bottom
  // edge; a rectangle (10, 20, 110, 50) with where 1 gives (60, 50) before the conversion to
  // screen coordinates.
  plat::POINT p{where == 0 ? r.left : (where == 1 ? (r.left + r.right) / 2 : r.right), r.bottom};
  ClientToScreen(&p);
  return p;
}

void MDialog::OnMinimize() {
  ShowWindow(plat::SW_MINIMIZE);
}

void MDialog::OnMaximize() {
  // Toggles between maximised and restored.
  ShowWindow(m_hWnd != nullptr && plat::IsZoomed(m_hWnd) ? plat::SW_RESTORE : plat::SW_MAXIMIZE);
}

void MDialog::InitUI(CRect) {}
void MDialog::UISize(CRect) {}
long MDialog::OnMessage(unsigned, unsigned, unsigned, long) {
  return 0;
}

// Posting rather than sending means WM_CLOSE arrives after the current message finishes, with the
// result id still in wParam.
long MDialog::OnUserCloseWindow(unsigned wParam, long lParam) {
  PostMessageW(plat::WM_CLOSE, wParam, lParam);
  return 1;
}

int MDialog::OnCreate(plat::CREATESTRUCTW*) {
  if (m_hWnd != nullptr) {
    // The style is rewritten through FixDialogStyle as soon as the window is created.
    plat::SetWindowLongPtrW(m_hWnd, plat::GWL_STYLE, static_cast<plat::LONG_PTR>(FixDialogStyle(GetStyle())));
  }
  return 1;
}

int MDialog::OnSize(unsigned kind, int, int) {
  // The translucency setup is skipped while the window is minimised.
  if (kind != plat::SIZE_MINIMIZED) SetupBackTranslucent();
  const CRect before = m_clientRect;
  GetClientRect(m_clientRect);
  // A client area of one pixel or less in either direction skips both the layout hook and the
  // paint manager update.
  if (m_clientRect.Width() > 1 && m_clientRect.Height() > 1) {
    UISize(m_clientRect);
    m_paintManager.SetClientRect(m_clientRect);
  }
  // Showing and moving the window report its size too: an unchanged size leaves the frame
  // already painted (the first one comes with the window) as it is.
  if (!(m_clientRect == before)) m_paintManager.Invalidate();
  return 0;
}

int MDialog::OnMouseMove(unsigned, CPoint) {
  return 0;
}
int MDialog::OnMouseLeave(unsigned, long) {
  return 0;
}
int MDialog::OnMouseHover(unsigned, long) {
  return 0;
}
int MDialog::OnMouseWheel(unsigned, short, CPoint) {
  return 0;
}
int MDialog::OnLButtonDown(unsigned, CPoint) {
  return 0;
}
int MDialog::OnLButtonUp(unsigned, CPoint) {
  return 0;
}
int MDialog::OnLButtonDblClk(unsigned, CPoint) {
  return 0;
}
int MDialog::OnRButtonDown(unsigned, CPoint) {
  return 0;
}
int MDialog::OnRButtonUp(unsigned, CPoint) {
  return 0;
}
int MDialog::OnRButtonDblClk(unsigned, CPoint) {
  return 0;
}
int MDialog::OnKeyDown(unsigned, unsigned, unsigned) {
  return 0;
}
int MDialog::OnNcHitTest(CPoint) {
  return 0;
}
int MDialog::OnGetMinMaxInfo(plat::MINMAXINFO*) {
  return 0;
}
int MDialog::OnNcCalcSize(int, void*) {
  return 0;
}
int MDialog::OnNcActivate(int) {
  return 0;
}
// OnWindowMessage ignores this result and the one from OnWindowPosChanged.
int MDialog::OnWindowPosChanging(plat::WINDOWPOS*) {
  return 1;
}
int MDialog::OnWindowPosChanged(plat::WINDOWPOS*) {
  return 1;
}
int MDialog::OnPaint() {
  return 0;
}
void MDialog::OnTimer(unsigned) {}
int MDialog::OnNcPaint() {
  return 0;
}
int MDialog::OnClose() {
  return 1;
}
int MDialog::OnDestroy() {
  return 0;
}
int MDialog::PostNcDestroy() {
  return 0;
}

const wchar_t* MDialog::GetClassNameW() {
  return L"MDialog";
}

// Control notifications reach OnMessage, whose default answer is 0.
long MDialog::OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  return OnMessage(id, code, wParam, lParam);
}

long MDialog::OnControlUpdate(CRect rect, int markOverlaps, MControl* control) {
  return m_paintManager.OnControlUpdate(rect, markOverlaps, control);
}

void MDialog::DoOK() {
  // Each Do method does nothing before the window exists.
  if (m_hWnd != nullptr) PostMessageW(WM_TESSEL_CLOSE, plat::IDOK, 0);
}
void MDialog::DoCancel() {
  if (m_hWnd != nullptr) PostMessageW(WM_TESSEL_CLOSE, plat::IDCANCEL, 0);
}
void MDialog::DoClose() {
  // Posts the same IDCANCEL as DoCancel, so the close handling cannot tell the two apart.
  if (m_hWnd != nullptr) PostMessageW(WM_TESSEL_CLOSE, plat::IDCANCEL, 0);
}
void MDialog::DoYes() {
  if (m_hWnd != nullptr) PostMessageW(WM_TESSEL_CLOSE, plat::IDYES, 0);
}
void MDialog::DoNo() {
  if (m_hWnd != nullptr) PostMessageW(WM_TESSEL_CLOSE, plat::IDNO, 0);
}

MControl* MDialog::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                                 int enabled) {
  return m_paintManager.CreateControl(className, id, rect, title, visible, enabled);
}

MControl* MDialog::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                              int enabled) {
  return m_paintManager.CreateArea(className, id, rect, title, visible, enabled);
}

MControl* MDialog::GetControl(unsigned id) {
  // Each top-level control is checked, then searched through its own GetControl before the next
  // one, so with duplicate ids the first match in the paint manager's order wins.
  for (MControl* c : m_paintManager.GetControls()) {
    if (c->GetControlID() == id) return c;
    if (MControl* found = c->GetControl(id)) return found;
  }
  return nullptr;
}

std::vector<MControl*> MDialog::GetControls() {
  // Returned by value, so the caller gets its own vector of the control pointers.
  return m_paintManager.GetControls();
}
void MDialog::SetFocusControl(MControl* control) {
  m_paintManager.SetFocusControl(control);
}

int MDialog::LoadBKImage(const CString& file) {
  return m_paintManager.LoadBKImage(file);
}
int MDialog::LoadBKImage(unsigned resId, const CString& resType) {
  return m_paintManager.LoadBKImage(resId, resType);
}
void MDialog::SetBackMode(enumBackMode mode, int corner) {
  m_paintManager.SetBackMode(mode, corner);
}
void MDialog::SetLayeredWindow(int layered) {
  m_paintManager.SetLayeredWindow(layered);
}
void MDialog::EnableWndDrag(int enable) {
  m_paintManager.EnableWndDrag(enable);
}
void MDialog::SetCaptionRect(CRect rect) {
  m_paintManager.SetCaptionRect(rect);
}
void MDialog::SetScrollResID(unsigned vertical, unsigned horizontal) {
  m_paintManager.SetScrollResID(vertical, horizontal);
}
void MDialog::SetMessage(const CString& text, CRect box, int fontSize) {
  m_paintManager.SetMessage(text, box, fontSize);
}
void MDialog::SetProgress(int percent, const CString& text, CRect box) {
  m_paintManager.SetProgress(percent, text, box);
}
void MDialog::SetTooltip(const CString& text, CRect rect) {
  m_paintManager.SetTooltip(text.c_str(), rect);
}
void MDialog::ClearTooltip() {
  m_paintManager.ClearTooltip();
}
void MDialog::SetTooltipCtrlID(int id) {
  m_paintManager.SetTooltipCtrlID(id);
}
int MDialog::GetTooltipCtrlID() {
  return m_paintManager.GetTooltipCtrlID();
}
unsigned MDialog::SetMTimer(unsigned periodMs) {
  return m_paintManager.SetMTimer(periodMs);
}
void MDialog::KillMTimer(unsigned timerId) {
  m_paintManager.KillMTimer(timerId);
}

void MDialog::CreateShadow(int show, bool force) {
  m_paintManager.CreateShadow(show, force);
}
int MDialog::SetSize(int size) {
  return m_paintManager.SetSize(size);
}
int MDialog::SetSharpness(unsigned sharpness) {
  return m_paintManager.SetSharpness(sharpness);
}
int MDialog::SetDarkness(unsigned darkness) {
  return m_paintManager.SetDarkness(darkness);
}
int MDialog::SetPosition(int x, int y) {
  return m_paintManager.SetPosition(x, y);
}
int MDialog::SetShadowColor(unsigned long color) {
  return m_paintManager.SetShadowColor(color);
}
int MDialog::SetShadowImage(const wchar_t* file, CRect corners) {
  return m_paintManager.SetShadowImage(file, corners);
}
int MDialog::SetShadowImage(unsigned resId, CRect corners) {
  return m_paintManager.SetShadowImage(resId, corners);
}
int MDialog::SetShadowShow(int show) {
  return m_paintManager.SetShadowShow(show);
}

int MDialog::SetAirBladderMsg(const wchar_t* text, plat::POINT at, AIRBLADDER_TYPE type) {
  // A point with a zero coordinate is refused, and the balloon is shown only when the paint
  // manager accepts the message; both calls use the below mode.
  if (at.x == 0 || at.y == 0) return 0;
  if (!m_paintManager.SetAirBladderMsg(text, at, type, AIRBLADDER_MODE_BELOW)) return 0;
  m_paintManager.ShowAirBladder(1, AIRBLADDER_MODE_BELOW);
  return 1;
}

void MDialog::SetupBackTranslucent() {
  if (m_hWnd == nullptr) return;
  // A non-opaque alpha wins over the colour key, so at most one of the two is applied. With alpha
  // 255 and m_colorKey equal to 0xFFFFFF nothing is changed and an existing layered style stays.
  if (m_alpha != 255) {
    ModifyExStyle(0, plat::WS_EX_LAYERED);
    plat::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<plat::BYTE>(m_alpha), plat::LWA_ALPHA);
  } else if (m_colorKey != 0xFFFFFF) {
    ModifyExStyle(0, plat::WS_EX_LAYERED);
    plat::SetLayeredWindowAttributes(m_hWnd, m_colorKey, 255, plat::LWA_COLORKEY);
  }
}

// Empty default; the argument is ignored.
void MDialog::SetupRegion(int) {}

}  // namespace Tessel
