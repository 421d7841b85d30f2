/*
 * Implements a popup menu window. Its entries are created by name through the paint manager and
 * stacked vertically by SetMenuPoint, which sizes the window to fit and keeps it inside the work
 * area. Title, visibility, enable and check changes are keyed by a decimal id string and queued in
 * m_pending. InitUI applies them, during creation, to the items that exist at that moment. Window
 * messages go first to a few local handlers, then to the paint manager, then to MWindow. An item
 * click posts the owner's notify message and closes the menu, and losing activation also closes
 * it. After its window is destroyed, the object deletes itself unless its destructor is already
 * running.
 */
#include "tessel/core/MenuWnd.h"

#include <algorithm>
#include <cwchar>

#include "platform/window/LayeredWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Screen.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MenuItem.h"

namespace Tessel {

MenuWnd::MenuWnd(MObject* parent) : m_parentObject(parent) {}

MenuWnd::~MenuWnd() {
  // The flag is set before the window is destroyed, so the PostNcDestroy that destruction triggers
  // does not delete this object a second time.
  m_deleting = true;
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) plat::DestroyWindow(m_hWnd);
}

int MenuWnd::Create(HWND owner, CPoint at, unsigned notifyMsg, int size) {
  m_menuWidth = size;
  // This overload also sets the menu's back colours before creating the window.
  m_paintManager.SetBackColor(0x515151, 0x35291E);
  return Create(owner, at, notifyMsg);
}

int MenuWnd::Create(HWND owner, CPoint at, unsigned notifyMsg) {
  m_owner = owner;
  m_notifyMsg = notifyMsg;
  // Drawn at its owner's scale; its measures below stay given at 100 %.
  m_paintManager.SetScale(PaintManager::ScaleForOwner(owner));
  // The window starts as a width-by-width square. SetMenuPoint later gives it the real height; for
  // example, size 200 at 150 % gives 300.
  const int width = m_paintManager.Scaled(m_menuWidth);
  MWindow::Create(owner, L"Menu Window", 0x80B, 0, CRect(at.x, at.y, at.x + width, at.y + width));
  return m_hWnd != nullptr && plat::IsWindow(m_hWnd) ? 1 : 0;
}

int MenuWnd::Create(HWND owner, CPoint at, unsigned notifyMsg, CString backImage, int corner, int size,
                    enumBackMode mode) {
  m_paintManager.LoadBKImage(backImage);
  m_paintManager.SetBackMode(mode, corner);
  m_menuWidth = size;
  return Create(owner, at, notifyMsg);
}

MenuItem* MenuWnd::AddItem(const CString& text, unsigned id) {
  // The control is created by class name. Anything that is not a MenuItem yields null, and AddMenu
  // then returns without laying out.
  auto* item = dynamic_cast<MenuItem*>(m_paintManager.CreateControl(L"MenuItem", id, CRect(), text.c_str(), 1, 1));
  if (item == nullptr) return nullptr;
  // Items take the font set by SetMenuFont at the moment they are added; a later SetMenuFont
  // leaves existing items as they are.
  item->SetFont(m_fontName.c_str(), m_fontSize, static_cast<gfx::FontStyle>(m_fontStyle));
  return item;
}

int MenuWnd::AddMenu(CString text, unsigned id, CString iconFile, int, int) {
  MenuItem* item = AddItem(text, id);
  if (item == nullptr) return -1;
  if (!iconFile.empty()) item->SetImage(iconFile.c_str(), 4);
  // Layout reruns after every addition, so the window's height follows the item count.
  SetMenuPoint();
  return -1;
}

int MenuWnd::AddMenu(CString text, unsigned id, int iconResId, int, int) {
  MenuItem* item = AddItem(text, id);
  if (item == nullptr) return -1;
  // An icon resource id of -1 means no icon.
  if (iconResId != -1) item->SetImage(static_cast<unsigned>(iconResId), L"PNG", 4);
  SetMenuPoint();
  return -1;
}

