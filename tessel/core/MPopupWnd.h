// A popup window with a control tree (the drop-down of a combo box): it closes when it loses the
// activation or on CloseWindow, and reports to the control that opened it (its parent object).
// The opening control owns the popup object; the window can be created again after it closed.
#pragma once

#include "tessel/core/MObject.h"
#include "tessel/core/MWindow.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

class MControl;

class MPopupWnd : public MWindow, public MObject {
 public:
  MPopupWnd();
  ~MPopupWnd() override;

  // The window form of the control factory, as MDialog.
  MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title = L"",
                          int visible = 1, int enabled = 1);
  MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title = L"", int visible = 1,
                       int enabled = 1);
  MControl* GetControl(unsigned id);

  void SetParent(MObject* parent) { m_parentObject = parent; }
  MObject* GetParent() const { return m_parentObject; }
  // The parent control's OnMessage(0, code, wParam, lParam); 0 without a parent control.
  int SendMessageToParent(unsigned code, unsigned wParam, long lParam);

  int LoadBKImage(const CString& file) { return m_paintManager.LoadBKImage(file); }
  int LoadBKImage(unsigned resId, const CString& resType) { return m_paintManager.LoadBKImage(resId, resType); }
  void SetBackMode(enumBackMode mode, int corner) { m_paintManager.SetBackMode(mode, corner); }
  void SetScrollResID(unsigned v, unsigned h) { m_paintManager.SetScrollResID(v, h); }
  void SetLayeredWindow(int layered) { m_paintManager.SetLayeredWindow(layered); }
  // With an alpha other than 255 a layered window of that alpha; else with a colour key other
  // than 0xFFFFFF (0xF1F1F1 by default) a layered window with that key.
  void SetupBackTranslucent();
  // Windows here are rectangles: there is no window region to round.
  void SetupRegion(int corner);
  PaintManager& GetPaintManager() { return m_paintManager; }

  // ---- MWindow ----
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
  int PreTranslateMessage(plat::MSG* msg) override;
  int OnInitDialog() override;
  void OnDestroyMessage(HWND hwnd) override;

  // ---- the popup's own virtual operations ----
  virtual void InitUI(CRect client);
  virtual void UISize(CRect client);
  // 0; subclasses take their controls' notifications here.
  virtual long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam);
  virtual long OnUserCloseWindow(unsigned wParam, long lParam);
  virtual void CloseWindow();
  virtual int OnCreate(plat::CREATESTRUCTW* create);
  virtual int OnSize(unsigned kind, int width, int height);
  virtual int OnNcActivate(int active);
  virtual int OnClose();
  virtual int PostNcDestroy();

  // ---- MObject ----
  long OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  long OnControlUpdate(CRect rect, int markOverlaps, MControl* control) override;

 protected:
  PaintManager m_paintManager;
  COLORREF m_colorKey = 0xF1F1F1;
  int m_alpha = 255;
  MObject* m_parentObject = nullptr;
};

}  // namespace Tessel
