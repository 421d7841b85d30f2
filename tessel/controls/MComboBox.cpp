/*
 * Implements a combo box whose item list is guarded by a recursive mutex and copied into a popup
 * window each time it opens. The field draws the selected item into four cached state slots.
 * ShowDropDown places the popup below the field, or above it when the work area has no room. The
 * popup reports a choice through OnMessage and its deactivation through OnPopupDeactivated. A
 * deactivation with the cursor over the field is timestamped, so the same click does not reopen
 * the list.
 */
#include "tessel/controls/MComboBox.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Clock.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "platform/window/VirtualKeys.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(MComboBox);

namespace {

// Nine-grid margins are left, top, right and bottom; the wide right margin keeps the drop button
// at its size.
constexpr int kMarginLeft = 6, kMarginTop = 6, kMarginRight = 26, kMarginBottom = 6;
constexpr int kTextLeft = 10;
constexpr gfx::Color kGrey{0xFF808080u};

}  // namespace

MComboBox::MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled) {}

MComboBox::~MComboBox() {
  // The popup reports to this control: it goes first.
  m_popup.reset();
}

void MComboBox::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int MComboBox::AddItem(const wchar_t* text, long data, const wchar_t* icon, gfx::Color color) {
  CComboBoxList::Item item;
  item.text = text != nullptr ? text : L"";
  item.data = data;
  item.color = color;
  // Without a manager, or if the icon fails to load, the item is still added, just without an
  // icon.
  if (icon != nullptr && *icon != 0 && m_manager != nullptr) {
    if (ImgResInfo* info = m_manager->AddImgResInfo(icon, 1)) item.icon = info->GetImage();
  }
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  m_items.push_back(std::move(item));
  // The first AddItem returns 0, the next 1, and so on.
  return static_cast<int>(m_items.size()) - 1;
}

void MComboBox::DelAllItems() {
  // The popup is closed before clearing, so it never keeps showing items that were removed.
  CloseDropDown();
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    m_items.clear();
    m_curSel = -1;
  }
  Redraw();
}

int MComboBox::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return static_cast<int>(m_items.size());
}

int MComboBox::SetItemText(int index, const wchar_t* text) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    m_items[index].text = text != nullptr ? text : L"";
  }
  // The lock is released before repainting, and only a change to the shown item repaints.
  if (index == GetCurSel()) Redraw();
  return 1;
}

CString MComboBox::GetItemText(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].text : CString();
}

long MComboBox::GetItemData(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].data : 0;
}

int MComboBox::SetCurSel(int index) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    // -1 is accepted. An out-of-range index returns the old selection unchanged; with 3 items,
    // SetCurSel(5) returns the previous value.
    if (index < -1 || index >= static_cast<int>(m_items.size())) return m_curSel;
    if (index == m_curSel) return m_curSel;
    m_curSel = index;
  }
  Redraw();
  return index;
}

int MComboBox::GetCurSel() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return m_curSel;
}

long MComboBox::GetCurData() {
  std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
  return m_curSel >= 0 && m_curSel < static_cast<int>(m_items.size()) ? m_items[m_curSel].data : 0;
}

int MComboBox::SelectData(long data) {
  int found = -1;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].data == data) {
        found = static_cast<int>(i);
        break;
      }
    }
  }
  // Only the first match is selected, and SetCurSel runs after the lock is released.
  if (found >= 0) SetCurSel(found);
  return found;
}

void MComboBox::SetBackImage(const wchar_t* file) {
  m_backImage = file != nullptr ? file : L"";
  // A popup that already exists gets the image now; otherwise ShowDropDown hands it over.
  if (m_popup) m_popup->SetBackImage(m_backImage);
}

void MComboBox::SetTextColorEx(gfx::Color normal, gfx::Color hover, gfx::Color selected) {
  m_look.normal = normal;
  m_look.hover = hover;
  m_look.selected = selected;
}

void MComboBox::SetItemHeight(int height) {
  if (height > 0) m_itemHeight = height;
}

void MComboBox::SetShowCount(int count) {
  if (count > 0) m_showCount = count;
}

