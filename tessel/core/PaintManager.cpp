/*
 * Draws a skinned window and routes its input to the controls it holds. Init binds the manager to
 * a window handle, and OnWindowMessage is where the window's messages enter: each control gets
 * first refusal, then paint, mouse, key, timer and activation messages go to handlers that track
 * the hover, focus and pressed control. Controls sit in two lists, areas and controls, each behind
 * its own recursive mutex; painting draws the areas before the controls, and invalidation treats
 * both as one sequence in that order. Per-control window timers draw on recycled ids below 240,
 * and beside them a single CMTimer tick is posted back to the window as WM_TESSEL_MTICK and paused
 * while no listed control wants it. DestroyData runs on WM_NCDESTROY and undoes Init, so the
 * manager can serve a window made again.
 */
#include "tessel/core/PaintManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>

#include "platform/gfx/ImageCache.h"
#include "platform/window/Backend.h"
#include "platform/window/DesktopScale.h"
#include "platform/window/Focus.h"
#include "platform/window/Input.h"
#include "platform/window/LayeredWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/Screen.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTimer.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/MRender.h"
#include "tessel/core/MResource.h"
#include "tessel/core/MScroll.h"
#include "tessel/core/MTooltipWnd.h"
#include "tessel/core/MWindow.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {
namespace {

// The window property that carries a skinned window's scale, in thousandths.
constexpr const wchar_t* kScaleProperty = L"TesselScale";
// The property holds a handle-sized integer, so the scale is stored in thousandths: 1.25 is kept
// as 1250 and read back as 1250 / 1000.
constexpr float kScaleUnits = 1000.0f;

// Shared by every manager. -1 lets Pace choose by backend (0 ms on the headless backend, 15 ms
// otherwise), 0 turns pacing off, and a positive value is the least gap in ms between two paints.
std::atomic<int> g_paintPacing{-1};

// NextTimerId hands out ids below this value; getting the value itself back means no id was free.
constexpr unsigned kTimerIdRange = 240;
// Periods in milliseconds of the caret blink, of one fade step and of one progress step.
constexpr unsigned kCaretBlinkMs = 530;
constexpr unsigned kFadeMs = 50;
constexpr unsigned kProgressMs = 10;

// The file of the 2x set beside a skin file: "name@2x.png" for "name.png".
CString DoubleSizePath(const CString& path) {
  const auto dot = path.rfind(L'.');
  const auto slash = path.rfind(L'/');
  if (dot == CString::npos || (slash != CString::npos && dot < slash)) return path + L"@2x";
  return path.substr(0, dot) + L"@2x" + path.substr(dot);
}

// GIF files hold animations.
bool IsAnimationFile(const CString& path) {
  const CString extension = L"gif";
  const auto dot = path.rfind(L'.');
  // The length check keeps the comparison inside the string: "a.gifs" and "a.gi" fail here before
  // any character is read.
  if (dot == CString::npos || path.size() - dot - 1 != extension.size()) return false;
  // Only the path's characters are lowered, so "a.GIF" and "a.gif" both count as animations.
  return std::equal(extension.begin(), extension.end(), path.begin() + static_cast<std::ptrdiff_t>(dot) + 1,
                    [](wchar_t a, wchar_t b) { return a == static_cast<wchar_t>(std::towlower(b)); });
}

// A skin file at a window's scale: the picture at 100 % times the scale, frame by frame (so a
// strip still cuts into whole frames), drawn from the set nearest to the scale (the 2x set from
// 1.5 on, when the skin has it).  Animations keep their size: scaled images hold one frame.
std::unique_ptr<gfx::Image> OpenSkinImage(const CString& path, float scale, int frameCount) {
  std::unique_ptr<gfx::Image> image = gfx::ImageCache::Shared().Open(path);
  // At scale 1, and for any GIF, the cached picture comes back as it is.
  if (!image || scale == 1.0f || IsAnimationFile(path)) return image;
  const int frames = std::max(frameCount, 1);
  // Rounding is done per frame and the width then multiplied back. A 90-pixel strip of 3 frames at
  // 1.25 gives 30 × 1.25 = 37.5, rounded to 38, so the target width is 114 and every frame stays
  // exactly 38 pixels wide.
  const int frameWidth = static_cast<int>(std::lround(static_cast<float>(image->GetWidth()) / frames * scale));
  const int height = static_cast<int>(std::lround(static_cast<float>(image->GetHeight()) * scale));
  // A picture so small that it rounds to nothing stays at its own size.
  if (frameWidth <= 0 || height <= 0) return image;
  std::unique_ptr<gfx::Image> scaled;
  // The 2x set is only tried from 1.5 on; when it is missing, or at smaller scales, the 100 % file
  // is resampled instead.
  if (scale >= 1.5f) scaled = gfx::ImageCache::Shared().Open(DoubleSizePath(path), frameWidth * frames, height);
  if (!scaled) scaled = gfx::ImageCache::Shared().Open(path, frameWidth * frames, height);
  // When neither resized open succeeds, the unscaled picture is returned rather than nothing.
  return scaled ? std::move(scaled) : std::move(image);
}

// The reserved, fade and progress ids, which the manager sets on the window itself; NextTimerId
// never gives them to a control.
bool IsOwnTimer(unsigned id) {
  return id == PaintManager::kTimerReserved || id == PaintManager::kTimerFade || id == PaintManager::kTimerProgress;
}

}  // namespace

PaintManager::PaintManager() = default;

PaintManager::~PaintManager() {
  // The tick is stopped first so that no new tick can be posted while the rest is torn down.
  CMTimer::KillTimer();
  DestroyData();
  // Controls created before the window existed (or when it could not be created).
  ClearAllControls();
  m_tooltip.reset();
  m_balloon.reset();
  // The overlay font and the back buffer are owned by the manager itself and are not touched by
  // DestroyData's window-bound clean-up.
  ClearGDIFont();
  ReleaseBackBuffer();
}

// The DC is deleted before the bitmap. m_backBits points into that bitmap, so it is cleared with
// it, and the zero size makes the next buffered OnPaint build a new buffer.
void PaintManager::ReleaseBackBuffer() {
  if (m_backDC != nullptr) gfx::DeleteDC(m_backDC);
  if (m_backBitmap != nullptr) gfx::DeleteObject(m_backBitmap);
  m_backDC = nullptr;
  m_backBitmap = nullptr;
  m_backBits = nullptr;
  m_backWidth = m_backHeight = 0;
}

void PaintManager::OnMTimer(unsigned timerId) {
  // Only atomics are read and a message is posted, so the work of the tick runs on the window's
  // thread in OnWindowMessage. The posted wParam is always the registered id, which OnTick checks.
  const unsigned tick = m_mtimerId.load();
  // Either the registered tick id or the id of the timer running now is accepted; after a pause
  // and resume the two differ.
  if (timerId == 0 || (timerId != tick && timerId != m_tickTimerId.load())) return;
  HWND hwnd = m_hwnd.load();
  if (hwnd == nullptr) return;
  // One tick waits in the queue at a time; ticks that come while it waits are dropped.
  if (m_tickPending.exchange(true)) return;
  // When the post fails the flag is cleared again, so the next tick can try once more.
  if (!plat::PostMessageW(hwnd, WM_TESSEL_MTICK, tick, 0)) m_tickPending = false;
}

bool PaintManager::OnDrop(FORMATETC*, STGMEDIUM&, plat::DWORD*) {
  // Nothing is ever accepted as a drop.
  return false;
}

// ---------------------------------------------------------------------------- set-up

void PaintManager::Init(HWND hwnd, MWindow* window) {
  // A dead or null handle leaves the manager uninitialised, and DestroyData then has nothing to
  // undo.
  if (hwnd == nullptr || !plat::IsWindow(hwnd)) return;
  m_hwnd = hwnd;
  // A tick lost with a previous window must not block the first tick of this one.
  m_tickPending = false;
  if (m_paintDC == nullptr) m_paintDC = gfx::CreateCompatibleDC(nullptr);
  m_dialog = window;
  // Null when the window is not an MObject; AddControl then gives parentless controls a null
  // parent.
  m_owner = dynamic_cast<MObject*>(window);
  InitDragDrop();
  m_initialised = 1;
  m_scrollV = 102;
  m_scrollH = 101;
  MScroll::RegisterBuiltInImages();
  AddGDITempFont(106, L"TTF");
  CRect client;
  plat::GetClientRect(hwnd, client);
  m_clientRect = client;
  // m_hwnd has to be set before this call, because the scale is stored on the window; a scale set
  // earlier through SetScale is published now.
  PublishScale();
}

void PaintManager::DestroyData() {
  // Without a prior Init there is no window-bound state to drop.
  if (!m_initialised) return;
  // Timers are stopped before the controls are deleted, so no timer handler can reach a deleted
  // control.
  KillMTimer();
  ClearTimers();
  StopOverlayTimers();
  ShowCaret(0);
  ClearAllControls();
  {
    std::lock_guard<std::recursive_mutex> guard(m_tickLock);
    m_tickControls.clear();
  }
  m_hover = nullptr;
  m_focus = nullptr;
  m_caretObject = nullptr;
  m_bkImage.reset();
  m_bkWidth = m_bkHeight = 0;
  ClearImgResInfo();
  ClearTempFont();
  if (m_paintDC != nullptr) gfx::DeleteDC(m_paintDC);
  m_paintDC = nullptr;
  if (m_dragBitmap != nullptr) gfx::DeleteObject(m_dragBitmap);
  m_dragBitmap = nullptr;
  m_tooltip.reset();
  m_tooltipOwner = 0;
  m_balloon.reset();
  m_balloonMode = 0;
  // A window made again with this manager starts with no mouse state.
  m_tracking = m_captured = m_leftPressed = m_rightPressed = m_dblClicked = m_active = 0;
  m_dragArmed = 0;
  // m_hwnd is cleared last because KillTimer, ShowCaret and StopOverlayTimers above still need it.
  m_hwnd = nullptr;
  m_initialised = 0;
}

