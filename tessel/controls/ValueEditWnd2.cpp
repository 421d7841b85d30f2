/*
 * Superclasses the native Edit. RegisterWindowClass copies Edit's class under a new name, with
 * WndProc in place of Edit's procedure, which it keeps in g_editProc for forwarding. Each window
 * carries its owning object in a window property, so the static WndProc can route reflected
 * notifications and keys to the Listener and pass everything else to Edit. The setters act only
 * once Create has made the window, and m_quiet mutes reports while the object places, hides or
 * destroys it.
 */
#include "tessel/controls/ValueEditWnd2.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiObject.h"
#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/LastError.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowStyles.h"

namespace Tessel {
namespace {

constexpr const wchar_t* kSelfProp = L"TesselValueEdit";
// What the window of a dialog reflects back to the child that sent it.
constexpr plat::UINT kReflect = 0x2000;

// Shared by every window of the class; every message ends up forwarded here unless WndProc answers
// it.
plat::WNDPROC g_editProc = nullptr;

}  // namespace

bool ValueEditWnd2::RegisterWindowClass() {
  plat::WNDCLASSEXW existing;
  if (plat::GetClassInfoExW(nullptr, kClassName, &existing) != 0) {
    // A class registered earlier still needs Edit's procedure for forwarding, so it is looked up
    // again.
    if (g_editProc == nullptr) {
      plat::WNDCLASSEXW edit;
      if (plat::GetClassInfoExW(nullptr, plat::WC_EDITW, &edit) == 0) return false;
      g_editProc = edit.lpfnWndProc;
    }
    return true;
  }
  plat::WNDCLASSEXW cls;
  if (plat::GetClassInfoExW(nullptr, plat::WC_EDITW, &cls) == 0) return false;
  g_editProc = cls.lpfnWndProc;
  cls.lpszClassName = kClassName;
  cls.lpfnWndProc = &ValueEditWnd2::WndProc;
  // A class that was registered in between still counts as success.
  if (plat::RegisterClassExW(&cls) == 0) return plat::GetLastError() == plat::ERROR_CLASS_ALREADY_EXISTS;
  return true;
}

ValueEditWnd2::ValueEditWnd2(Listener* listener) : m_listener(listener) {}

ValueEditWnd2::~ValueEditWnd2() {
  if (IsCreated()) {
    // Muted and unlinked before DestroyWindow, so messages sent during destruction no longer reach
    // this object.
    m_quiet = 1;
    plat::RemovePropW(m_hwnd, kSelfProp);
    plat::DestroyWindow(m_hwnd);
  }
  m_hwnd = nullptr;
  if (m_brush != nullptr) gfx::DeleteObject(m_brush);
}

bool ValueEditWnd2::Create(plat::HWND parent, plat::DWORD style, const CRect& rect, unsigned id) {
  if (IsCreated()) return true;
  if (parent == nullptr || !RegisterWindowClass()) return false;
  m_quiet = 1;
  // WS_VISIBLE is removed so the editor starts hidden; the id goes in the menu argument, as Win32
  // expects for child windows.
  m_hwnd = plat::CreateWindowExW(0, kClassName, L"", (style | plat::WS_CHILD) & ~plat::WS_VISIBLE, rect.left, rect.top,
                                 rect.Width(), rect.Height(), parent, reinterpret_cast<plat::HMENU>(std::uintptr_t{id}),
                                 nullptr, nullptr);
  // The property is set only after creation, so messages during CreateWindowExW go straight to
  // Edit.
  if (m_hwnd != nullptr) plat::SetPropW(m_hwnd, kSelfProp, this);
  m_quiet = 0;
  return m_hwnd != nullptr;
}

void ValueEditWnd2::SetColors(plat::COLORREF text, plat::COLORREF background) {
  m_textColor = text;
  // The previous brush is freed before the new one replaces it.
  if (m_brush != nullptr) gfx::DeleteObject(m_brush);
  m_brush = gfx::CreateSolidBrush(background);
}

void ValueEditWnd2::SetFont(gfx::HFONT font) {
  if (IsCreated()) plat::SendMessageW(m_hwnd, plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(font), 1);
}

void ValueEditWnd2::SetLimit(int characters) {
  if (IsCreated()) plat::SendMessageW(m_hwnd, plat::EM_LIMITTEXT, static_cast<plat::WPARAM>(characters), 0);
}

void ValueEditWnd2::SetMargins(int left, int right) {
  if (IsCreated()) {
    plat::SendMessageW(m_hwnd, plat::EM_SETMARGINS, plat::EC_LEFTMARGIN | plat::EC_RIGHTMARGIN,
                       static_cast<plat::LPARAM>(plat::MAKELONG(left, right)));
  }
}

void ValueEditWnd2::SetText(const plat::CString& text) {
  if (IsCreated()) plat::SetWindowTextW(m_hwnd, text.c_str());
}

plat::CString ValueEditWnd2::GetText() const {
  return IsCreated() ? plat::GetWindowTextString(m_hwnd) : plat::CString();
}

void ValueEditWnd2::ShowAt(const CRect& rect, bool enabled) {
  if (!IsCreated()) return;
  m_quiet = 1;
  plat::SetWindowPos(m_hwnd, plat::HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(),
                     plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
  plat::EnableWindow(m_hwnd, enabled ? 1 : 0);
  plat::ShowWindow(m_hwnd, plat::SW_SHOWNOACTIVATE);
  // Selects all the text so that typing replaces it.
  plat::SendMessageW(m_hwnd, plat::EM_SETSEL, 0, -1);
  plat::SetFocus(m_hwnd);
  m_quiet = 0;
}

void ValueEditWnd2::Hide() {
  if (!IsCreated()) return;
  m_quiet = 1;
  plat::HWND parent = plat::GetParent(m_hwnd);
  // Focus leaves the editor while it is muted, so its kill-focus is not reported as a commit.
  if (plat::GetFocus() == m_hwnd && parent != nullptr) plat::SetFocus(parent);
  plat::ShowWindow(m_hwnd, plat::SW_HIDE);
  m_quiet = 0;
}

bool ValueEditWnd2::IsShown() const {
  return IsCreated() && plat::IsWindowVisible(m_hwnd);
}

plat::LRESULT ValueEditWnd2::WndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = static_cast<ValueEditWnd2*>(plat::GetPropW(hwnd, kSelfProp));
  if (self != nullptr) {
    switch (msg) {
      case plat::WM_COMMAND + kReflect: {
        // The notification code is the high word of wParam.
        const auto code = plat::HIWORD(static_cast<std::uintptr_t>(wParam));
        if (self->m_quiet || self->m_listener == nullptr) return 0;
        if (code == plat::EN_CHANGE) {
          self->m_listener->OnValueEditChange(self);
        } else if (code == plat::EN_KILLFOCUS && self->IsShown()) {
          self->m_listener->OnValueEditDone(self, true);
        }
        return 0;
      }
      case plat::WM_CTLCOLOREDIT + kReflect:
      case plat::WM_CTLCOLORSTATIC + kReflect:
        // Until SetColors has run, the colour messages return 0.
        if (self->m_brush == nullptr) return 0;
        gfx::SetTextColor(reinterpret_cast<gfx::HDC>(wParam), self->m_textColor);
        return reinterpret_cast<plat::LRESULT>(self->m_brush);
      case plat::WM_KEYDOWN:
        if ((wParam == plat::VK_RETURN || wParam == plat::VK_ESCAPE) && !self->m_quiet && self->m_listener) {
          self->m_listener->OnValueEditDone(self, wParam == plat::VK_RETURN);
          return 0;
        }
        break;
      case plat::WM_NCDESTROY:
        plat::RemovePropW(hwnd, kSelfProp);
        // Clearing the handle makes IsCreated false, so the destructor skips DestroyWindow for a
        // window that is already gone.
        self->m_hwnd = nullptr;
        break;
      default:
        break;
    }
  }
  return plat::CallWindowProcW(g_editProc, hwnd, msg, wParam, lParam);
}

}  // namespace Tessel