int MenuWnd::AddSeparator(unsigned id, CString image) {
  MenuItem* item = AddItem(L"", id);
  if (item == nullptr) return -1;
  item->SetSeparator(1);
  if (!image.empty()) item->SetImage(image.c_str(), 1);
  SetMenuPoint();
  return -1;
}

MenuWnd::PendingChange& MenuWnd::Pending(const CString& id) {
  // The id is parsed as decimal; text with no leading digits parses as 0. Repeated calls for the
  // same id merge into one entry.
  const unsigned value = static_cast<unsigned>(std::wcstoul(id.c_str(), nullptr, 10));
  for (PendingChange& p : m_pending) {
    if (p.id == value) return p;
  }
  // Each -1 field, and hasTitle false, leaves that property untouched in InitUI.
  m_pending.push_back(PendingChange{value, CString(), false, -1, -1, -1});
  return m_pending.back();
}

void MenuWnd::SetItemTitle(CString id, CString title) {
  PendingChange& p = Pending(id);
  p.title = title;
  p.hasTitle = true;
}
void MenuWnd::SetItemVisible(CString id, int visible) {
  Pending(id).visible = visible;
}
void MenuWnd::SetItemEnable(CString id, int enable) {
  Pending(id).enabled = enable;
}
void MenuWnd::SetItemCheck(CString id, int check) {
  Pending(id).check = check;
}

std::vector<MenuItem*> MenuWnd::GetItems() {
  std::vector<MenuItem*> items;
  for (MControl* c : m_paintManager.GetControls()) {
    if (auto* item = dynamic_cast<MenuItem*>(c)) items.push_back(item);
  }
  return items;
}

void MenuWnd::SetMenuPoint() {
  const std::vector<MenuItem*> items = GetItems();
  if (items.empty()) return;
  // The measures are given at 100 % and laid out at the menu's scale.
  auto scaled = [this](int length) { return m_paintManager.Scaled(length); };
  const int width = scaled(m_menuWidth), itemHeight = scaled(m_itemHeight), indent = scaled(m_textIndent);
  // A margin of 0 means the default of 2.
  const int top = scaled(m_topMargin != 0 ? m_topMargin : 2);
  const int bottom = scaled(m_bottomMargin != 0 ? m_bottomMargin : 2);
  // For example, at 100 % with item height 24, an item spans 2..26. A following separator is drawn
  // at 27..28 and moves y on to 30, so the height is 32.
  int y = top;
  for (MenuItem* item : items) {
    item->SetFrameWidth(scaled(m_itemFrameWidth));
    const CRect old = item->GetRect();
    CRect r;
    // Hidden items get an empty rectangle and take no vertical space.
    if (!item->IsVisible()) {
      r.SetRectEmpty();
    } else if (item->IsSeparator()) {
      r = CRect(indent + scaled(1), y + scaled(1), width - scaled(1), y + scaled(2));
      y += scaled(4);
    } else {
      r = CRect(scaled(2), y, width - scaled(2), y + itemHeight);
      y += itemHeight;
      item->SetTextIndent(indent);
      if (m_highlight != nullptr) {
        item->SetHighlightImage(m_highlight->GetImage(), m_highlight->frameWidth, m_highlight->frameHeight);
      } else {
        item->SetHighlightColor(m_highlightColor);
      }
      if (m_icon != nullptr) item->SetIconImage(m_icon->GetImage(), m_icon->frameWidth, m_icon->frameHeight);
    }
    // Only items whose rectangle changed are moved and repainted. The union of old and new also
    // repaints the area the item left.
    if (!(r == old)) {
      item->SetControlRect(r);
      item->SetUpdate(0, 0);
      if (item->IsVisible()) item->UpdateControl(old | r, 1, 0);
    }
  }
  // Kept inside the work area: a menu opened near the screen's edge would be cut off by it.
  const int height = y + bottom;
  CRect placed;
  GetWindowRect(placed);
  plat::RECT work{};
  plat::GetWorkArea(&work.left, &work.top, &work.right, &work.bottom);
  int left = placed.left, topEdge = placed.top;
  // The clamp runs only for a non-empty work area. For example, with a work area right edge of
  // 1920, width 200 and left 1800, left becomes 1720. A menu wider than the area is pinned to
  // work.left.
  if (work.right > work.left && work.bottom > work.top) {
    left = std::max(static_cast<int>(work.left), std::min(left, static_cast<int>(work.right) - width));
    topEdge = std::max(static_cast<int>(work.top), std::min(topEdge, static_cast<int>(work.bottom) - height));
  }
  SetWindowPos(nullptr, left, topEdge, width, height, plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
  m_paintManager.Invalidate();
}

void MenuWnd::SetupBackTranslucent() {
  if (m_hWnd == nullptr) return;
  // Alpha takes precedence over the colour key. With neither set, the extended style is left
  // alone.
  if (m_alpha != 255) {
    ModifyExStyle(0, plat::WS_EX_LAYERED);
    plat::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<plat::BYTE>(m_alpha), plat::LWA_ALPHA);
  } else if (m_colorKey != 0xFFFFFF) {
    ModifyExStyle(0, plat::WS_EX_LAYERED);
    plat::SetLayeredWindowAttributes(m_hWnd, m_colorKey, 255, plat::LWA_COLORKEY);
  }
}