std::vector<MControl*> PaintManager::GetControls() {
  std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
  // A copy, so callers can walk the list while handlers add or remove controls; the pointers in it
  // are not protected.
  return m_controls;
}

std::vector<MControl*> PaintManager::GetAreas() {
  std::lock_guard<std::recursive_mutex> guard(m_areasLock);
  return m_areas;
}

// Takes the lock for each call only. Loops over ControlAt stop at the first null, and a control
// that a handler adds or removes between calls changes what the later indices return.
MControl* PaintManager::ControlAt(std::size_t index) {
  std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
  return index < m_controls.size() ? m_controls[index] : nullptr;
}

// ---------------------------------------------------------------------------- geometry

void PaintManager::GetWindowRect(CRect& rect) const {
  // Empty when there is no window.
  rect.SetRectEmpty();
  if (HWND hwnd = m_hwnd.load()) plat::GetWindowRect(hwnd, rect);
}

void PaintManager::GetClientSize(int& width, int& height) const {
  // Read from the rectangle cached at Init; later resizes do not update it here.
  width = m_clientRect.Width();
  height = m_clientRect.Height();
}

// The limits WM_GETMINMAXINFO applies; a value of 0 or less leaves that bound to the system.
void PaintManager::SetWindowMaxSize(int width, int height) {
  m_maxWidth = width;
  m_maxHeight = height;
}

void PaintManager::SetWindowMixSize(int width, int height) {
  m_minWidth = width;
  m_minHeight = height;
}

void PaintManager::GetWindowMinSize(int& width, int& height) const {
  width = m_minWidth;
  height = m_minHeight;
}

void PaintManager::GetWindowManSize(int& width, int& height) const {
  width = m_maxWidth;
  height = m_maxHeight;
}

// ---------------------------------------------------------------------------- appearance

void PaintManager::SetBackColor(COLORREF fill, COLORREF border) {
  // Used only when no background image is loaded: the border colour fills the outer 1-pixel ring
  // and the fill colour the rest.
  m_fillColor = fill;
  m_borderColor = border;
  Invalidate();
}

int PaintManager::LoadBKImage(const CString& file) {
  // Returns 0 and keeps the current background on an empty name or a failed load.
  if (file.empty()) return 0;
  std::unique_ptr<gfx::Image> image = OpenSkinImage(SkinFilePath(file), m_scale, 1);
  if (!image) return 0;
  // The size kept is that of the scaled picture, and DrawBackground draws at exactly this size.
  m_bkWidth = static_cast<int>(image->GetWidth());
  m_bkHeight = static_cast<int>(image->GetHeight());
  m_bkImage = std::move(image);
  // The name is kept so SetScale can load the file again at a new scale.
  m_bkFile = file;
  Invalidate();
  return 1;
}

int PaintManager::LoadBKImage(unsigned resId, const CString& resType) {
  std::unique_ptr<gfx::Image> image = MResource::LoadImage(Manager::GetInstance(), resId, resType);
  if (!image) return 0;
  // A resource background is not rescaled, so the file name is dropped; otherwise a later scale
  // change would reload an older file over it.
  m_bkFile.clear();
  m_bkWidth = static_cast<int>(image->GetWidth());
  m_bkHeight = static_cast<int>(image->GetHeight());
  m_bkImage = std::move(image);
  Invalidate();
  return 1;
}

void PaintManager::SetScale(float scale) {
  // Zero or a negative scale counts as 100 %.
  scale = scale > 0 ? scale : 1.0f;
  const bool changed = scale != m_scale;
  m_scale = scale;
  // Published even when unchanged, so a window made after SetScale gets the property as well.
  PublishScale();
  // A background loaded before the window knew its scale (dialogs load it before they exist).
  if (changed && !m_bkFile.empty()) LoadBKImage(CString(m_bkFile));
}

// Example: a 6-pixel corner at 1.25 is 7.5, rounded away from zero to 8; at 1.0 lengths pass
// through untouched.
int PaintManager::Scaled(int length) const {
  return m_scale == 1.0f ? length : static_cast<int>(std::lround(static_cast<float>(length) * m_scale));
}

void PaintManager::PublishScale() {
  HWND hwnd = m_hwnd.load();
  if (hwnd == nullptr) return;
  // 1.25 is stored as 1250. A scale small enough to round to 0 would read back as a missing
  // property.
  const auto permille = static_cast<std::uintptr_t>(std::lround(m_scale * kScaleUnits));
  plat::SetPropW(hwnd, kScaleProperty, reinterpret_cast<plat::HANDLE>(permille));
}

float PaintManager::ScaleForOwner(HWND owner) {
  if (owner != nullptr && plat::IsWindow(owner)) {
    const auto permille = reinterpret_cast<std::uintptr_t>(plat::GetPropW(owner, kScaleProperty));
    // 0 means the owner never published a scale; the platform's window scale is used then, as it
    // is with no owner.
    if (permille != 0) return static_cast<float>(permille) / kScaleUnits;
  }
  return static_cast<float>(plat::GetWindowScale());
}

void PaintManager::SetBackMode(enumBackMode mode, int corner) {
  m_backMode = mode;
  m_corner = corner;
  Invalidate();
}

void PaintManager::SetLayeredWindow(int layered) {
  // Any nonzero value is stored as 1.
  m_layered = layered ? 1 : 0;
  Invalidate();
}

void PaintManager::SetScrollResID(unsigned vertical, unsigned horizontal) {
  m_scrollV = vertical;
  m_scrollH = horizontal;
}

// ---------------------------------------------------------------------------- invalidation

void PaintManager::Invalidate() {
  // The whole client area, without erasing.
  if (HWND hwnd = m_hwnd.load()) plat::InvalidateRect(hwnd, nullptr, 0);
}

void PaintManager::InvalidateRect(CRect rect, int erase) {
  HWND hwnd = m_hwnd.load();
  if (hwnd == nullptr) return;
  // A layered window is always redrawn in full (OnPaint uses the whole client for it), so the
  // rectangle does not matter; for others an empty rectangle is ignored.
  if (m_layered) {
    plat::InvalidateRect(hwnd, nullptr, 1);
  } else if (!rect.IsRectEmpty()) {
    plat::InvalidateRect(hwnd, rect, erase);
  }
}

// Marks a control stale and invalidates its rectangle, grown by everything drawn above it.
// Example: control A at (0,0,10,10) with a later visible control B at (5,5,20,20) invalidates
// (0,0,20,20) and marks B as well.
long PaintManager::OnControlUpdate(CRect rect, int markOverlaps, MControl* control) {
  if (control == nullptr) return 0;
  CRect area = rect;
  // markOverlaps also marks the control itself for redrawing with the fill colour.
  if (markOverlaps) control->SetUpdate(0, m_fillColor);
  if (m_initialised) {
    // The areas and then the controls, as one sequence: what lies above the control and
    // overlaps the rectangle is stale too.
    bool after = false;
    auto walk = [&](std::recursive_mutex& lock, std::vector<MControl*>& list) {
      std::lock_guard<std::recursive_mutex> guard(lock);
      for (MControl* c : list) {
        if (c == control) {
          after = true;
          continue;
        }
        // Only what comes after the control in areas-then-controls order is drawn above it;
        // earlier entries are left alone.
        if (!after || !c->IsVisible() || !c->GetRect().Intersects(rect)) continue;
        c->SetUpdate(0, m_fillColor);
        area.UnionRect(area, c->GetRect());
      }
    };
    walk(m_areasLock, m_areas);
    walk(m_controlsLock, m_controls);
  }
  InvalidateRect(area, 0);
  return 0;
}

// ---------------------------------------------------------------------------- messages

LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hwnd.load();
  // Without a window nothing is sent and 0 is returned.
  return hwnd != nullptr ? plat::SendMessageW(hwnd, msg, wParam, lParam) : 0;
}

LRESULT PaintManager::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hwnd.load();
  return hwnd != nullptr ? plat::PostMessageW(hwnd, msg, wParam, lParam) : 0;
}

