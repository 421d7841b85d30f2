// The skinned dialog: a window with a PaintManager holding its control tree.  It turns window
// messages into the control model (through the paint manager), turns control notifications
// into OnMessage(id, code, wParam, lParam), offers the control factory by class name, and
// closes with a result through message 1090 (DoOK 1, DoCancel / DoClose 2, DoYes 6, DoNo 7),
// which ShowModal returns.
//
// A subclass builds its controls in InitUI(client) and lays them out in UISize(client); it
// handles notifications in OnMessage.  A subclass that needs to swallow a window message
// overrides OnWindowMessage and calls the base for the rest.
#pragma once

#include "platform/window/Messages.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MAirBladder.h"
#include "tessel/core/MObject.h"
#include "tessel/core/MWindow.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

class MControl;

// Closes a dialog with the result in wParam.
constexpr UINT WM_TESSEL_CLOSE = plat::WM_USER + 66;  // 1090

// The style of the skinned popups (dialogs, message boxes, drop-downs): a popup that clips its
// siblings and children, created hidden so that it is shown with its first frame.
constexpr unsigned long kPopupStyle = plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;

class MDialog : public MWindow, public MObject {
 public:
  MDialog();
  ~MDialog() override;

  // ---- MWindow ----
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
  int PreTranslateMessage(plat::MSG* msg) override;
  int OnInitDialog() override;
  void OnDestroyMessage(HWND hwnd) override;

  // ---- virtual operations added by MDialog ----
  // The screen point on the control's bottom edge at its left end (0), centre (1) or right end
  // (2); (0, 0) for a null control.
  virtual plat::POINT GetAirBladderPoint(MControl* control, unsigned where);
  virtual void OnMinimize();
  virtual void OnMaximize();
  virtual void InitUI(CRect client);
  virtual void UISize(CRect client);
  virtual long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam);
  // Posts WM_CLOSE with the same wParam and lParam; returns 1.
  virtual long OnUserCloseWindow(unsigned wParam, long lParam);
  // The style fix-up; returns 1.
  virtual int OnCreate(plat::CREATESTRUCTW* create);
  virtual int OnSize(unsigned kind, int width, int height);
  virtual int OnMouseMove(unsigned flags, CPoint pt);
  virtual int OnMouseLeave(unsigned wParam, long lParam);
  virtual int OnMouseHover(unsigned wParam, long lParam);
  virtual int OnMouseWheel(unsigned flags, short delta, CPoint pt);
  virtual int OnLButtonDown(unsigned flags, CPoint pt);
  virtual int OnLButtonUp(unsigned flags, CPoint pt);
  virtual int OnLButtonDblClk(unsigned flags, CPoint pt);
  virtual int OnRButtonDown(unsigned flags, CPoint pt);
  virtual int OnRButtonUp(unsigned flags, CPoint pt);
  virtual int OnRButtonDblClk(unsigned flags, CPoint pt);
  virtual int OnKeyDown(unsigned vk, unsigned repeat, unsigned flags);
  virtual int OnNcHitTest(CPoint pt);
  virtual int OnGetMinMaxInfo(plat::MINMAXINFO* info);
  virtual int OnNcCalcSize(int calcValidRects, void* params);
  virtual int OnNcActivate(int active);
  virtual int OnWindowPosChanging(plat::WINDOWPOS* pos);
  virtual int OnWindowPosChanged(plat::WINDOWPOS* pos);
  virtual int OnPaint();
  virtual void OnTimer(unsigned id);
  virtual int OnNcPaint();
  virtual int OnClose();
  virtual int OnDestroy();
  virtual int PostNcDestroy();

  // ---- MObject ----
  const wchar_t* GetClassNameW() override;
  long OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  long OnControlUpdate(CRect rect, int markOverlaps, MControl* control) override;

  // ---- closing with a result (nothing without a window) ----
  void DoOK();
  void DoCancel();
  void DoClose();
  void DoYes();
  void DoNo();

  // ---- controls (the window form of the factory) ----
  MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title = L"",
                          int visible = 1, int enabled = 1);
  MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title = L"", int visible = 1,
                       int enabled = 1);
  MControl* GetControl(unsigned id);
  std::vector<MControl*> GetControls();
  void SetFocusControl(MControl* control);

  // ---- appearance (the paint manager's) ----
  int LoadBKImage(const CString& file);
  int LoadBKImage(unsigned resId, const CString& resType);
  void SetBackMode(enumBackMode mode, int corner);
  void SetLayeredWindow(int layered);
  void EnableWndDrag(int enable);
  void SetCaptionRect(CRect rect);
  void SetScrollResID(unsigned vertical, unsigned horizontal);
  void SetMessage(const CString& text, CRect box, int fontSize);
  void SetProgress(int percent, const CString& text, CRect box);
  void SetTooltip(const CString& text, CRect rect);
  void ClearTooltip();
  void SetTooltipCtrlID(int id);
  int GetTooltipCtrlID();
  unsigned SetMTimer(unsigned periodMs);
  void KillMTimer(unsigned timerId);

  // ---- shadow ----
  void CreateShadow(int show, bool force);
  int SetSize(int size);
  int SetSharpness(unsigned sharpness);
  int SetDarkness(unsigned darkness);
  int SetPosition(int x, int y);
  int SetShadowColor(unsigned long color);
  int SetShadowImage(const wchar_t* file, CRect corners);
  int SetShadowImage(unsigned resId, CRect corners);
  int SetShadowShow(int show);

  // ---- balloon ----
  // 0 when either coordinate of at is 0; otherwise the balloon (mode 3, below the point) shows
  // the text and 1 is returned.
  int SetAirBladderMsg(const wchar_t* text, plat::POINT at, AIRBLADDER_TYPE type);

  // ---- transparency ----
  // With a window alpha other than 255: a layered window of that constant alpha; else with a
  // colour key other than 0xFFFFFF: a layered window with that key.
  void SetupBackTranslucent();
  void SetupRegion(int corner);

  // ---- scale ----
  // A dialog is drawn at the scale of its owner (the desktop's when it has no skinned owner):
  // its text and skin images through the paint manager, its layout by giving every length at
  // 100 % through Scaled().  Pointer coordinates are window pixels, as the layout is.
  void SetScale(float scale) { m_paintManager.SetScale(scale); }
  float GetScale() const { return m_paintManager.GetScale(); }
  int Scaled(int length) const { return m_paintManager.Scaled(length); }
  // Create with rect's size (given at 100 %) times the owner's scale, lowered until the window
  // fits in the work area; the window's top-left corner stays at rect's.
  HWND CreateScaled(HWND parent, const wchar_t* title, unsigned long style, unsigned long exStyle, CRect rect);

  PaintManager& GetPaintManager() { return m_paintManager; }
  CRect GetClientRectCached() const { return m_clientRect; }

 protected:
  PaintManager m_paintManager;
  COLORREF m_colorKey = 0xFFFFFF;
  int m_alpha = 255;
  int m_tooltipId = 0;
  CRect m_clientRect;
};

// The style every skinned top-level window gets at creation: no caption or sizing frame,
// clipping of siblings and children.
constexpr DWORD FixDialogStyle(DWORD style) {
  return (style & 0xFF3BFFFFu) | 0x06000008u;
}

}  // namespace Tessel