int MComboBox::GetState() const {
  if (!m_enabled) return 3;
  // An open popup keeps the field in the pressed look.
  if (m_pressed || IsDropped()) return 2;
  return m_hover ? 1 : 0;
}

void MComboBox::ShowDropDown() {
  if (IsDropped() || m_manager == nullptr || !m_enabled || !m_visible) return;
  std::vector<CComboBoxList::Item> items;
  int curSel = -1;
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    // The popup works on a snapshot taken under the lock. Later edits show only at the next
    // opening.
    items = m_items;
    curSel = m_curSel;
  }
  if (items.empty()) return;
  HWND owner = m_manager->GetPaintWnd();
  if (owner == nullptr) return;
  const int rows = std::min(static_cast<int>(items.size()), m_showCount);
  // The drop-down is drawn at the scale of the combo box's window; the item height is given at
  // 100 %.
  const float scale = DrawScale();
  // For example, height 24 at scale 1.5 gives 36, and 8 rows make the popup 8*36+2 = 290 pixels
  // tall.
  const int itemHeight = static_cast<int>(std::lround(static_cast<float>(m_itemHeight) * scale));
  const int height = rows * itemHeight + 2;
  plat::POINT below{m_rect.left, m_rect.bottom};
  plat::POINT above{m_rect.left, m_rect.top};
  plat::ClientToScreen(owner, &below);
  plat::ClientToScreen(owner, &above);
  CRect rect(below.x, below.y, below.x + m_rect.Width(), below.y + height);
  plat::RECT work{};
  // The popup flips above only when the space below overflows the work area and the space above
  // fits. Otherwise it stays below.
  if (plat::SystemParametersInfoW(plat::SPI_GETWORKAREA, 0, &work, 0) && rect.bottom > work.bottom &&
      above.y - height >= work.top) {
    rect = CRect(above.x, above.y - height, above.x + m_rect.Width(), above.y);
  }
  if (!m_popup) {
    // The popup is created once and reused. Its callback captures this, which is why the
    // destructor resets the popup first.
    m_popup = std::make_unique<CComboBoxWnd>();
    m_popup->SetOnDeactivate([this] { OnPopupDeactivated(); });
  }
  // The flag left by a previous close is cleared.
  m_closedOverField = 0;
  m_popup->SetParent(this);
  m_popup->SetBackImage(m_backImage);
  // Rows use the field's own font and alignment on top of the colours set through SetTextColorEx.
  CComboBoxList::Look look = m_look;
  look.fontName = m_fontName;
  look.fontSize = m_fontSize;
  look.fontStyle = GetFontStyle();
  look.hAlign = m_hAlign;
  m_popup->GetPaintManager().SetScale(scale);
  m_popup->SetContent(std::move(items), curSel, itemHeight, look);
  m_popup->Open(owner, rect);
  Redraw();
}

void MComboBox::CloseDropDown() {
  // The redraw happens even when the popup was not open, which drops a leftover pressed look.
  if (IsDropped()) m_popup->CloseWindow();
  Redraw();
}

void MComboBox::OnPopupDeactivated() {
  HWND owner = m_manager != nullptr ? m_manager->GetPaintWnd() : nullptr;
  plat::POINT cursor{};
  if (owner == nullptr || !plat::GetCursorPos(&cursor)) return;
  plat::ScreenToClient(owner, &cursor);
  // This flag and time let OnControlLButtonDown tell the click that closed the popup from a new
  // one.
  m_closedOverField = m_rect.PtInRect(CPoint(cursor.x, cursor.y)) ? 1 : 0;
  m_closedAt = plat::CurrentClock().Now();
  m_pressed = 0;
  Redraw();
}

long MComboBox::OnMessage(unsigned, unsigned code, unsigned wParam, long) {
  if (code != NOTIFY_CLICKED) return 0;
  OnChoose(static_cast<int>(wParam));
  return 1;
}

void MComboBox::OnChoose(int index) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
    // An invalid index is ignored and sends nothing. Choosing the already selected index still
    // notifies.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    m_curSel = index;
  }
  m_pressed = 0;
  Redraw();
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(index), 0);
}

