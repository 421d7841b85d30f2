// The in-place editor of the skinned text fields: a child window of a superclass of the system
// class "Edit" ("EditWindow" by default; the number fields use "CNumberEditWnd" and
// "CNumberEditWnd2") that a control shows over its text rectangle only while the user edits.
//
// The control keeps the text and draws it itself; Show places the editor over a rectangle of
// the control's window with a copy of the control's font, both margins, the text with all of it
// selected, and gives it the keyboard focus.  The editor talks back through EditWindowOwner:
//   OnEditChanged   the text changed by the user (the EN_CHANGE the window reflects back to the
//                   edit as WM_COMMAND + 0x2000); changes made by Show and SetText are quiet;
//   OnEditFocusLost the editor lost the keyboard focus while shown (not when Hide moved it);
//   OnEditKey       Space, and Enter or Escape in a single-line editor (1 = taken: the key and
//                   its character do nothing else).
// Its colours answer the reflected WM_CTLCOLOREDIT/WM_CTLCOLORSTATIC.  The caret blinks on the
// edit's own timer 6553.
//
//   m_edit.SetOwner(this);
//   m_edit.Show(m_manager->GetPaintWnd(), m_id, textRect, GetGDIFont(), m_title, 2, 2);
//   ...
//   void OnEditFocusLost(EditWindow&) override { HideEdit(); }   // hide, then send 29
//
// Everything runs on the window's thread.  Destroying the object destroys the window quietly.
#pragma once

#include "platform/Types.h"
#include "platform/gfx/Gdi.h"
#include "platform/window/Window.h"
#include "tessel/core/CRect.h"

namespace Tessel {

class EditWindow;

class EditWindowOwner {
 public:
  virtual ~EditWindowOwner() = default;
  virtual void OnEditChanged(EditWindow& edit) = 0;
  virtual void OnEditFocusLost(EditWindow& edit) = 0;
  virtual int OnEditKey(EditWindow& /*edit*/, unsigned /*vk*/) { return 0; }
};

class EditWindow {
 public:
  static constexpr const wchar_t* kClassName = L"EditWindow";

  explicit EditWindow(const wchar_t* className = kClassName);
  ~EditWindow();
  EditWindow(const EditWindow&) = delete;
  EditWindow& operator=(const EditWindow&) = delete;

  // Registers className as a superclass of "Edit" with this helper's window procedure; a name
  // already registered counts as success.  False when "Edit" is unknown or the name is empty.
  static bool RegisterSuperclass(const wchar_t* className);

  void SetOwner(EditWindowOwner* owner) { m_owner = owner; }
  // ES_* styles (WS_CHILD is always added).  A change re-creates a window that exists.
  void SetStyle(plat::DWORD style);
  plat::DWORD GetStyle() const { return m_style; }
  // Characters the editor takes; 0 = the edit's default.
  void SetLimit(int chars);
  int GetLimit() const { return m_limit; }
  void SetReadOnly(bool readOnly);
  // COLORREF text colour and background brush colour of the editor.
  void SetColors(plat::COLORREF text, plat::COLORREF back);
  plat::COLORREF GetTextColor() const { return m_textColor; }
  plat::COLORREF GetBackColor() const { return m_backColor; }

  // Creates the window the first time (or under another parent), then places it at rect (client
  // coordinates of parent), with a copy of font (null keeps the last one), the margins, enabled as given, the text with
  // everything selected; shows it without activation and gives it the keyboard focus.  False
  // when the window cannot be created (no parent, the class cannot be registered).
  bool Show(plat::HWND parent, unsigned id, const CRect& rect, gfx::HFONT font, const plat::CString& text,
            int leftMargin, int rightMargin, bool enabled = true);
  // Moves a shown editor.
  void Move(const CRect& rect);
  // Hides the editor; the keyboard focus goes back to the parent window when the editor had it.
  void Hide();
  bool IsShown() const { return m_shown; }
  // The editor's text (empty without a window).
  plat::CString GetText() const;
  // Sets the text quietly (no OnEditChanged).
  void SetText(const plat::CString& text);
  void SelectAll();
  void Destroy();
  plat::HWND GetHwnd() const { return m_hwnd; }
  const plat::CString& GetClassName() const { return m_className; }

 private:
  static plat::LRESULT Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  bool Create(plat::HWND parent, unsigned id);
  void ApplyFont(gfx::HFONT font);

  plat::CString m_className;
  plat::HWND m_hwnd = nullptr;
  plat::HWND m_parent = nullptr;
  EditWindowOwner* m_owner = nullptr;
  plat::DWORD m_style = 0x0080;  // ES_AUTOHSCROLL
  int m_limit = 0;
  bool m_readOnly = false;
  bool m_shown = false;
  int m_leftMargin = 0;
  int m_rightMargin = 0;
  int m_quiet = 0;
  wchar_t m_swallowChar = 0;
  gfx::HFONT m_font = nullptr;
  gfx::HBRUSH m_brush = nullptr;
  plat::COLORREF m_textColor = 0xFFFFFF;
  plat::COLORREF m_backColor = 0x231C14;
};

}  // namespace Tessel
