// The part the skinned text fields (MEdit, NumberEdit, MRichEdit) share: it owns the in-place
// EditWindow and answers it as its EditWindowOwner, opens it over the field's editor rectangle
// and closes it with the field's text taken back, and keeps it in step with the field's focus,
// rectangle, visibility, enabled state, title and text colour.
//
// A field derives from its control base and from this mix-in, hands the constructor itself and
// its title, and calls the On* helpers from its own MControl overrides after the base's:
//
//   MEdit::MEdit(...) : MControlFont(...), EditHost(*this, m_title, EditWindow::kClassName, 2) {}
//   void MEdit::SetControlVisible(int visible) {
//     MControlFont::SetControlVisible(visible);
//     OnFieldVisible(visible);
//   }
//
// Notifications (the defaults of the hooks below): 30 when the editor opens, 26 for each change
// of the text by the user, 29 when the editor closes.
#pragma once

#include "tessel/controls/EditWindow.h"
#include "tessel/core/MControlFont.h"

namespace Tessel {

class EditHost : public EditWindowOwner {
 public:
  EditHost(const EditHost&) = delete;
  EditHost& operator=(const EditHost&) = delete;

  // Opens the editor over EditorRect() when the field is shown, enabled and has a window.
  void ShowEdit();
  // Closes an open editor; its text becomes the field's.
  void HideEdit();
  int IsEditShown() const { return m_edit.IsShown() ? 1 : 0; }
  EditWindow& GetEditWindow() { return m_edit; }
  // Characters the field takes (0 = the editor's default).
  void SetLimitText(int chars);
  // 0 normal, 1 hover, 2 focused, 3 disabled.
  int GetState() const;

  // ---- EditWindowOwner ----
  void OnEditChanged(EditWindow& edit) override;
  void OnEditFocusLost(EditWindow& edit) override;
  // Enter or Escape closes the editor.
  int OnEditKey(EditWindow& edit, unsigned vk) override;

 protected:
  // field is the control this is mixed into (constructed before it), title the text it keeps and
  // draws; margin is the editor's left and right margin.
  EditHost(MControlFont& field, CString& title, const wchar_t* editClass, int margin);
  ~EditHost() override;

  // Where the editor goes (window coordinates).
  virtual CRect EditorRect() const = 0;
  // The editor's ES_* styles, applied each time it opens; by default the ones it has.
  virtual plat::DWORD EditStyle() const { return m_edit.GetStyle(); }
  virtual void OnEditOpened();
  // The user changed the text (the new text is the title).
  virtual void OnTextChanged();
  virtual void OnEditClosed();

  // The editor's text while it is open, else the field's text.
  CString GetEditText();
  // COLORREF colours of the editor; until set here the text colour follows the field's.
  void SetEditColors(COLORREF text, COLORREF back);
  // 1 then 2.
  void PressAndClick();

  // ---- to be called from the field's overrides, after its base's ----
  // Opens the editor with the focus, closes it without; redraws.
  void OnFieldFocus(int focus);
  // Tracks the hover state; returns it.
  int OnFieldMouseMove(CPoint pt);
  // A press on the enabled field opens the editor (it may have closed while the field kept the
  // focus: Enter, another window).  1 when taken.
  int OnFieldLButtonDown(CPoint pt);
  // Space on the enabled, focused field sends 1 then 2 (when closedOnly, only while the editor
  // is closed).  1 when taken.
  int OnFieldSpace(unsigned vk, unsigned modifiers, bool closedOnly);
  // Redraws and moves an open editor along.
  void OnFieldRect();
  void OnFieldVisible(int visible);
  void OnFieldEnabled(int enabled);
  // The program set the title: an open editor shows it.
  void OnFieldTitle();
  void OnFieldTextColor(gfx::Color color);

  EditWindow m_edit;
  int m_hover = 0;

 private:
  MControlFont& m_field;
  CString& m_text;
  int m_margin = 0;
  int m_ownEditColors = 0;
};

}  // namespace Tessel
