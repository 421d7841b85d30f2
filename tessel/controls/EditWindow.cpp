/*
 * Wraps a child window of a superclass of the system EDIT class. RegisterSuperclass copies the
 * system class under a new name with Proc as its procedure, and Create stores the object in the
 * window's user data. Proc passes reflected change and colour messages, focus loss, and Enter,
 * Escape and space to the owner before chaining to the system procedure. Show creates the window
 * on first use or after the parent changed, and Hide and Destroy hand the focus back to the
 * parent. A quiet counter keeps programmatic text changes from the owner.
 */
#include "tessel/controls/EditWindow.h"

#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowStyles.h"

namespace Tessel {
namespace {

// The procedure of the system class every superclass chains to.
plat::WNDPROC g_editProc = nullptr;

// Reflected notifications come back to the edit as the parent's message + 0x2000.
constexpr plat::UINT kReflect = 0x2000;

}  // namespace

EditWindow::EditWindow(const wchar_t* className) : m_className(className != nullptr ? className : kClassName) {}

EditWindow::~EditWindow() {
  Destroy();
  if (m_font != nullptr) gfx::DeleteObject(m_font);
  if (m_brush != nullptr) gfx::DeleteObject(m_brush);
}

bool EditWindow::RegisterSuperclass(const wchar_t* className) {
  if (className == nullptr || *className == 0) return false;
  plat::WNDCLASSEXW edit;
  if (!plat::GetClassInfoExW(nullptr, plat::WC_EDITW, &edit) || edit.lpfnWndProc == nullptr) return false;
  g_editProc = edit.lpfnWndProc;
  plat::WNDCLASSEXW cls = edit;
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = &EditWindow::Proc;
  cls.lpszClassName = className;
  // hInstance is cleared in the copy, and a name that already exists counts as success, so every
  // Create may call this.
  cls.hInstance = nullptr;
  if (plat::RegisterClassExW(&cls) != 0) return true;
  return plat::GetLastError() == plat::ERROR_CLASS_ALREADY_EXISTS;
}

void EditWindow::SetStyle(plat::DWORD style) {
  if (style == m_style) return;
  m_style = style;
  if (m_hwnd == nullptr) return;
  // The edit reads its styles when it is made: a new window carries the new ones.
  const bool shown = m_shown;
  const plat::HWND parent = m_parent;
  // The new window takes its id, text, enabled state and position relative to the parent from the
  // old one.
  const auto id = static_cast<unsigned>(plat::GetWindowLongPtrW(m_hwnd, plat::GWLP_ID));
  const plat::CString text = GetText();
  plat::RECT r{};
  plat::GetWindowRect(m_hwnd, &r);
  plat::POINT origin{r.left, r.top};
  plat::ScreenToClient(parent, &origin);
  const CRect rect(origin.x, origin.y, origin.x + (r.right - r.left), origin.y + (r.bottom - r.top));
  const bool enabled = plat::IsWindowEnabled(m_hwnd) != 0;
  Destroy();
  // A hidden editor is only destroyed, and the next Show creates it with the new styles. The null
  // font makes Show reuse the copy already kept.
  if (shown) Show(parent, id, rect, nullptr, text, m_leftMargin, m_rightMargin, enabled);
}

void EditWindow::SetLimit(int chars) {
  m_limit = chars < 0 ? 0 : chars;
  if (m_hwnd != nullptr) plat::SendMessageW(m_hwnd, plat::EM_LIMITTEXT, static_cast<plat::WPARAM>(m_limit), 0);
}

void EditWindow::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  if (m_hwnd != nullptr) plat::SendMessageW(m_hwnd, plat::EM_SETREADONLY, readOnly ? 1 : 0, 0);
}

void EditWindow::SetColors(plat::COLORREF text, plat::COLORREF back) {
  m_textColor = text;
  // The brush is dropped only when the background really changes; the next colour message creates
  // a new one.
  if (back != m_backColor && m_brush != nullptr) {
    gfx::DeleteObject(m_brush);
    m_brush = nullptr;
  }
  m_backColor = back;
  if (m_hwnd != nullptr) plat::InvalidateRect(m_hwnd, nullptr, 1);
}

