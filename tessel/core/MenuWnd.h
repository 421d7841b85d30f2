// A skinned context menu: a tool window holding MenuItem controls one under the other.  Every
// notification of an item is posted to the owner window as the notify message (wParam = the
// item's wParam, lParam = the item's id); a click (code 2) then closes the menu.  The menu also
// closes when it loses the activation.  A menu is made with new and deletes itself when its
// window is destroyed; its creator never deletes it.  It is drawn at its owner's scale
// (PaintManager::ScaleForOwner): width, item height, margins and font are given at 100 %.  A menu
// that would reach past the work area is moved into it.
//
//   auto* menu = new MenuWnd(this);
//   menu->Create(hwnd, CPoint(x, y), WM_APP + 1, 200);
//   menu->AddMenu(L"Copy", 11, L"", 0, 0);
//   menu->ShowWindow(1);
#pragma once

#include <vector>

#include "tessel/core/MObject.h"
#include "tessel/core/MWindow.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

class MenuItem;

class MenuWnd : public MWindow, public MObject {
 public:
  explicit MenuWnd(MObject* parent);
  ~MenuWnd() override;

  // Sets the menu colours (fill 0x515151, border 0x35291E), the width, and creates the window
  // at `at` ("Menu Window").  1 when the window exists.
  int Create(HWND owner, CPoint at, unsigned notifyMsg, int size);
  int Create(HWND owner, CPoint at, unsigned notifyMsg);
  int Create(HWND owner, CPoint at, unsigned notifyMsg, CString backImage, int corner, int size, enumBackMode mode);

  // Add an item (icon file or a host PNG resource id, -1 = none; the last two arguments are not
  // used) and lay the menu out.  Both return -1.
  int AddMenu(CString text, unsigned id, CString iconFile, int, int);
  int AddMenu(CString text, unsigned id, int iconResId, int, int);
  int AddSeparator(unsigned id, CString image);
  // Changes recorded for the items with that id (a decimal text); applied by InitUI.
  void SetItemTitle(CString id, CString title);
  void SetItemVisible(CString id, int visible);
  void SetItemEnable(CString id, int enable);
  void SetItemCheck(CString id, int check);
  // Lays the items out and sizes the window: width × (top margin + items + bottom margin).
  void SetMenuPoint();

  int LoadBKImage(const CString& file) { return m_paintManager.LoadBKImage(file); }
  int LoadBKImage(unsigned resId, const CString& resType) { return m_paintManager.LoadBKImage(resId, resType); }
  void SetBackMode(enumBackMode mode, int corner) { m_paintManager.SetBackMode(mode, corner); }
  void SetScrollResID(unsigned v, unsigned h) { m_paintManager.SetScrollResID(v, h); }
  void SetLayeredWindow(int layered) { m_paintManager.SetLayeredWindow(layered); }
  void SetupBackTranslucent();
  long SendMessageToParent(unsigned msg, unsigned code, unsigned wParam, long lParam);

  // Look of the items.
  void SetMenuFont(const CString& name, int size, int style);
  void SetItemHeight(int height) { m_itemHeight = height; }
  void SetTextIndent(int indent) { m_textIndent = indent; }
  void SetItemFrameWidth(int width) { m_itemFrameWidth = width; }
  void SetMenuMargin(int top, int bottom);
  void SetHighlightColor(gfx::Color color) { m_highlightColor = color; }
  int SetHighlightImage(const wchar_t* file);
  int SetIconImage(const wchar_t* file);
  int GetMenuWidth() const { return m_menuWidth; }
  PaintManager& GetPaintManager() { return m_paintManager; }
  std::vector<MenuItem*> GetItems();

  // ---- MWindow ----
  long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
  int PreTranslateMessage(plat::MSG* msg) override;
  int OnInitDialog() override;
  void OnDestroyMessage(HWND hwnd) override;

  // ---- the menu's own virtual operations ----
  virtual MObject* GetParent();
  virtual void InitUI(CRect client);
  virtual void UISize(CRect client);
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

 private:
  struct PendingChange {
    unsigned id;
    CString title;
    bool hasTitle;
    int visible;
    int enabled;
    int check;
  };
  PendingChange& Pending(const CString& id);
  MenuItem* AddItem(const CString& text, unsigned id);

  PaintManager m_paintManager;
  MObject* m_parentObject = nullptr;
  COLORREF m_colorKey = 0xFFFFFF;
  int m_alpha = 255;
  unsigned m_notifyMsg = 0;
  CString m_fontName = L"Segoe UI";
  int m_fontSize = 14;
  int m_fontStyle = 0;
  int m_textIndent = 5;
  int m_itemHeight = 25;
  int m_menuWidth = 300;
  int m_itemFrameWidth = 0;
  int m_topMargin = 6;
  int m_bottomMargin = 6;
  ImgResInfo* m_highlight = nullptr;
  ImgResInfo* m_icon = nullptr;
  gfx::Color m_highlightColor{0xFFDCDCDCu};
  std::vector<PendingChange> m_pending;
  HWND m_owner = nullptr;
  bool m_deleting = false;
};

}  // namespace Tessel