unsigned PaintManager::CurrentModifiers() {
  // The high bit of GetKeyState means the key is down at this moment.
  const bool shift = (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (plat::GetKeyState(plat::VK_CONTROL) & 0x8000) != 0;
  const bool alt = (plat::GetKeyState(plat::VK_MENU) & 0x8000) != 0;
  return KeyModifierValue(shift, ctrl, alt);
}

LRESULT PaintManager::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Both tick messages are handled before any control sees a message.
  if (msg == WM_TESSEL_MTICK) {
    OnTick(static_cast<unsigned>(wParam));
    // After a tick the timer is stopped when nothing visible wants it any more; the next paint
    // restarts it.
    PauseTickIfUnwanted();
    return 1;
  }
  if (msg == WM_TESSEL_TICKWAKE) {
    ResumeTick();
    return 1;
  }
  // Every control gets the raw message in list order; the first to return nonzero ends dispatch
  // and the manager's own handling below is skipped.
  for (std::size_t i = 0;; ++i) {
    MControl* c = ControlAt(i);
    if (c == nullptr) break;
    if (c->OnWindowMessage(msg, static_cast<unsigned>(wParam), static_cast<long>(lParam))) return 0;
  }
  // Client coordinates for mouse messages; the wheel message carries screen coordinates, which
  // OnMouseWheel converts.
  const CPoint pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  const unsigned flags = static_cast<unsigned>(wParam);
  switch (msg) {
    case plat::WM_PAINT: {
      const int painted = OnPaint();
      // What became visible may animate.
      ResumeTick();
      return painted;
    }
    case plat::WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<plat::MINMAXINFO*>(lParam);
      if (info == nullptr) return 1;
      if (m_minWidth > 0) info->ptMinTrackSize.x = m_minWidth;
      if (m_minHeight > 0) info->ptMinTrackSize.y = m_minHeight;
      if (m_maxWidth > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = m_maxWidth;
      if (m_maxHeight > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = m_maxHeight;
      // When the work area is known, the maximised position and size are set from it after the
      // limits above, so those two fields come from the work area.
      plat::RECT work{};
      if (plat::SystemParametersInfoW(plat::SPI_GETWORKAREA, 0, &work, 0)) {
        info->ptMaxPosition = plat::POINT{work.left, work.top};
        info->ptMaxSize = plat::POINT{work.right - work.left, work.bottom - work.top};
      }
      return 1;
    }
    // The last message a window receives; the manager drops all window-bound data here.
    case plat::WM_NCDESTROY:
      DestroyData();
      return 1;
    // Acknowledged without any action.
    case plat::WM_CREATE:
    case plat::WM_DESTROY:
    case plat::WM_SIZE:
    case plat::WM_CHAR:
    case plat::WM_RBUTTONDBLCLK:
    case plat::WM_MOUSEHOVER:
      return 1;
    case plat::WM_NCACTIVATE:
      OnNcActivate(static_cast<int>(wParam));
      return 1;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
      // wParam of a key message is the virtual key, handed on in the flags argument.
      OnKeyDown(flags, lParam);
      return 1;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
      return 0;
    case plat::WM_COMMAND:
    case plat::WM_CTLCOLOREDIT:
    case plat::WM_CTLCOLORSTATIC:
      // Reflected to the child window that sent it.
      if (lParam != 0) return plat::SendMessageW(reinterpret_cast<HWND>(lParam), msg + 0x2000, wParam, lParam);
      return 0;
    case plat::WM_TIMER:
      OnTimer(flags);
      return 0;
    case plat::WM_MOUSEMOVE:
      OnMouseMove(flags, pt);
      return 1;
    case plat::WM_LBUTTONDOWN:
      OnLButtonDown(flags, pt);
      return 1;
    case plat::WM_LBUTTONUP:
      OnLButtonUp(flags, pt);
      return 1;
    case plat::WM_LBUTTONDBLCLK:
      OnLButtonDblClk(flags, pt);
      return 1;
    case plat::WM_RBUTTONDOWN:
      OnRButtonDown(flags, pt);
      return 1;
    case plat::WM_RBUTTONUP:
      OnRButtonUp(flags, pt);
      return 1;
    case plat::WM_MOUSEWHEEL:
      // Key state and the signed wheel delta are taken apart from wParam.
      return OnMouseWheel(plat::GET_KEYSTATE_WPARAM(wParam), static_cast<short>(plat::GET_WHEEL_DELTA_WPARAM(wParam)),
                          pt);
    case plat::WM_MOUSELEAVE:
      OnMouseLeave();
      return 1;
    default:
      return 0;
  }
}

int PaintManager::PreTranslateMessage(const plat::MSG* msg) {
  if (msg == nullptr) return 0;
  HWND hwnd = m_hwnd.load();
  if (hwnd == nullptr) return 0;
  // Messages for other windows pass through untouched; the window's own children count as its own.
  const bool ours = msg->hwnd == hwnd || plat::IsChild(hwnd, msg->hwnd);
  if (!ours) return 0;
  if ((msg->message == plat::WM_KEYDOWN || msg->message == plat::WM_SYSKEYDOWN) && msg->wParam == plat::VK_TAB) {
    const unsigned modifiers = CurrentModifiers();
    MControl* target = nullptr;
    // Tab alone moves forward and Shift+Tab backward; Tab with any other modifier is left to the
    // window.
    if (modifiers == 0) {
      target = GetNextFocusableControl();
    } else if (modifiers == KeyModifierValue(true, false, false)) {
      target = GetPrevFocusableControl();
    }
    // The Tab is consumed only when focus really moves. When the focused control is the only
    // focusable one, the search returns it and the key goes on.
    if (target != nullptr && target != m_focus) {
      SetFocusControl(target);
      return 1;
    }
    return 0;
  }
  switch (msg->message) {
    case plat::WM_MOUSEMOVE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
    case plat::WM_MBUTTONDOWN:
    case plat::WM_MBUTTONUP:
    case plat::WM_MOUSEWHEEL:
      // Only mouse messages aimed at the window itself reach the tooltip, not those of its
      // children.
      if (m_tooltip && msg->hwnd == hwnd) m_tooltip->RelayEvent(*msg);
      break;
    default:
      break;
  }
  return 0;
}

// ---------------------------------------------------------------------------- controls

MControl* PaintManager::CreateKind(int kind, const wchar_t* className, unsigned id, CRect rect, const wchar_t* title,
                                   int visible, int enabled) {
  // The manager's owner becomes the new control's parent.
  MControl* control =
      ControlFactory::Create(ControlFactory::kWindow, className, m_owner, id, rect, title, visible, enabled);
  if (control == nullptr) return nullptr;
  // A new control answers the mouse from the start; hover and press routing check GetRresponse.
  control->SetRresponse(1);
  AddControl(control, kind);
  return control;
}

MControl* PaintManager::CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title,
                                      int visible, int enabled) {
  // Kind 1 goes to the controls list, kind 0 to the areas list.
  return CreateKind(1, className, id, rect, title, visible, enabled);
}

MControl* PaintManager::CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                                   int enabled) {
  return CreateKind(0, className, id, rect, title, visible, enabled);
}

void PaintManager::AddControl(MControl* control, int kind) {
  if (control == nullptr) return;
  // A parent set earlier is kept.
  if (control->GetParantObject() == nullptr) control->SetParent(m_owner);
  control->SetManager(this);
  // Appending means later controls are drawn above earlier ones and win the hover when they
  // overlap.
  if (kind == 0) {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    m_areas.push_back(control);
  } else {
    std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
    m_controls.push_back(control);
  }
}

MControl* PaintManager::GetControl(unsigned id) {
  // Controls are searched before areas, and each top-level control before its children; the first
  // match wins.
  for (auto* list : {&m_controls, &m_areas}) {
    auto& lock = list == &m_controls ? m_controlsLock : m_areasLock;
    std::vector<MControl*> copy;
    {
      std::lock_guard<std::recursive_mutex> guard(lock);
      // The search runs on a copy, so the lock is not held while children are searched.
      copy = *list;
    }
    for (MControl* c : copy) {
      if (c->GetControlID() == id) return c;
      if (MControl* found = c->GetControl(id)) return found;
    }
  }
  return nullptr;
}

// Only the controls list is searched; a control that is not listed is neither removed nor deleted,
// and 0 is returned.
int PaintManager::RemoveControl(MControl* control) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end()) return 0;
    m_controls.erase(it);
  }
  // Deleted after the lock is released.
  delete control;
  return 1;
}

void PaintManager::DeleteAll(int kind) {
  // The list is swapped out under the lock and emptied, so the destructors run without its lock
  // held and against an already empty list.
  std::vector<MControl*> doomed;
  if (kind == 0) {
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    doomed.swap(m_areas);
  } else {
    std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
    doomed.swap(m_controls);
  }
  for (MControl* c : doomed) delete c;
}

void PaintManager::ClearAreaControls() {
  DeleteAll(0);
}
void PaintManager::ClearControls() {
  DeleteAll(1);
}

void PaintManager::ClearAllControls() {
  DeleteAll(0);
  DeleteAll(1);
}

void PaintManager::SetFocusControl(MControl* control) {
  // Setting the current focus again does nothing.
  if (control == m_focus) return;
  MControl* previous = m_focus;
  // m_focus changes before either callback runs, so both handlers already see the new focus; the
  // old control loses focus before the new one gains it.
  m_focus = control;
  if (previous != nullptr) previous->SetControlFocus(0);
  if (control != nullptr) control->SetControlFocus(1);
}

// Searches forward from the control after the focus and then wraps to the start, so the focused
// control can be found again. Example: [A, B, C] with focus on B and only A focusable gives A. An
// unlisted focus starts the search at index 0.
MControl* PaintManager::GetNextFocusableControl() {
  std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
  auto focusable = [](MControl* c) { return c->IsVisible() && c->IsEnabled() && c->IsTabStop(); };
  const auto it = std::find(m_controls.begin(), m_controls.end(), m_focus);
  const std::size_t start =
      it == m_controls.end() ? m_controls.size() : static_cast<std::size_t>(it - m_controls.begin());
  for (std::size_t i = it == m_controls.end() ? m_controls.size() : start + 1; i < m_controls.size(); ++i) {
    if (focusable(m_controls[i])) return m_controls[i];
  }
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    if (m_hover == nullptr) m_hover = m_controls[i];
    if (focusable(m_controls[i])) return m_controls[i];
  }
  return nullptr;
}