void MComboBox::DrawControl(HDC& hdc, CRect) {
  const int w = m_rect.Width(), h = m_rect.Height();
  if (w <= 0 || h <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 4);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    CComboBoxList::Item item;
    {
      std::lock_guard<std::recursive_mutex> guard(m_itemsLock);
      // Without a valid selection, an empty item is drawn.
      if (m_curSel >= 0 && m_curSel < static_cast<int>(m_items.size())) item = m_items[m_curSel];
    }
    const CString title = m_title;
    // m_title is swapped for the item text so DrawTitle draws it, and it is restored after the
    // loop.
    m_title = item.text;
    for (int i = 0; i < 4; ++i) {
      const int x = i * w;
      // For a 200-wide field, slot 0's text spans x 10 to 170, leaving room for the drop button.
      CRect text(x + kTextLeft, 0, x + w - kMarginRight - 4, h);
      {
        gfx::Graphics g(mem);
        if (m_image != nullptr) {
          const int frame = std::min(i, m_frameCount - 1);
          MRender::DrawImageFrameMID(g, m_image, CRect(x, 0, x + w, h), frame * m_frameWidth, 0, m_frameWidth,
                                     m_frameHeight, kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
        }
        if (item.icon != nullptr) {
          const int iw = static_cast<int>(item.icon->GetWidth()), ih = static_cast<int>(item.icon->GetHeight());
          g.DrawImage(item.icon, text.left, (h - ih) / 2, iw, ih);
          // An icon pushes the text right by its width plus 6.
          text.left += iw + 6;
        }
      }
      // Very narrow fields are kept from producing an inverted rectangle.
      if (text.right < text.left) text.right = text.left;
      // The disabled slot is grey. An item colour of 0 falls back to the control's text colour.
      const gfx::Color color = i == 3 ? kGrey : (item.color.GetValue() != 0 ? item.color : m_textColor);
      DrawTitle(mem, text, color);
    }
    m_title = title;
  }
  BlitSlot(hdc, GetState());
}

int MComboBox::OnControlMouseMove(unsigned, CPoint pt) {
  const int hover = m_enabled && m_rect.PtInRect(pt) ? 1 : 0;
  if (hover != m_hover) {
    m_hover = hover;
    UpdateControl(0);
  }
  return hover;
}

int MComboBox::OnControlLButtonDown(unsigned, CPoint pt) {
  if (!m_enabled || !m_rect.PtInRect(pt)) return 0;
  if (IsDropped()) {
    CloseDropDown();
    return 1;
  }
  // The press that took the activation from the open popup has closed it already: it does not
  // open it again.
  if (m_closedOverField) {
    m_closedOverField = 0;
    // The flag is one-shot. A press within 500 ms of the close is swallowed, and a later press
    // opens normally.
    if (plat::CurrentClock().Now() - m_closedAt < std::chrono::milliseconds(500)) return 1;
  }
  // m_pressed is set even if ShowDropDown returns without opening, for example with no items; the
  // button-up clears it.
  m_pressed = 1;
  ShowDropDown();
  return 1;
}

int MComboBox::OnControlLButtonUp(unsigned, CPoint) {
  if (m_pressed) {
    m_pressed = 0;
    UpdateControl(0);
  }
  return 1;
}

int MComboBox::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  // Space, Enter and F4 open the list only without modifiers; everything else goes to the base
  // class.
  if ((vk == plat::VK_SPACE || vk == plat::VK_RETURN || vk == 0x73 /* F4 */) && modifiers == 0 && m_enabled) {
    ShowDropDown();
    return 1;
  }
  return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
}

void MComboBox::SetControlVisible(int visible) {
  MControlFont::SetControlVisible(visible);
  if (!visible) CloseDropDown();
}

void MComboBox::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  if (!enabled) CloseDropDown();
  // The cache is rebuilt because the disabled look uses a different slot and colour.
  SetUpdate(0, 0);
}

void MComboBox::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  // The cache slots depend on the width, so a resize forces a rebuild.
  SetUpdate(0, 0);
}

}  // namespace Tessel
