/*
 * Ties a skinned field to its EditWindow. ShowEdit opens the editor over EditorRect with the
 * field's text and font. Each change the user types is copied into the field's title. HideEdit
 * takes the final text back and closes the editor; it runs on Enter, Escape or lost focus, and
 * when the field loses focus, is hidden or is disabled. Each step notifies the field's owner
 * through the virtual hooks.
 */
#include "tessel/controls/EditHost.h"

#include "platform/window/VirtualKeys.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

EditHost::EditHost(MControlFont& field, CString& title, const wchar_t* editClass, int margin)
    : m_edit(editClass), m_field(field), m_text(title), m_margin(margin) {
  m_edit.SetOwner(this);
}

EditHost::~EditHost() {
  // The owner is cleared before the window goes, so destroying it calls nothing back here.
  m_edit.SetOwner(nullptr);
  m_edit.Destroy();
}

CString EditHost::GetEditText() {
  return m_edit.IsShown() ? m_edit.GetText() : m_text;
}

void EditHost::SetLimitText(int chars) {
  m_edit.SetLimit(chars);
}

void EditHost::SetEditColors(COLORREF text, COLORREF back) {
  m_ownEditColors = 1;
  m_edit.SetColors(text, back);
}

int EditHost::GetState() const {
  // Disabled takes precedence over an open editor or focus, which take precedence over hover.
  if (!m_field.IsEnabled()) return 3;
  if (m_edit.IsShown() || m_field.IsFocused()) return 2;
  return m_hover ? 1 : 0;
}

void EditHost::ShowEdit() {
  PaintManager* manager = m_field.GetManager();
  if (m_edit.IsShown() || manager == nullptr || !m_field.IsVisible() || !m_field.IsEnabled() ||
      !m_field.IsParentVisible()) {
    return;
  }
  m_edit.SetStyle(EditStyle());
  // Until SetEditColors is called, the editor's text colour follows the field's and its background
  // stays as it is.
  if (!m_ownEditColors) m_edit.SetColors(m_field.GetTextColor().ToCOLORREF(), m_edit.GetBackColor());
  // A failed open leaves the field as it was and sends no notification.
  if (!m_edit.Show(manager->GetPaintWnd(), m_field.GetControlID(), EditorRect(), m_field.GetGDIFont(), m_text, m_margin,
                   m_margin, true)) {
    return;
  }
  m_field.UpdateControl(0);
  OnEditOpened();
}

void EditHost::HideEdit() {
  if (!m_edit.IsShown()) return;
  // The text is read while the window still holds it, then it replaces the field's title.
  const CString text = m_edit.GetText();
  m_edit.Hide();
  m_text = text;
  m_field.SetUpdate(0, 0);
  m_field.UpdateControl(1);
  OnEditClosed();
}

void EditHost::OnEditOpened() {
  m_field.SendMessageW(NOTIFY_EDIT_OPENED, 0, 0);
}

void EditHost::OnTextChanged() {
  m_field.SendMessageW(NOTIFY_EDIT_CHANGED, 0, 0);
}

void EditHost::OnEditClosed() {
  m_field.SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
}

void EditHost::PressAndClick() {
  m_field.SendMessageW(NOTIFY_PRESSED, 0, 0);
  m_field.SendMessageW(NOTIFY_CLICKED, 0, 0);
}

void EditHost::OnFieldFocus(int focus) {
  if (focus) {
    ShowEdit();
  } else {
    HideEdit();
  }
  m_field.UpdateControl(0);
}

int EditHost::OnFieldMouseMove(CPoint pt) {
  const int hover = m_field.IsEnabled() && m_field.GetRect().PtInRect(pt) ? 1 : 0;
  if (hover != m_hover) {
    m_hover = hover;
    m_field.UpdateControl(0);
  }
  return hover;
}

int EditHost::OnFieldLButtonDown(CPoint pt) {
  if (!m_field.IsEnabled() || !m_field.GetRect().PtInRect(pt)) return 0;
  ShowEdit();
  return 1;
}

int EditHost::OnFieldSpace(unsigned vk, unsigned modifiers, bool closedOnly) {
  if (vk != plat::VK_SPACE || modifiers != 0 || !m_field.IsEnabled() || !m_field.IsFocused()) return 0;
  // With closedOnly, a space typed while the editor is open stays text for the editor.
  if (closedOnly && m_edit.IsShown()) return 0;
  PressAndClick();
  return 1;
}

void EditHost::OnFieldRect() {
  m_field.SetUpdate(0, 0);
  if (m_edit.IsShown()) m_edit.Move(EditorRect());
}

void EditHost::OnFieldVisible(int visible) {
  if (!visible) HideEdit();
}

void EditHost::OnFieldEnabled(int enabled) {
  if (!enabled) HideEdit();
  m_field.SetUpdate(0, 0);
}

void EditHost::OnFieldTitle() {
  if (m_edit.IsShown()) m_edit.SetText(m_text);
}

void EditHost::OnFieldTextColor(gfx::Color color) {
  if (!m_ownEditColors) m_edit.SetColors(color.ToCOLORREF(), m_edit.GetBackColor());
  m_field.SetUpdate(0, 0);
}

int EditHost::OnEditKey(EditWindow&, unsigned vk) {
  if (vk != plat::VK_RETURN && vk != plat::VK_ESCAPE) return 0;
  HideEdit();
  // Returning 1 makes the EditWindow drop the key.
  return 1;
}

void EditHost::OnEditChanged(EditWindow& edit) {
  const CString text = edit.GetText();
  // Repeated change notices that carry the same text are dropped.
  if (text == m_text) return;
  m_text = text;
  m_field.SetUpdate(0, 0);
  OnTextChanged();
}

void EditHost::OnEditFocusLost(EditWindow&) {
  HideEdit();
}

}  // namespace Tessel