// The mirror of the forward search: backward from the control before the focus, then wrapping from
// the end.
MControl* PaintManager::GetPrevFocusableControl() {
  std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
  auto focusable = [](MControl* c) { return c->IsVisible() && c->IsEnabled() && c->IsTabStop(); };
  const auto it = std::find(m_controls.begin(), m_controls.end(), m_focus);
  if (it != m_controls.end()) {
    for (std::size_t i = static_cast<std::size_t>(it - m_controls.begin()); i-- > 0;) {
      if (focusable(m_controls[i])) return m_controls[i];
    }
  }
  for (std::size_t i = m_controls.size(); i-- > 0;) {
    if (m_hover == nullptr) m_hover = m_controls[i];
    if (focusable(m_controls[i])) return m_controls[i];
  }
  return nullptr;
}

void PaintManager::SetCapture() {
  HWND hwnd = m_hwnd.load();
  if (hwnd == nullptr) return;
  // m_captured records the capture so that RouteButtonDown does not set it twice and RouteButtonUp
  // knows to release it.
  plat::SetCapture(hwnd);
  m_captured = 1;
}

void PaintManager::ReleaseCapture() {
  HWND hwnd = m_hwnd.load();
  // Only a capture this window holds is released, but the flag is always cleared.
  if (hwnd != nullptr && plat::GetCapture() == hwnd) plat::ReleaseCapture();
  m_captured = 0;
}

// Clears every pointer the manager keeps to a control that is going away: hover, focus, caret
// owner (the caret is hidden as well), its window timers and its tick entry.
void PaintManager::OnControlDeleted(MControl* control) {
  if (control == nullptr) return;
  if (m_hover == control) m_hover = nullptr;
  if (m_focus == control) m_focus = nullptr;
  if (static_cast<MControl*>(m_caretObject) == control) {
    m_caretObject = nullptr;
    ShowCaret(0);
  }
  KillTimer(control);
  {
    std::lock_guard<std::recursive_mutex> guard(m_tickLock);
    m_tickControls.erase(std::remove(m_tickControls.begin(), m_tickControls.end(), control), m_tickControls.end());
  }
}

// ---------------------------------------------------------------------------- images and fonts

std::unique_ptr<gfx::Image> PaintManager::OpenScaledImage(const CString& path, int frameCount) const {
  return OpenSkinImage(path, m_scale, frameCount);
}

// Cached by the name as given, not by the resolved path, so the first load's frame count stays for
// every later request with that name. Example: a 100-pixel strip of 3 frames gets frames 33 pixels
// wide. The pointer stays valid until ClearImgResInfo.
ImgResInfo* PaintManager::AddImgResInfo(const wchar_t* file, int frameCount) {
  if (file == nullptr || *file == 0) return nullptr;
  // The lock is held while decoding, so two requests for one name decode it only once.
  std::lock_guard<std::mutex> guard(m_cacheLock);
  auto it = m_fileImages.find(file);
  if (it != m_fileImages.end()) return it->second.get();
  std::unique_ptr<gfx::Image> image = OpenSkinImage(SkinFilePath(file), m_scale, frameCount);
  if (!image) return nullptr;
  auto info = std::make_unique<ImgResInfo>();
  info->frameCount = std::max(frameCount, 1);
  info->frameWidth = static_cast<int>(image->GetWidth()) / info->frameCount;
  info->frameHeight = static_cast<int>(image->GetHeight());
  info->name = file;
  info->image = std::move(image);
  ImgResInfo* out = info.get();
  m_fileImages.emplace(file, std::move(info));
  return out;
}

ImgResInfo* PaintManager::AddImgResInfo(unsigned resId, const CString& resType, int frameCount, int fromHost) {
  std::lock_guard<std::mutex> guard(m_cacheLock);
  // Host and library resources are cached apart, so the same id in both modules does not collide.
  // Resource images are not scaled.
  auto& cache = fromHost ? m_hostImages : m_libraryImages;
  auto it = cache.find(resId);
  if (it != cache.end()) return it->second.get();
  std::unique_ptr<gfx::Image> image =
      MResource::LoadImage(fromHost ? Manager::GetInstance() : MResource::LibraryModule(), resId, resType);
  if (!image) return nullptr;
  auto info = std::make_unique<ImgResInfo>();
  info->frameCount = std::max(frameCount, 1);
  info->frameWidth = static_cast<int>(image->GetWidth()) / info->frameCount;
  info->frameHeight = static_cast<int>(image->GetHeight());
  info->resId = resId;
  info->image = std::move(image);
  ImgResInfo* out = info.get();
  cache.emplace(resId, std::move(info));
  return out;
}

void PaintManager::ClearImgResInfo() {
  std::lock_guard<std::mutex> guard(m_cacheLock);
  m_fileImages.clear();
  m_hostImages.clear();
  m_libraryImages.clear();
}

// Adds a font file taken from the library's resources to a private collection; no family is
// registered by name, and the collection is kept until ClearTempFont.
int PaintManager::AddGDITempFont(unsigned resId, const CString& resType) {
  const CString path = MResource::FilePath(MResource::LibraryModule(), resId, resType);
  if (path.empty()) return 0;
  auto collection = std::make_unique<gfx::PrivateFontCollection>();
  if (collection->AddFontFile(path.c_str()) != gfx::Ok) return 0;
  std::lock_guard<std::mutex> guard(m_fontLock);
  m_fontCollections.push_back(std::move(collection));
  return 1;
}

// Registers the first family of the file under `name`, replacing an earlier family of that name.
// The collection is kept with the others until ClearTempFont.
gfx::FontFamily* PaintManager::AddTempFont(const wchar_t* name, const wchar_t* file) {
  if (name == nullptr || file == nullptr) return nullptr;
  auto collection = std::make_unique<gfx::PrivateFontCollection>();
  if (collection->AddFontFile(file) != gfx::Ok || collection->GetFamilyCount() < 1) return nullptr;
  gfx::FontFamily first;
  int found = 0;
  collection->GetFamilies(1, &first, &found);
  if (found < 1) return nullptr;
  std::lock_guard<std::mutex> guard(m_fontLock);
  auto family = std::make_unique<gfx::FontFamily>(first);
  gfx::FontFamily* out = family.get();
  m_fonts[name] = std::move(family);
  m_fontCollections.push_back(std::move(collection));
  return out;
}

gfx::FontFamily* PaintManager::AddTempFont(const wchar_t* name, unsigned resId) {
  const CString path = MResource::FilePath(MResource::LibraryModule(), resId, L"ttf");
  if (path.empty()) return nullptr;
  return AddTempFont(name, path.c_str());
}

// A name registered with AddTempFont comes first; otherwise an installed family of that name is
// looked up and cached. Returns nullptr when neither exists.
gfx::FontFamily* PaintManager::FindTempFont(const wchar_t* name) {
  if (name == nullptr || *name == 0) return nullptr;
  std::lock_guard<std::mutex> guard(m_fontLock);
  auto it = m_fonts.find(name);
  if (it != m_fonts.end()) return it->second.get();
  auto family = std::make_unique<gfx::FontFamily>(name);
  if (!family->IsAvailable()) return nullptr;
  gfx::FontFamily* out = family.get();
  m_fonts.emplace(name, std::move(family));
  return out;
}

void PaintManager::ClearTempFont() {
  std::lock_guard<std::mutex> guard(m_fontLock);
  m_fonts.clear();
  m_fontCollections.clear();
}

// Built once and cached; SetMessage drops the cache so that a new size takes effect.
HFONT PaintManager::GetGDIFont() {
  if (m_overlayFont != nullptr) return m_overlayFont;
  gfx::LOGFONTW lf;
  // A negative height asks GDI for a character height of that many pixels.
  lf.lfHeight = -m_overlayFontSize;
  std::wcsncpy(lf.lfFaceName, m_fontName.c_str(), gfx::LF_FACESIZE - 1);
  m_overlayFont = gfx::CreateFontIndirectW(&lf);
  return m_overlayFont;
}

void PaintManager::ClearGDIFont() {
  if (m_overlayFont != nullptr) gfx::DeleteObject(m_overlayFont);
  m_overlayFont = nullptr;
}

// ---------------------------------------------------------------------------- tooltip

void PaintManager::SetTooltip(const wchar_t* text, CRect) {
  HWND hwnd = m_hwnd.load();
  const CString t = text != nullptr ? text : L"";
  if (!m_tooltip) {
    if (t.empty() || hwnd == nullptr) return;
    auto tip = std::make_unique<MTooltipWnd>();
    // A tooltip that cannot be created stays off.
    if (!tip->Create(hwnd)) return;
    m_tooltip = std::move(tip);
  }
  m_tooltip->SetText(t);
}

void PaintManager::ClearTooltip() {
  // The window is kept and only emptied; OnMouseLeave hides it.
  if (m_tooltip) m_tooltip->SetText(L"");
  m_tooltipOwner = 0;
}

// ---------------------------------------------------------------------------- overlay