long MenuWnd::SendMessageToParent(unsigned msg, unsigned code, unsigned wParam, long lParam) {
  // A control parent gets OnMessage, any other parent gets OnBaseMessage, and no parent yields 0.
  auto* control = dynamic_cast<MControl*>(m_parentObject);
  if (control != nullptr) return control->OnMessage(msg, code, wParam, lParam);
  return m_parentObject != nullptr ? m_parentObject->OnBaseMessage(msg, code, wParam, lParam) : 0;
}

void MenuWnd::SetMenuFont(const CString& name, int size, int style) {
  m_fontName = name;
  m_fontSize = size;
  m_fontStyle = style;
}

void MenuWnd::SetMenuMargin(int top, int bottom) {
  m_topMargin = top;
  m_bottomMargin = bottom;
}

int MenuWnd::SetHighlightImage(const wchar_t* file) {
  // A failed load leaves m_highlight null, and SetMenuPoint then falls back to the highlight
  // colour.
  m_highlight = m_paintManager.AddImgResInfo(file, 1);
  return m_highlight != nullptr ? 1 : 0;
}

int MenuWnd::SetIconImage(const wchar_t* file) {
  m_icon = m_paintManager.AddImgResInfo(file, 1);
  return m_icon != nullptr ? 1 : 0;
}

long MenuWnd::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  // Cases that break still go on to the paint manager and MWindow below; only WM_ERASEBKGND and
  // WM_TESSEL_CLOSE return here.
  switch (msg) {
    case plat::WM_CREATE:
      OnCreate(reinterpret_cast<plat::CREATESTRUCTW*>(lParam));
      break;
    case plat::WM_SIZE:
      OnSize(wParam, plat::LOWORD(static_cast<std::uintptr_t>(lParam)),
             plat::HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case plat::WM_CLOSE:
      OnClose();
      break;
    case plat::WM_ERASEBKGND:
      // A non-zero result tells the system the background is handled, so it is not erased before
      // the paint manager draws.
      return 1;
    case plat::WM_NCACTIVATE:
      OnNcActivate(static_cast<int>(wParam));
      break;
    case WM_TESSEL_CLOSE:
      // The close is posted rather than done at once, so it happens after the current message has
      // been handled.
      return OnUserCloseWindow(wParam, lParam);
    default:
      break;
  }
  // A non-zero result from the paint manager ends handling; zero passes the message on to MWindow.
  if (LRESULT handled = m_paintManager.OnWindowMessage(msg, wParam, lParam)) return static_cast<long>(handled);
  return MWindow::OnWindowMessage(msg, wParam, lParam);
}

int MenuWnd::PreTranslateMessage(plat::MSG* msg) {
  return m_paintManager.PreTranslateMessage(msg);
}