bool EditWindow::Create(plat::HWND parent, unsigned id) {
  if (parent == nullptr || !plat::IsWindow(parent)) return false;
  if (!RegisterSuperclass(m_className.c_str())) return false;
  // Made with zero size, which Show sets later; a limit or read-only state set before the window
  // existed is replayed on it.
  m_hwnd = plat::CreateWindowExW(0, m_className.c_str(), L"", plat::WS_CHILD | m_style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<plat::HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  if (m_hwnd == nullptr) return false;
  m_parent = parent;
  // Proc finds this object through the user data; until it is set, messages go straight to the
  // system procedure.
  plat::SetWindowLongPtrW(m_hwnd, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  if (m_limit > 0) plat::SendMessageW(m_hwnd, plat::EM_LIMITTEXT, static_cast<plat::WPARAM>(m_limit), 0);
  if (m_readOnly) plat::SendMessageW(m_hwnd, plat::EM_SETREADONLY, 1, 0);
  return true;
}

void EditWindow::ApplyFont(gfx::HFONT font) {
  if (font != nullptr) {
    // A copy: the control may drop its font (a new title does) while the editor is open.
    gfx::LOGFONTW lf;
    if (gfx::GetObjectW(font, sizeof lf, &lf) != 0) {
      gfx::HFONT copy = gfx::CreateFontIndirectW(&lf);
      if (copy != nullptr) {
        if (m_hwnd != nullptr) plat::SendMessageW(m_hwnd, plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(copy), 0);
        if (m_font != nullptr) gfx::DeleteObject(m_font);
        m_font = copy;
        return;
      }
    }
  }
  // With no font, or when the copy fails, the window gets the copy already kept, if there is one.
  if (m_hwnd != nullptr && m_font != nullptr) {
    plat::SendMessageW(m_hwnd, plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(m_font), 0);
  }
}

bool EditWindow::Show(plat::HWND parent, unsigned id, const CRect& rect, gfx::HFONT font, const plat::CString& text,
                      int leftMargin, int rightMargin, bool enabled) {
  // A window destroyed from outside, or one belonging to another parent, is dropped and made anew.
  if (m_hwnd != nullptr && (!plat::IsWindow(m_hwnd) || m_parent != parent)) Destroy();
  if (m_hwnd == nullptr && !Create(parent, id)) return false;
  ApplyFont(font);
  plat::MoveWindow(m_hwnd, rect.left, rect.top, rect.Width(), rect.Height(), 0);
  m_leftMargin = leftMargin;
  m_rightMargin = rightMargin;
  if (leftMargin > 0 || rightMargin > 0) {
    plat::SendMessageW(m_hwnd, plat::EM_SETMARGINS, plat::EC_LEFTMARGIN | plat::EC_RIGHTMARGIN,
                       plat::MAKELONG(leftMargin, rightMargin));
  }
  plat::EnableWindow(m_hwnd, enabled ? 1 : 0);
  // The text is set quietly, so the owner hears no change. The whole text is then selected, and
  // the window shows without activating and takes the focus.
  SetText(text);
  SelectAll();
  m_shown = true;
  plat::ShowWindow(m_hwnd, plat::SW_SHOWNA);
  plat::SetFocus(m_hwnd);
  return true;
}

void EditWindow::Move(const CRect& rect) {
  if (m_hwnd != nullptr) plat::MoveWindow(m_hwnd, rect.left, rect.top, rect.Width(), rect.Height(), 1);
}

void EditWindow::Hide() {
  if (m_hwnd == nullptr) {
    m_shown = false;
    return;
  }
  // Not shown first: the loss of the focus below is ours and tells the owner nothing.
  m_shown = false;
  if (plat::GetFocus() == m_hwnd && m_parent != nullptr) plat::SetFocus(m_parent);
  plat::ShowWindow(m_hwnd, plat::SW_HIDE);
}

plat::CString EditWindow::GetText() const {
  return m_hwnd != nullptr ? plat::GetWindowTextString(m_hwnd) : plat::CString();
}

void EditWindow::SetText(const plat::CString& text) {
  if (m_hwnd == nullptr) return;
  ++m_quiet;
  plat::SetWindowTextW(m_hwnd, text.c_str());
  --m_quiet;
}

void EditWindow::SelectAll() {
  if (m_hwnd != nullptr) plat::SendMessageW(m_hwnd, plat::EM_SETSEL, 0, -1);
}

void EditWindow::Destroy() {
  m_shown = false;
  if (m_hwnd == nullptr) return;
  const plat::HWND hwnd = m_hwnd;
  // Cleared before DestroyWindow, so the WM_NCDESTROY check in Proc does not match. The user data
  // is cleared too, so messages during destruction reach only the system procedure, and the focus
  // moves to the parent first.
  m_hwnd = nullptr;
  if (plat::IsWindow(hwnd)) {
    plat::SetWindowLongPtrW(hwnd, plat::GWLP_USERDATA, 0);
    if (plat::GetFocus() == hwnd && m_parent != nullptr) plat::SetFocus(m_parent);
    plat::DestroyWindow(hwnd);
  }
}

plat::LRESULT EditWindow::Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = reinterpret_cast<EditWindow*>(plat::GetWindowLongPtrW(hwnd, plat::GWLP_USERDATA));
  const plat::WNDPROC base = g_editProc != nullptr ? g_editProc : &plat::EditWndProc;
  if (self == nullptr) return plat::CallWindowProcW(base, hwnd, msg, wParam, lParam);
  switch (msg) {
    case plat::WM_COMMAND + kReflect:
      // Only the user's edits reach the owner; changes made through SetText arrive while m_quiet
      // is above 0.
      if (plat::HIWORD(wParam) == plat::EN_CHANGE && self->m_quiet == 0 && self->m_owner != nullptr) {
        self->m_owner->OnEditChanged(*self);
      }
      return 0;
    case plat::WM_CTLCOLOREDIT + kReflect:
    case plat::WM_CTLCOLORSTATIC + kReflect: {
      gfx::SetTextColor(reinterpret_cast<gfx::HDC>(wParam), self->m_textColor);
      if (self->m_brush == nullptr) self->m_brush = gfx::CreateSolidBrush(self->m_backColor);
      return reinterpret_cast<plat::LRESULT>(self->m_brush);
    }
    case plat::WM_KILLFOCUS: {
      // The system procedure handles the loss first. The owner is told only while the editor is
      // shown, which is why Hide resets m_shown before moving the focus.
      const plat::LRESULT r = plat::CallWindowProcW(base, hwnd, msg, wParam, lParam);
      if (self->m_shown && self->m_owner != nullptr) self->m_owner->OnEditFocusLost(*self);
      return r;
    }
    case plat::WM_KEYDOWN: {
      const bool singleLine = (self->m_style & plat::ES_MULTILINE) == 0;
      const bool offered =
          wParam == plat::VK_SPACE || (singleLine && (wParam == plat::VK_RETURN || wParam == plat::VK_ESCAPE));
      if (offered && self->m_owner != nullptr && self->m_owner->OnEditKey(*self, static_cast<unsigned>(wParam))) {
        // The character the key makes is the owner's too.
        self->m_swallowChar = wParam == plat::VK_SPACE ? L' ' : 0;
        return 0;
      }
      break;
    }
    case plat::WM_CHAR:
      // Only the character right after a taken space is swallowed; any other character resets the
      // flag.
      if (self->m_swallowChar != 0 && wParam == static_cast<plat::WPARAM>(self->m_swallowChar)) {
        self->m_swallowChar = 0;
        return 0;
      }
      self->m_swallowChar = 0;
      // A single-line field has no use for Enter and Escape characters.
      if ((wParam == L'\r' || wParam == 27) && (self->m_style & plat::ES_MULTILINE) == 0) return 0;
      break;
    case plat::WM_NCDESTROY:
      // A window destroyed from outside, for example together with its parent, leaves the object
      // without a window; the check skips windows Destroy already let go.
      if (self->m_hwnd == hwnd) {
        self->m_hwnd = nullptr;
        self->m_shown = false;
      }
      break;
    default:
      break;
  }
  return plat::CallWindowProcW(base, hwnd, msg, wParam, lParam);
}

}  // namespace Tessel