void PaintManager::SetMessage(const CString& text, CRect box, int fontSize) {
  // The text is shown fully opaque with no progress bar; no fade is started, so it stays until
  // SetProgress or the fade timer takes it away.
  m_overlayText = text;
  m_overlayAlpha = 255;
  m_progressShown = 0;
  m_overlayBox = box;
  m_overlayFontSize = fontSize;
  ClearGDIFont();
  Invalidate();
}

void PaintManager::StopOverlayTimers() {
  if (HWND hwnd = m_hwnd.load()) {
    plat::KillTimer(hwnd, kTimerFade);
    plat::KillTimer(hwnd, kTimerProgress);
  }
}

void PaintManager::SetProgress(int percent, const CString& text, CRect box) {
  // A repeated percentage is ignored, including its text and box.
  if (percent == m_progressTarget) return;
  HWND hwnd = m_hwnd.load();
  // A low value stops a running fade, so progress started after a finished one is seen.
  if (percent < 5 && hwnd != nullptr) plat::KillTimer(hwnd, kTimerFade);
  m_overlayAlpha = 255;
  m_overlayText = text;
  m_progressTarget = percent;
  if (box.IsRectEmpty()) {
    // An empty box becomes a strip across the client 58 pixels high, ending 2 pixels above the
    // bottom edge.
    m_overlayBox = CRect(m_clientRect.left, m_clientRect.bottom - 60, m_clientRect.right, m_clientRect.bottom - 2);
  } else {
    m_overlayBox = box;
  }
  // Small steps jump: from 40 to 44 the bar shows 44 at once. Larger steps animate 2 per 10 ms:
  // from 0 to 50 takes 25 ticks. A step backward also jumps, since its difference is negative.
  if (m_progressTarget - m_progressShown < 6) {
    m_progressShown = m_progressTarget;
    if (hwnd != nullptr) plat::KillTimer(hwnd, kTimerProgress);
    InvalidateRect(m_overlayBox, 0);
    // Reaching more than 99 in a jump starts the fade at once.
    if (m_progressTarget > 99 && hwnd != nullptr) plat::SetTimer(hwnd, kTimerFade, kFadeMs, nullptr);
  } else if (hwnd != nullptr) {
    plat::SetTimer(hwnd, kTimerProgress, kProgressMs, nullptr);
  }
}

// ---------------------------------------------------------------------------- caret

void PaintManager::CreateCaret(HBITMAP, int width, int height) {
  // The bitmap is ignored; only the size changes and the position is kept.
  m_caretRect.right = m_caretRect.left + width;
  m_caretRect.bottom = m_caretRect.top + height;
}

void PaintManager::SetCaretPos(MControlFont* edit, int x, int y) {
  const CRect old = m_caretRect;
  // Both the old and the new place are repainted, so no caret is left behind. The edit becomes the
  // caret's owner, whose text colour draws it.
  m_caretRect.MoveToXY(x, y);
  m_caretObject = edit;
  InvalidateRect(old, 0);
  InvalidateRect(m_caretRect, 0);
}

void PaintManager::ShowCaret(int show) {
  HWND hwnd = m_hwnd.load();
  if (show) {
    // The blink starts in the visible phase.
    if (hwnd != nullptr) plat::SetTimer(hwnd, kTimerCaret, kCaretBlinkMs, nullptr);
    m_caretShown = 1;
    m_caretOn = 1;
  } else {
    if (hwnd != nullptr) plat::KillTimer(hwnd, kTimerCaret);
    m_caretShown = 0;
    m_caretOn = 0;
  }
  InvalidateRect(m_caretRect, 0);
}

void PaintManager::DrawCaret(HDC dc, const CRect& clip) {
  // Drawn only in the visible phase and only while an owner exists.
  if (!m_caretShown || !m_caretOn || m_caretObject == nullptr) return;
  HWND hwnd = m_hwnd.load();
  if (plat::GetFocus() != hwnd) {
    // The edit lost the keyboard: no blinking caret there any more.
    ShowCaret(0);
    return;
  }
  CRect r;
  if (!r.IntersectRect(m_caretRect, clip)) return;
  const gfx::Color text = m_caretObject->GetTextColor();
  // Filled in the owner's text colour with alpha 0xFE.
  MRender::DrawColor(dc, r, gfx::Color(0xFE, text.GetR(), text.GetG(), text.GetB()).GetValue());
}

// ---------------------------------------------------------------------------- balloon and shadow

int PaintManager::SetAirBladderMsg(const wchar_t* text, plat::POINT at, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
  HWND hwnd = m_hwnd.load();
  // Made on first use with its skin images; returns 0 without a window or when the balloon cannot
  // be created.
  if (!m_balloon) {
    if (hwnd == nullptr) return 0;
    auto balloon = std::make_unique<MAirBladder>();
    if (balloon->CreateBalloon(hwnd) == nullptr) return 0;
    balloon->LoadBKImage(L"img_tip_bk.png");
    balloon->LoadArrowLImage(L"img_tip_arrow_left.png");
    balloon->LoadArrowRImage(L"img_tip_arrow_right.png");
    balloon->LoadArrowTImage(L"img_tip_arrow_top.png");
    m_balloon = std::move(balloon);
  }
  return m_balloon->SetAirBladderMsg(text, at, type, mode);
}

int PaintManager::ShowAirBladder(int show, int mode) {
  if (!m_balloon || m_balloon->GetSafeHwnd() == nullptr) return 0;
  // With a nonzero mode, a hide is honoured only for the mode that last showed the balloon, so one
  // caller cannot hide another's message; mode 0 skips this check.
  if (mode != 0) {
    if (!show && mode != m_balloonMode) return 0;
    m_balloonMode = mode;
  }
  m_balloon->ShowWindow(show ? plat::SW_SHOWNOACTIVATE : plat::SW_HIDE);
  return 1;
}

void PaintManager::CreateShadow(int show, bool force) {
  // Initialised before Create, which hands the shadow this manager.
  MShadow::Initialize(Manager::GetInstance(), force);
  m_shadow.SetShow(show);
  m_shadow.Create(this);
}

int PaintManager::SetShadowImage(const wchar_t* file, CRect corners) {
  // Corners are applied only when the image was set.
  if (!m_shadow.SetImage(file)) return 0;
  m_shadow.SetShadowCorner(corners);
  return 1;
}

int PaintManager::SetShadowImage(unsigned resId, CRect corners) {
  if (!m_shadow.SetImage(resId)) return 0;
  m_shadow.SetShadowCorner(corners);
  return 1;
}

// ---------------------------------------------------------------------------- timers

unsigned PaintManager::NextTimerId() {
  // Ids run through 0 ... 239.  The manager's own timers (66, 88, 99) and ids that a record of
  // this window still holds (a killed record keeps its id for reuse) are skipped.
  for (unsigned tries = 0; tries < kTimerIdRange; ++tries) {
    // The counter advances before the check and wraps: from 239 it goes to 0. Each of the 240 ids
    // is tried at most once.
    m_timerIdCounter = (m_timerIdCounter + 1) % kTimerIdRange;
    const unsigned id = m_timerIdCounter;
    if (IsOwnTimer(id)) continue;
    const bool taken = std::any_of(m_timers.begin(), m_timers.end(), [&](const WindowTimer& t) { return t.id == id; });
    if (!taken) return id;
  }
  // Every id is taken; SetTimer then fails with 0.
  return kTimerIdRange;
}

// One record per window, control and key. A live record returns 0 and keeps its period, a killed
// one restarts under its old id with the new period, and otherwise a new id is taken. Returns 0
// without a control or window, or when the platform refuses.
int PaintManager::SetTimer(MControl* control, unsigned key, unsigned ms) {
  HWND hwnd = m_hwnd.load();
  if (control == nullptr || hwnd == nullptr) return 0;
  std::lock_guard<std::recursive_mutex> guard(m_timerLock);
  for (WindowTimer& t : m_timers) {
    if (t.hwnd != hwnd || t.control != control || t.key != key) continue;
    if (!t.killed) return 0;
    if (plat::SetTimer(hwnd, t.id, ms, nullptr) == 0) return 0;
    t.killed = 0;
    return 1;
  }
  const unsigned id = NextTimerId();
  if (id >= kTimerIdRange) return 0;
  if (plat::SetTimer(hwnd, id, ms, nullptr) == 0) return 0;
  m_timers.push_back(WindowTimer{hwnd, key, id, 0, control});
  return 1;
}

// The record is kept and marked killed, so its id stays reserved for the next SetTimer with the
// same key. Returns 0 when there is no record or it is already killed.
int PaintManager::KillTimer(MControl* control, unsigned key) {
  std::lock_guard<std::recursive_mutex> guard(m_timerLock);
  for (WindowTimer& t : m_timers) {
    if (t.control != control || t.key != key) continue;
    if (t.killed) return 0;
    plat::KillTimer(t.hwnd, t.id);
    t.killed = 1;
    return 1;
  }
  return 0;
}

// Unlike the keyed form, the records are removed, which frees their ids for other controls.
void PaintManager::KillTimer(MControl* control) {
  std::lock_guard<std::recursive_mutex> guard(m_timerLock);
  for (const WindowTimer& t : m_timers) {
    if (t.control == control && !t.killed) plat::KillTimer(t.hwnd, t.id);
  }
  m_timers.erase(
      std::remove_if(m_timers.begin(), m_timers.end(), [&](const WindowTimer& t) { return t.control == control; }),
      m_timers.end());
}