int MenuWnd::OnInitDialog() {
  // MWindow::Create runs this after the window exists, so the paint manager is bound to the window
  // before InitUI applies the queued changes.
  m_paintManager.Init(m_hWnd, this);
  CRect client;
  GetClientRect(client);
  m_paintManager.SetClientRect(client);
  InitUI(client);
  return 1;
}

void MenuWnd::OnDestroyMessage(HWND hwnd) {
  // Paint data is released only when the destroyed window is the paint manager's own window.
  if (hwnd == m_paintManager.GetPaintWnd()) m_paintManager.DestroyData();
  PostNcDestroy();
}

MObject* MenuWnd::GetParent() {
  return m_parentObject;
}

void MenuWnd::InitUI(CRect) {
  for (const PendingChange& p : m_pending) {
    for (MenuItem* item : GetItems()) {
      // Items are matched by control id, so every item sharing an id receives the change.
      if (item->GetControlID() != p.id) continue;
      if (p.hasTitle) item->SetTitle(p.title.c_str());
      if (p.visible != -1) item->SetVisible(p.visible);
      if (p.enabled != -1) item->SetEnabled(p.enabled);
      // SetControlCheck stores the check whether or not the item is enabled or checkable.
      if (p.check != -1) item->SetControlCheck(p.check);
    }
  }
  // The queue is cleared so each change is applied once.
  m_pending.clear();
  SetMenuPoint();
}

void MenuWnd::UISize(CRect) {}

long MenuWnd::OnMessage(unsigned id, unsigned code, unsigned wParam, long) {
  // The owner receives the source's wParam and, in lParam, the notifying control's id. The message
  // is posted, so the menu does not wait for the owner.
  if (m_owner != nullptr) plat::PostMessageW(m_owner, m_notifyMsg, wParam, static_cast<LPARAM>(id));
  // Code 2 is the item click notification, so a click always closes the menu.
  if (code == 2) CloseWindow();
  return 0;
}

long MenuWnd::OnUserCloseWindow(unsigned wParam, long lParam) {
  PostMessageW(plat::WM_CLOSE, wParam, lParam);
  return 1;
}

void MenuWnd::CloseWindow() {
  PostMessageW(plat::WM_CLOSE, 0, 0);
}

int MenuWnd::OnCreate(plat::CREATESTRUCTW*) {
  if (m_hWnd == nullptr) return 1;
  // The style is replaced by FixDialogStyle's result. The extended style is replaced outright by
  // WS_EX_TOOLWINDOW, which keeps the menu off the taskbar.
  plat::SetWindowLongPtrW(m_hWnd, plat::GWL_STYLE, static_cast<plat::LONG_PTR>(FixDialogStyle(GetStyle())));
  plat::SetWindowLongPtrW(m_hWnd, plat::GWL_EXSTYLE, static_cast<plat::LONG_PTR>(plat::WS_EX_TOOLWINDOW));
  return 1;
}

int MenuWnd::OnSize(unsigned, int, int) {
  CRect client;
  GetClientRect(client);
  m_paintManager.SetClientRect(client);
  UISize(client);
  m_paintManager.Invalidate();
  return 0;
}

int MenuWnd::OnNcActivate(int active) {
  // Deactivation, for example clicking outside the menu, closes it.
  if (!active) PostMessageW(plat::WM_CLOSE, 0, 0);
  return 0;
}

// The WM_CLOSE still continues to the paint manager and MWindow after this returns.
int MenuWnd::OnClose() {
  return 1;
}

int MenuWnd::PostNcDestroy() {
  // A menu closed through its window deletes itself, so it must have been allocated with new.
  if (!m_deleting) delete this;
  return 0;
}

long MenuWnd::OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  // Notifications from child controls reach OnMessage through here.
  return OnMessage(id, code, wParam, lParam);
}

long MenuWnd::OnControlUpdate(CRect rect, int markOverlaps, MControl* control) {
  return m_paintManager.OnControlUpdate(rect, markOverlaps, control);
}

}  // namespace Tessel