void PaintManager::ClearTimers() {
  std::lock_guard<std::recursive_mutex> guard(m_timerLock);
  for (const WindowTimer& t : m_timers) {
    if (!t.killed) plat::KillTimer(t.hwnd, t.id);
  }
  m_timers.clear();
}

// A killed record's id is returned as well; 0 when there is no record.
unsigned PaintManager::GetTimerSystemId(MControl* control, unsigned key) {
  std::lock_guard<std::recursive_mutex> guard(m_timerLock);
  for (const WindowTimer& t : m_timers) {
    if (t.control == control && t.key == key) return t.id;
  }
  return 0;
}

unsigned PaintManager::SetMTimer(unsigned periodMs) {
  m_tickPending = false;
  // m_mtimerId stays the identity posted with every tick, while m_tickTimerId follows the timer
  // actually running; both start equal. The period is kept so ResumeTick can restart the tick.
  const unsigned id = CMTimer::SetTimer(periodMs, L"", 0);
  m_tickPeriod = periodMs;
  m_tickTimerId = id;
  m_mtimerId = id;
  return id;
}

void PaintManager::KillMTimer(unsigned timerId) {
  unsigned expected = timerId;
  // Only when timerId is the registered tick is m_mtimerId cleared; the running timer is then
  // stopped too when a resume gave it another id.
  if (timerId != 0 && m_mtimerId.compare_exchange_strong(expected, 0u)) {
    // The tick's own id: the timer behind it may run under another id since a pause.
    const unsigned running = m_tickTimerId.exchange(0);
    if (running != 0 && running != timerId) CMTimer::KillTimer(running);
  }
  CMTimer::KillTimer(timerId);
}

void PaintManager::KillMTimer() {
  // Both ids are cleared first, so OnMTimer and OnTick drop anything still on its way.
  m_mtimerId = 0;
  m_tickTimerId = 0;
  CMTimer::KillTimer();
}

bool PaintManager::TickWanted() {
  HWND hwnd = m_hwnd.load();
  // A hidden or minimised window never wants the tick; otherwise any listed control that runs a
  // timer and is visible along with its parent does.
  if (hwnd == nullptr || !plat::IsWindowVisible(hwnd) || plat::IsIconic(hwnd)) return false;
  std::lock_guard<std::recursive_mutex> guard(m_tickLock);
  return std::any_of(m_tickControls.begin(), m_tickControls.end(), [](MControl* c) {
    return c->IsRunTimer() && c->IsVisible() && c->IsParentVisible();
  });
}

void PaintManager::PauseTickIfUnwanted() {
  // Stops only the running timer; m_mtimerId and the period stay, so ResumeTick can start it
  // again.
  if (m_tickTimerId.load() == 0 || TickWanted()) return;
  const unsigned running = m_tickTimerId.exchange(0);
  if (running != 0) CMTimer::KillTimer(running);
}

void PaintManager::ResumeTick() {
  // The wake flag is cleared first, so a later WakeTick can post again even when nothing is
  // restarted here.
  m_tickWakePending = false;
  if (m_mtimerId.load() == 0 || m_tickTimerId.load() != 0 || m_tickPeriod == 0 || !TickWanted()) return;
  m_tickPending = false;
  // The new timer has an id of its own; OnMTimer accepts it and still posts m_mtimerId.
  m_tickTimerId = CMTimer::SetTimer(m_tickPeriod, L"", 0);
}

void PaintManager::WakeTick() {
  // Nothing to wake when no tick is registered or the tick already runs.
  if (m_mtimerId.load() == 0 || m_tickTimerId.load() != 0) return;
  // At most one wake message waits at a time; the window thread resumes the tick when it handles
  // it.
  if (m_tickWakePending.exchange(true)) return;
  HWND hwnd = m_hwnd.load();
  if (hwnd == nullptr || !plat::PostMessageW(hwnd, WM_TESSEL_TICKWAKE, 0, 0)) m_tickWakePending = false;
}

int PaintManager::AddMTimer(MControl* control) {
  // A null control is accepted with 1 and not listed.
  if (control == nullptr) return 1;
  std::lock_guard<std::recursive_mutex> guard(m_tickLock);
  // Listed once: a second registration would make the control tick twice as fast.
  if (std::find(m_tickControls.begin(), m_tickControls.end(), control) == m_tickControls.end()) {
    m_tickControls.push_back(control);
  }
  return 1;
}

int PaintManager::DeleteTimer(MControl* control) {
  std::lock_guard<std::recursive_mutex> guard(m_tickLock);
  auto it = std::find(m_tickControls.begin(), m_tickControls.end(), control);
  if (it == m_tickControls.end()) return 0;
  m_tickControls.erase(it);
  return 1;
}

void PaintManager::OnTick(unsigned timerId) {
  m_tickPending = false;
  // Ticks from an earlier registration no longer match and are ignored.
  if (timerId == 0 || timerId != m_mtimerId.load()) return;
  std::lock_guard<std::recursive_mutex> guard(m_tickLock);
  // The list is copied so handlers may call AddMTimer or DeleteTimer; the lock is recursive, so
  // those calls from the same thread do not block.
  const std::vector<MControl*> listed = m_tickControls;
  for (MControl* c : listed) {
    // A control an earlier one removed (or deleted) during this tick is skipped.
    if (std::find(m_tickControls.begin(), m_tickControls.end(), c) == m_tickControls.end()) continue;
    if (c->IsRunTimer() && c->IsVisible() && c->IsParentVisible()) c->OnTimer();
  }
}

void PaintManager::OnTimer(unsigned id) {
  HWND hwnd = m_hwnd.load();
  switch (id) {
    case kTimerCaret:
      // Each period toggles the caret phase and repaints only the caret.
      m_caretOn = m_caretOn ? 0 : 1;
      InvalidateRect(m_caretRect, 0);
      return;
    case kTimerReserved:
      // Stopped on its first firing.
      if (hwnd != nullptr) plat::KillTimer(hwnd, kTimerReserved);
      return;
    case kTimerFade:
      // From 255 the alpha falls 10 per 50 ms step: 245, 235, … 15; the 24th step drops below 20,
      // about 1.2 s in, and then the whole window is repainted without the overlay.
      m_overlayAlpha -= 10;
      if (m_overlayAlpha < 20) {
        m_overlayAlpha = 0;
        m_progressShown = 0;
        if (hwnd != nullptr) plat::KillTimer(hwnd, kTimerFade);
        Invalidate();
      } else {
        InvalidateRect(m_overlayBox, 0);
      }
      return;
    case kTimerProgress:
      // Moves 2 per tick without passing the target: 40 toward 50 shows 42, 44, 46, 48, 50 and
      // then stops the timer. The max keeps a target below the shown value from moving the bar
      // backward here.
      m_progressShown = std::min(m_progressShown + 2, std::max(m_progressTarget, m_progressShown));
      if (m_progressShown >= m_progressTarget) {
        m_progressShown = m_progressTarget;
        if (hwnd != nullptr) plat::KillTimer(hwnd, kTimerProgress);
      }
      // Full progress starts the fade.
      if (m_progressShown >= 100 && hwnd != nullptr) plat::SetTimer(hwnd, kTimerFade, kFadeMs, nullptr);
      InvalidateRect(m_overlayBox, 0);
      return;
    default:
      break;
  }
  std::vector<MControl*> due;
  {
    std::lock_guard<std::recursive_mutex> guard(m_timerLock);
    for (const WindowTimer& t : m_timers) {
      // Gathered under the lock and called outside it, so handlers may set or kill timers.
      if (t.hwnd == hwnd && t.id == id && !t.killed) due.push_back(t.control);
    }
  }
  for (MControl* c : due) {
    // An earlier tick handler may have stopped or deleted it.
    bool live = false;
    {
      // Checked again just before each call, because an earlier handler may have stopped or
      // deleted this control.
      std::lock_guard<std::recursive_mutex> guard(m_timerLock);
      live = std::any_of(m_timers.begin(), m_timers.end(),
                         [&](const WindowTimer& t) { return t.control == c && t.id == id && !t.killed; });
    }
    if (live) c->OnTimer();
  }
}

// ---------------------------------------------------------------------------- drag and drop

// Pictures are not dragged between windows or programs on this platform: there is no drop
// target to register and no picture to take.
void PaintManager::InitDragDrop() {}

HBITMAP PaintManager::GetDropBitmap(MControl*, const CRect&, COLORREF) {
  // No drag picture exists on this platform.
  return nullptr;
}

// ---------------------------------------------------------------------------- painting

void PaintManager::SetPaintPacing(int ms) {
  // Applies to every manager at once; a negative value returns to the backend default.
  g_paintPacing = ms;
}

void PaintManager::Pace() {
  int ms = g_paintPacing.load();
  // -1 as set at start: the headless backend paints without waiting.
  if (ms < 0) {
    plat::WindowBackend* backend = plat::CurrentBackend();
    ms = backend != nullptr && std::strcmp(backend->Name(), "headless") == 0 ? 0 : 15;
  }
  if (ms == 0) return;
  plat::Clock& clock = plat::CurrentClock();
  const auto interval = std::chrono::milliseconds(ms);
  const auto now = clock.Now();
  // Keeps paints at least `ms` apart: with 15 ms, a paint 5 ms after the last sleeps 10 ms. The
  // first paint never waits, and the time is taken again after sleeping.
  if (m_paintedOnce && now - m_lastPaint < interval) clock.SleepFor(interval - (now - m_lastPaint));
  m_lastPaint = clock.Now();
  m_paintedOnce = true;
}

void PaintManager::DrawBackground(gfx::Graphics& g, int width, int height) {
  if (m_bkImage) {
    // In frame mode the picture is stretched over the whole window around its corners; otherwise
    // it is drawn once at its own size, and what lies beyond it stays as cleared.
    if (m_backMode == BACK_MODE_FRAME) {
      // The image is at the window's scale, so its corners are too.
      MRender::DrawImageFrame(g, m_bkImage.get(), CRect(0, 0, width, height), 0, 0, m_bkWidth, m_bkHeight,
                              Scaled(m_corner));
    } else {
      g.DrawImage(m_bkImage.get(), 0, 0, m_bkWidth, m_bkHeight);
    }
    return;
  }
  // Without a picture, the border colour covers the window and the fill colour is drawn 1 pixel
  // inside it.
  gfx::SolidBrush border(gfx::Color::FromCOLORREF(m_borderColor, 0xFE));
  g.FillRectangle(&border, 0, 0, width, height);
  gfx::SolidBrush fill(gfx::Color::FromCOLORREF(m_fillColor, 0xFE));
  g.FillRectangle(&fill, 1, 1, width - 2, height - 2);
}

void PaintManager::DrawOverlay(HDC dc) {
  if (m_overlayText.empty() || m_overlayAlpha <= 0) return;
  const CRect box = m_overlayBox;
  const int w = box.Width(), h = box.Height();
  if (w <= 0 || h <= 0) return;
  // The overlay is composed in a layer the size of its box and blended onto the frame in one step,
  // at the overlay's alpha.
  HDC layer = gfx::CreateCompatibleDC(dc);
  HBITMAP bitmap = gfx::CreateCompatibleBitmap(dc, w, h);
  HBITMAP old = gfx::SelectObject(layer, bitmap);
  {
    gfx::Graphics g(layer);
    gfx::SolidBrush fill(gfx::Color(0xFF141414u));
    g.FillRectangle(&fill, 0, 0, w, h);
    gfx::Pen pen(gfx::Color(0xFF6D6D6Du), 2);
    g.DrawRectangle(&pen, 1, 1, w - 2, h - 2);
    if (m_progressShown > 0) {
      gfx::SolidBrush bar(Manager::GetSelectColor());
      // The bar is 4 pixels high and ends 4 pixels above the bottom edge; its length is
      // proportional: a box 208 wide has 200 pixels inside, so 50 % draws 100.
      g.FillRectangle(&bar, 4, h - 8, (w - 8) * std::min(m_progressShown, 100) / 100, 4);
    }
  }
  const unsigned format = gfx::DT_EDITCONTROL | gfx::DT_WORDBREAK | gfx::DT_VCENTER | gfx::DT_CENTER;
  CRect measure(4, 0, w - 4, h);
  // The text is measured first and centred by hand, because GDI's DT_VCENTER only centres
  // single-line text and this text wraps.
  MRender::DrawTextW(layer, measure, m_overlayText.c_str(), 0xFFFFFF, GetGDIFont(), format | gfx::DT_CALCRECT);
  const int textHeight = measure.Height();
  // Example: a box 58 high with text 30 high starts the text at 14; text taller than the box
  // starts at 0.
  CRect text(4, std::max(0, (h - textHeight) / 2), w - 4, std::max(0, (h - textHeight) / 2) + textHeight);
  MRender::DrawTextW(layer, text, m_overlayText.c_str(), 0xFFFFFF, GetGDIFont(), format);
  gfx::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = static_cast<plat::BYTE>(std::clamp(m_overlayAlpha, 0, 255));
  blend.AlphaFormat = gfx::AC_SRC_ALPHA;
  gfx::AlphaBlend(dc, box.left, box.top, w, h, layer, 0, 0, w, h, blend);
  // The old bitmap is selected back before the layer's objects are deleted.
  gfx::SelectObject(layer, old);
  gfx::DeleteObject(bitmap);
  gfx::DeleteDC(layer);
}

int PaintManager::OnPaint() {
  HWND hwnd = m_hwnd.load();
  // Returns 0 when minimised or when nothing needs repainting; BeginPaint is then never called.
  if (hwnd == nullptr || plat::IsIconic(hwnd)) return 0;
  CRect update;
  if (!plat::GetUpdateRect(hwnd, update, 0)) return 0;
  plat::PAINTSTRUCT ps;
  HDC paintDC = plat::BeginPaint(hwnd, &ps);
  CRect client;
  plat::GetClientRect(hwnd, client);
  const int width = client.Width(), height = client.Height();
  // An empty client ends the paint without drawing.
  if (paintDC == nullptr || width <= 0 || height <= 0) {
    plat::EndPaint(hwnd, &ps);
    return 0;
  }
  // An ordinary window is painted straight into its own surface, which keeps the last frame
  // outside the rectangle being repainted; only a layered window needs a frame of its own to hand
  // to UpdateLayeredWindow.  A second window-sized buffer would cost as much memory as the window.
  HDC dc = paintDC;
  gfx::Surface* back = gfx::GetDCSurface(paintDC);
  // Direct drawing only for an ordinary window whose surface covers the whole client.
  const bool direct = !m_layered && back != nullptr && back->Width() >= width && back->Height() >= height;
  if (direct) {
    // Moving to direct drawing frees a buffer left from an earlier paint.
    ReleaseBackBuffer();
  } else {
    // The buffer is made again only when the client size changed.
    if (m_backDC == nullptr || width != m_backWidth || height != m_backHeight) {
      ReleaseBackBuffer();
      m_backDC = gfx::CreateCompatibleDC(paintDC);
      m_backBitmap = MRender::CreateARGB32Bitmap(paintDC, width, height, &m_backBits);
      gfx::SelectObject(m_backDC, m_backBitmap);
      m_backWidth = width;
      m_backHeight = height;
    }
    dc = m_backDC;
    back = gfx::GetBitmapSurface(m_backBitmap);
  }
  // A requested sweep watches which images this paint draws.
  gfx::ImageCache& images = gfx::ImageCache::Shared();
  // The flag comes from the previous paint; ForgetUse starts counting which images this frame
  // draws.
  const bool sweep = m_imageSweep;
  if (sweep) images.ForgetUse();
  const std::size_t decodes = images.Decodes();
  // A layered window repaints its whole client, others only the part of it that is invalid.
  CRect paintRect = m_layered ? client : (update & client);
  // What is repainted starts transparent (a layered window shows its whole surface).
  for (int y = paintRect.top; y < paintRect.bottom; ++y) {
    std::fill(back->Row(y) + paintRect.left, back->Row(y) + paintRect.right, 0u);
  }
  // The clip is saved and restored, so no control draws outside the part being repainted.
  const int saved = gfx::SaveDC(dc);
  gfx::IntersectClipRect(dc, paintRect.left, paintRect.top, paintRect.right, paintRect.bottom);
  {
    gfx::Graphics g(dc);
    DrawBackground(g, width, height);
  }
  {
    // Areas first, then controls, so controls are drawn above areas.
    std::lock_guard<std::recursive_mutex> guard(m_areasLock);
    for (MControl* c : m_areas) c->Draw(dc, paintRect);
  }
  {
    std::lock_guard<std::recursive_mutex> guard(m_controlsLock);
    for (MControl* c : m_controls) c->Draw(dc, paintRect);
  }
  DrawCaret(dc, paintRect);
  if (m_layered) {
    // Pixels written without alpha (alpha 0 but a colour) are meant to be seen.
    for (int y = paintRect.top; y < paintRect.bottom; ++y) {
      std::uint32_t* row = back->Row(y);
      for (int x = paintRect.left; x < paintRect.right; ++x) {
        // Example: 0x00336699 becomes 0xFF336699, while 0x00000000 stays transparent.
        if ((row[x] >> 24) == 0 && (row[x] & 0x00FFFFFFu) != 0) row[x] |= 0xFF000000u;
      }
    }
  }
  // The overlay is drawn after the alpha fix, so its blended pixels keep their own alpha.
  DrawOverlay(dc);
  gfx::RestoreDC(dc, saved);
  if (m_layered) {
    const DWORD ex = static_cast<DWORD>(plat::GetWindowLongPtrW(hwnd, plat::GWL_EXSTYLE));
    // UpdateLayeredWindow needs the layered style, so it is added here when missing.
    if (!(ex & plat::WS_EX_LAYERED)) plat::SetWindowLongPtrW(hwnd, plat::GWL_EXSTYLE, ex | plat::WS_EX_LAYERED);
    const plat::SIZE size{width, height};
    const plat::POINT origin{0, 0};
    plat::BLENDFUNCTION blend;
    blend.BlendOp = plat::AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = plat::AC_SRC_ALPHA;
    plat::UpdateLayeredWindow(hwnd, paintDC, nullptr, &size, m_backDC, &origin, 0, &blend, plat::ULW_ALPHA);
  } else if (!direct) {
    // Only the repainted part is copied from the buffer to the window.
    gfx::BitBlt(paintDC, paintRect.left, paintRect.top, paintRect.Width(), paintRect.Height(), m_backDC, paintRect.left,
                paintRect.top, gfx::SRCCOPY);
  }
  plat::EndPaint(hwnd, &ps);
  if (sweep) {
    // Images this frame did not draw are released, and the sweep is done.
    images.ReleaseUnused();
    m_imageSweep = false;
  }
  if (images.Decodes() != decodes) {
    // Pictures decoded for this frame may be needed only by the control caches they were drawn
    // into: one more frame of the whole window, drawn mostly from those caches, tells which
    // images are drawn for real and releases the others.
    m_imageSweep = true;
    plat::InvalidateRect(hwnd, nullptr, 0);
  }
  // Pacing happens after EndPaint, so the window is never held in a paint while sleeping.
  Pace();
  return 1;
}

// ---------------------------------------------------------------------------- mouse and keys

int PaintManager::OnMouseMove(unsigned flags, CPoint pt) {
  HWND hwnd = m_hwnd.load();
  // Leave and hover tracking is armed once per entry of the pointer; OnMouseLeave clears
  // m_tracking so it is armed again on the next move.
  if (!m_tracking && hwnd != nullptr) {
    plat::TRACKMOUSEEVENT track;
    track.dwFlags = plat::TME_HOVER | plat::TME_LEAVE;
    track.hwndTrack = hwnd;
    track.dwHoverTime = 400;
    m_tracking = plat::TrackMouseEvent(&track) ? 1 : 0;
  }
  // A held left button drops a drag that was armed on the press.
  if (m_dragArmed && (flags & plat::MK_LBUTTON)) {
    // Dragging a control's picture needs a drag-and-drop service, which this platform lacks;
    // the press simply goes on as one.
    m_dragArmed = 0;
    if (m_dragBitmap != nullptr) gfx::DeleteObject(m_dragBitmap);
    m_dragBitmap = nullptr;
  }
  // While the pointer stays inside a hover control that accepts it, that control alone gets the
  // move.
  if (m_hover != nullptr && m_hover->PtInRect(pt) && m_hover->OnCheckMouseResponse(flags, pt) && m_tracking) {
    m_hover->OnMouseMove(flags, pt);
    return 1;
  }
  ClearTooltip();
  // While the left button is held, the hover does not change, so the pressed control gets the
  // release.
  if (m_leftPressed) return 0;
  if (!m_tracking) {
    m_hover = nullptr;
    return 0;
  }
  MControl* hover = nullptr;
  // Every control sees the move so the ones the pointer left can drop their hover look; the last
  // one that contains the point and responds becomes the hover, which is the one drawn on top.
  for (std::size_t i = 0;; ++i) {
    MControl* c = ControlAt(i);
    if (c == nullptr) break;
    c->OnMouseMove(flags, pt);
    if (c->PtInRect(pt) && c->GetRresponse()) hover = c;
  }
  m_hover = hover;
  return 1;
}

int PaintManager::OnMouseLeave() {
  // The tooltip is emptied and hidden.
  ClearTooltip();
  if (m_tooltip) m_tooltip->Hide();
  m_tracking = 0;
  // The hover control gets a move at (-1, -1) to drop its hover look; while the left button is
  // held it keeps the hover for the release.
  if (!m_leftPressed && m_hover != nullptr) {
    m_hover->OnMouseMove(0, CPoint(-1, -1));
    m_hover = nullptr;
  }
  return 1;
}

int PaintManager::RouteButtonDown(unsigned flags, CPoint pt, bool right) {
  // Focus not on the pressed control is dropped before the press is routed.
  if (m_focus != m_hover) {
    if (m_focus != nullptr) m_focus->SetControlFocus(0);
    m_focus = nullptr;
  }
  // A press reaches only the hover control, and only when it is visible, responds and accepts the
  // point; it then becomes the focus without a SetControlFocus call.
  MControl* hover = m_hover;
  if (hover != nullptr && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(pt) &&
      hover->OnCheckMouseResponse(flags, pt)) {
    if (right) {
      m_rightPressed = 1;
    } else {
      if (hover->IsDragDrop() && hover->IsEnabled()) {
        m_dragArmed = 1;
        m_dragStart = pt;
        if (m_dragBitmap != nullptr) gfx::DeleteObject(m_dragBitmap);
        m_dragBitmap = hover->GetControlDropBitmap();
      }
      m_leftPressed = 1;
    }
    m_focus = hover;
    if (right) {
      hover->OnRButtonDown(flags, pt);
    } else {
      hover->OnLButtonDown(flags, pt);
    }
    // The handler may have removed the control.
    if (!m_captured && m_hover != nullptr && m_hover->OnCheckMouseResponse(flags, pt)) SetCapture();
    return 1;
  }
  // A press no control took inside the caption rectangle is handed to the system as a caption
  // press, so the window moves; the capture is dropped first.
  if (!right && m_wndDrag && m_captionRect.PtInRect(pt)) {
    ReleaseCapture();
    SendMessageW(plat::WM_NCLBUTTONDOWN, static_cast<WPARAM>(plat::HTCAPTION), 0);
  }
  return 0;
}

int PaintManager::RouteButtonUp(unsigned flags, CPoint pt, bool right) {
  // The capture and the pressed flags are always cleared, even when no control gets the release.
  if (m_captured) ReleaseCapture();
  if (right) {
    m_rightPressed = 0;
  } else {
    m_leftPressed = 0;
    m_dragArmed = 0;
  }
  MControl* hover = m_hover;
  if (hover == nullptr) return 0;
  // The rectangle is taken before the handler, which may move or remove the control.
  const CRect had = hover->GetRect();
  if (hover->IsVisible() && hover->GetRresponse()) {
    if (right) {
      hover->OnRButtonUp(flags, pt);
    } else {
      // The release goes to the hover control even outside its rectangle, so it can tell a click
      // inside from a release elsewhere.
      hover->OnLButtonUp(flags, pt);
    }
  }
  // A release outside the control drops the hover, unless the handler already changed it.
  if (!had.PtInRect(pt) && m_hover == hover) m_hover = nullptr;
  return 1;
}

int PaintManager::OnLButtonDown(unsigned flags, CPoint pt) {
  return RouteButtonDown(flags, pt, false);
}
int PaintManager::OnRButtonDown(unsigned flags, CPoint pt) {
  return RouteButtonDown(flags, pt, true);
}
int PaintManager::OnLButtonUp(unsigned flags, CPoint pt) {
  return RouteButtonUp(flags, pt, false);
}
int PaintManager::OnRButtonUp(unsigned flags, CPoint pt) {
  return RouteButtonUp(flags, pt, true);
}

int PaintManager::OnLButtonDblClk(unsigned flags, CPoint pt) {
  // Same routing as a release: only the hover control gets the double click, and the hover is
  // dropped when the point lies outside it.
  MControl* hover = m_hover;
  if (hover == nullptr) return 0;
  const CRect had = hover->GetRect();
  if (hover->IsVisible() && hover->GetRresponse()) hover->OnLButtonDblClk(flags, pt);
  if (!had.PtInRect(pt) && m_hover == hover) m_hover = nullptr;
  return 1;
}

int PaintManager::OnMouseWheel(unsigned, short delta, CPoint screenPt) {
  HWND hwnd = m_hwnd.load();
  CPoint pt = screenPt;
  // The wheel point arrives in screen coordinates.
  if (hwnd != nullptr) plat::ScreenToClient(hwnd, pt);
  // Whole notches only: a delta of 240 gives 2 notches up, and a delta of 60 gives none and is
  // dropped.
  const int notches = std::abs(delta) / plat::WHEEL_DELTA;
  const unsigned down = delta <= 0 ? 1 : 0;
  int taken = 0;
  for (int n = 0; n < notches; ++n) {
    MControl* hover = m_hover;
    // Each notch is offered to the hover control first, then to the others in list order until one
    // takes it.
    int r = hover != nullptr ? hover->OnScroll(1, down, pt) : 0;
    for (std::size_t i = 0; r == 0; ++i) {
      MControl* c = ControlAt(i);
      if (c == nullptr) break;
      if (c != hover) r = c->OnScroll(1, down, pt);
    }
    if (r != 0) taken = 1;
  }
  // 1 when any notch was taken.
  return taken;
}

int PaintManager::OnKeyDown(unsigned vk, LPARAM) {
  const unsigned modifiers = CurrentModifiers();
  MControl* hover = m_hover;
  // The hover control gets the key first; the others follow in list order until one takes it.
  if (hover != nullptr && hover->OnKeyDown(vk, 1, modifiers)) return 1;
  // The others, once each: the hover control has had the key already.
  for (std::size_t i = 0;; ++i) {
    MControl* c = ControlAt(i);
    if (c == nullptr) break;
    if (c != hover && c->OnKeyDown(vk, 1, modifiers)) return 1;
  }
  return 0;
}

int PaintManager::OnNcActivate(int active) {
  // On deactivation all mouse state is reset, because the release and leave messages may never
  // reach this window.
  m_active = active ? 1 : 0;
  if (!active) {
    m_tracking = 0;
    m_captured = 0;
    if (m_hover != nullptr) {
      // A pressed hover control gets a release at (-1, -1), outside the client area; any other
      // hover control gets a move there.
      if (m_leftPressed) {
        m_leftPressed = 0;
        m_hover->OnLButtonUp(0, CPoint(-1, -1));
      } else {
        m_hover->OnMouseMove(0, CPoint(-1, -1));
      }
    }
    m_leftPressed = 0;
    m_hover = nullptr;
  }
  // Repainted in both directions, so the window can show its active or inactive look.
  Invalidate();
  return 1;
}

}  // namespace Tessel
