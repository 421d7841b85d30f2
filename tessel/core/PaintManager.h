// The paint manager of one skinned window.  It holds the window's top-level controls (areas and
// foreground controls), turns window messages into calls on the control tree (mouse, keys,
// wheel, timers, focus, capture, hover), turns the controls' redraw requests into window
// invalidations, and paints the whole window double-buffered into a 32-bit ARGB surface that it
// copies to the window or hands over as a per-pixel-alpha layered window.  It also owns the
// window's image and font caches, its tooltip, its overlay message and progress bar, the caret
// of rich-edit controls, the balloon and the drop shadow, the controls' window timers and the
// window's multimedia tick.
//
// Threads.  Everything runs on the window's thread except OnMTimer, which the multimedia timer
// calls on its own thread: it only posts WM_TESSEL_MTICK to the window (at most one at a time),
// and the controls tick when that message is handled, on the window's thread.  So a control's
// OnControlTimer may change its state and call UpdateControl freely.  The control lists, the
// tick list, the timer records and the caches still have their locks.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Gdiplus.h"
#include "platform/os/Clock.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "tessel/core/CIDropTarget.h"
#include "tessel/core/CMTimer.h"
#include "tessel/core/CRect.h"
#include "tessel/core/ImgResInfo.h"
#include "tessel/core/MAirBladder.h"
#include "tessel/core/MShadow.h"

namespace Tessel {

using gfx::HBITMAP;
using gfx::HDC;
using gfx::HFONT;
using plat::COLORREF;
using plat::HWND;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

class MControl;
class MControlFont;
class MObject;
class MTooltipWnd;
class MWindow;

// How the background image is drawn: at its natural size at (0, 0), or stretched over the
// client area as a nine-grid with square corners.
enum enumBackMode { BACK_MODE_NORMAL = 0, BACK_MODE_FRAME = 1 };

// Posted by the multimedia tick to the window; wParam is the timer id.
constexpr UINT WM_TESSEL_MTICK = plat::WM_APP + 0x3A0;
// Posted to the window when a control may have started animating: the paused tick looks again.
constexpr UINT WM_TESSEL_TICKWAKE = plat::WM_APP + 0x3A1;

class PaintManager : public CMTimer, public CIDropTarget {
 public:
  // The manager's own window timers.
  static constexpr unsigned kTimerCaret = 6553;
  static constexpr unsigned kTimerReserved = 66;
  static constexpr unsigned kTimerFade = 88;
  static constexpr unsigned kTimerProgress = 99;

  PaintManager();
  ~PaintManager() override;
  PaintManager(const PaintManager&) = delete;
  PaintManager& operator=(const PaintManager&) = delete;

  // The window tick (on the multimedia-timer thread): posts WM_TESSEL_MTICK.
  using CMTimer::OnMTimer;
  void OnMTimer(unsigned timerId) override;
  // No drops reach a window on this platform (see CIDropTarget.h); returns false.
  bool OnDrop(FORMATETC* format, STGMEDIUM& medium, plat::DWORD* effect) override;

  // ---- set-up ----
  // Nothing for a null or dead window.
  void Init(HWND hwnd, MWindow* window);
  // Stops the timers, deletes every control, empties the caches.  Nothing when not initialised.
  void DestroyData();
  int IsInitialised() const { return m_initialised; }
  HDC GetPaintDC() const { return m_paintDC; }
  HWND GetPaintWnd() const { return m_hwnd; }
  HWND GetToolTipWnd() const { return m_hwnd; }
  MWindow* GetMDialog() const { return m_dialog; }
  // The window's MObject side: the parent of its top-level controls.
  MObject* GetOwnerObject() const { return m_owner; }
  std::vector<MControl*> GetControls();
  std::vector<MControl*> GetAreas();

  // ---- geometry ----
  void GetClientRect(CRect& rect) const { rect = m_clientRect; }
  // Told by the window on every size change.
  void SetClientRect(const CRect& rect) { m_clientRect = rect; }
  void GetWindowRect(CRect& rect) const;
  void GetClientSize(int& width, int& height) const;
  void SetCaptionRect(CRect rect) { m_captionRect = rect; }
  void GetCaptionRect(CRect& rect) const { rect = m_captionRect; }
  void SetWindowMaxSize(int width, int height);
  void SetWindowMixSize(int width, int height);
  void GetWindowMinSize(int& width, int& height) const;
  void GetWindowManSize(int& width, int& height) const;

  // ---- appearance ----
  void SetBackColor(COLORREF fill, COLORREF border);
  COLORREF GetBackColor() const { return m_fillColor; }
  COLORREF GetBorderColor() const { return m_borderColor; }
  // The file is looked up in the skin folder (an absolute path is taken as it is).  1 on success.
  int LoadBKImage(const CString& file);
  int LoadBKImage(unsigned resId, const CString& resType);
  void SetBackMode(enumBackMode mode, int corner);
  void SetLayeredWindow(int layered);
  int IsLayered() const { return m_layered; }
  // The scale of the window's text and skin images: a window enlarged by the desktop's scale
  // letters its controls that much larger (font sizes stay given at 100 %) and loads its skin
  // images at that size, from the 2x set when it is nearer.  Set it before the controls load
  // their images (a background image is loaded again at the new scale).  1 by default.  The
  // window carries its scale for the windows it owns (ScaleForOwner).
  void SetScale(float scale);
  float GetScale() const { return m_scale; }
  // A length given at 100 % at the window's scale.
  int Scaled(int length) const;
  // The scale a window owned by owner is drawn at: the owner's when it is a skinned window (its
  // paint manager's), else the desktop's (plat::GetWindowScale: 1 for a DPI aware process).
  static float ScaleForOwner(HWND owner);
  // A skin image file (a full path) at the window's scale, its strip cut into frameCount frames;
  // null when it cannot be read.
  std::unique_ptr<gfx::Image> OpenScaledImage(const CString& path, int frameCount = 1) const;
  void EnableWndDrag(int enable) { m_wndDrag = enable; }
  int IsWndDragEnabled() const { return m_wndDrag; }
  void SetScrollResID(unsigned vertical, unsigned horizontal);
  unsigned GetScrollVID() const { return m_scrollV; }
  unsigned GetScrollHID() const { return m_scrollH; }
  COLORREF GetDefaultEnabledColor() const { return m_defaultEnabledColor; }
  void SetDefaultEnabledColor(COLORREF color) { m_defaultEnabledColor = color; }
  CString GetFontName() const { return m_fontName; }

  // ---- invalidation ----
  void Invalidate();
  // The whole window with erase when it is layered.
  void InvalidateRect(CRect rect, int erase);
  long OnControlUpdate(CRect rect, int markOverlaps, MControl* control);

  // ---- messages ----
  // To the window, synchronously (both); 0 when the window does not exist.
  LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's messages after its own handler; non-zero = handled (see the .cpp's table).
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Tab navigation and the tooltip relay, before dispatch; 1 = the message is consumed.
  int PreTranslateMessage(const plat::MSG* msg);

  // ---- controls ----
  // The control factory, window form (ControlFactory.h): a top-level foreground control (kind 1)
  // or background control (kind 0), parented to the window's MObject side.
  MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                          int enabled);
  MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                       int enabled);
  // Adopts a control made elsewhere as a top-level control of the given kind (1 foreground, 0
  // area): attaches it to this manager and appends it; the manager owns it from then on.
  void AddControl(MControl* control, int kind);
  // Foreground controls first, then areas, each depth first.
  MControl* GetControl(unsigned id);
  // Removes a top-level foreground control and deletes it; 1 when it was one.
  int RemoveControl(MControl* control);
  void ClearAreaControls();
  void ClearControls();
  void ClearAllControls();
  void SetFocusControl(MControl* control);
  MControl* GetFocusControl() const { return m_focus; }
  MControl* GetHoverControl() const { return m_hover; }
  MControl* GetNextFocusableControl();
  MControl* GetPrevFocusableControl();
  void SetCapture();
  void ReleaseCapture();
  int IsCaptured() const { return m_captured; }
  // A control of this window is being deleted: it stops being hover, focus or caret object, its
  // window timers and its tick registration end.
  void OnControlDeleted(MControl* control);

  // ---- images and fonts ----
  ImgResInfo* AddImgResInfo(const wchar_t* file, int frameCount);
  ImgResInfo* AddImgResInfo(unsigned resId, const CString& resType, int frameCount, int fromHost);
  void ClearImgResInfo();
  // Asks the next paint to release the decoded skin images nothing drew in it (hidden pages'
  // images, pictures already held in controls' caches); they are decoded again when a control
  // draws them.  Hiding a control asks for it; a paint that decoded images asks for one more
  // frame that does it.
  void RequestImageSweep() { m_imageSweep = true; }
  // A font resource made known to the text engine; 1 on success.
  int AddGDITempFont(unsigned resId, const CString& resType);
  gfx::FontFamily* AddTempFont(const wchar_t* name, const wchar_t* file);
  gfx::FontFamily* AddTempFont(const wchar_t* name, unsigned resId);
  // The family registered under name, else an installed one (cached); null when none exists.
  gfx::FontFamily* FindTempFont(const wchar_t* name);
  void ClearTempFont();
  // The overlay font.
  HFONT GetGDIFont();
  void ClearGDIFont();

  // ---- tooltip ----
  void SetTooltip(const wchar_t* text, CRect rect);
  void ClearTooltip();
  int GetTooltipCtrlID() const { return m_tooltipOwner; }
  void SetTooltipCtrlID(int id) { m_tooltipOwner = id; }
  MTooltipWnd* GetTooltipWindow() const { return m_tooltip.get(); }

  // ---- overlay message and progress ----
  void SetMessage(const CString& text, CRect box, int fontSize);
  void SetProgress(int percent, const CString& text, CRect box);
  int GetProgressShown() const { return m_progressShown; }
  int GetProgressTarget() const { return m_progressTarget; }
  int GetOverlayAlpha() const { return m_overlayAlpha; }
  CRect GetOverlayBox() const { return m_overlayBox; }

  // ---- caret ----
  void CreateCaret(HBITMAP bitmap, int width, int height);
  void SetCaretPos(MControlFont* edit, int x, int y);
  void ShowCaret(int show);
  void DrawCaret(HDC dc, const CRect& clip);
  MControlFont* GetCurrentCaretObject() const { return m_caretObject; }
  int IsCaretOn() const { return m_caretOn; }

  // ---- balloon and shadow ----
  int SetAirBladderMsg(const wchar_t* text, plat::POINT at, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
  int ShowAirBladder(int show, int mode);
  MAirBladder* GetAirBladder() const { return m_balloon.get(); }
  // Initialises the shadow class (force as MShadow::Initialize), stores show as the shadow's show
  // flag and creates the shadow window for this window.
  void CreateShadow(int show, bool force);
  int SetSize(int size) { return m_shadow.SetSize(size); }
  int SetSharpness(unsigned sharpness) { return m_shadow.SetSharpness(sharpness); }
  int SetDarkness(unsigned darkness) { return m_shadow.SetDarkness(darkness); }
  int SetPosition(int x, int y) { return m_shadow.SetPosition(x, y); }
  int SetShadowColor(unsigned long color) { return m_shadow.SetColor(color); }
  int SetShadowImage(const wchar_t* file, CRect corners);
  int SetShadowImage(unsigned resId, CRect corners);
  int SetShadowShow(int show) { return m_shadow.SetShow(show); }
  void DisableShadow(int disable) { m_shadow.DisableShadow(disable); }
  MShadow& GetShadow() { return m_shadow; }

  // ---- timers ----
  // Window timers of controls: WM_TIMER of the window calls the control's OnTimer().
  int SetTimer(MControl* control, unsigned key, unsigned ms);
  int KillTimer(MControl* control, unsigned key);
  void KillTimer(MControl* control);
  void ClearTimers();
  // The system id of a control's timer, 0 when there is none (for diagnostics and tests).
  unsigned GetTimerSystemId(MControl* control, unsigned key);
  // The window's multimedia tick.  Its id stays the same from SetMTimer to KillMTimer, but the
  // timer behind it runs only while a listed control animates (run flag set) where it can be
  // seen: a tick that finds none pauses it, and a paint or WakeTick (a control set its run
  // flag, from any thread) resumes it.  An idle window is not woken a hundred times a second.
  unsigned SetMTimer(unsigned periodMs);
  void KillMTimer(unsigned timerId);
  void KillMTimer();
  unsigned GetMTimerID() const { return m_mtimerId.load(); }
  int AddMTimer(MControl* control);
  int DeleteTimer(MControl* control);
  void WakeTick();
  // Whether the timer behind the tick runs now (for tests).
  bool IsTickRunning() const { return m_tickTimerId.load() != 0; }

  // ---- drag and drop (no drops on this platform) ----
  void InitDragDrop();
  HBITMAP GetDropBitmap(MControl* control, const CRect& rect, COLORREF background);

  // ---- handlers ----
  int OnPaint();
  int OnMouseMove(unsigned flags, CPoint pt);
  int OnMouseLeave();
  int OnLButtonDown(unsigned flags, CPoint pt);
  int OnLButtonUp(unsigned flags, CPoint pt);
  int OnLButtonDblClk(unsigned flags, CPoint pt);
  int OnRButtonDown(unsigned flags, CPoint pt);
  int OnRButtonUp(unsigned flags, CPoint pt);
  int OnMouseWheel(unsigned flags, short delta, CPoint screenPt);
  int OnKeyDown(unsigned vk, LPARAM lParam);
  int OnNcActivate(int active);
  void OnTimer(unsigned id);
  // One tick of the window's multimedia timer, on the window's thread.
  void OnTick(unsigned timerId);
  // On the window's thread: starts the paused tick when a control wants it, pauses it when none.
  void ResumeTick();
  void PauseTickIfUnwanted();
  bool TickWanted();

  // Paints are paced to at most one every `ms` milliseconds (through the clock seam).  -1 (the
  // default) = 15 ms on a backend that shows windows on a display, 0 on the headless one.
  static void SetPaintPacing(int ms);

  // The modifier value of the keys held now (Notifications.h).
  static unsigned CurrentModifiers();

 private:
  // Puts the scale on the window for the windows it owns.
  void PublishScale();
  struct WindowTimer {
    HWND hwnd;
    unsigned key;
    unsigned id;
    int killed;
    MControl* control;
  };

  void ReleaseBackBuffer();
  MControl* CreateKind(int kind, const wchar_t* className, unsigned id, CRect rect, const wchar_t* title, int visible,
                       int enabled);
  int RouteButtonDown(unsigned flags, CPoint pt, bool right);
  int RouteButtonUp(unsigned flags, CPoint pt, bool right);
  unsigned NextTimerId();
  MControl* ControlAt(std::size_t index);
  void DeleteAll(int kind);
  void DrawBackground(gfx::Graphics& g, int width, int height);
  void DrawOverlay(HDC dc);
  void Pace();
  void StopOverlayTimers();

  int m_initialised = 0;
  std::atomic<HWND> m_hwnd{nullptr};
  HDC m_paintDC = nullptr;
  MWindow* m_dialog = nullptr;
  MObject* m_owner = nullptr;
  COLORREF m_fillColor = 0x110B06;
  COLORREF m_borderColor = 0xE6FF49;
  CRect m_clientRect;
  int m_maxWidth = 0, m_maxHeight = 0, m_minWidth = 0, m_minHeight = 0;
  int m_layered = 0;
  float m_scale = 1.0f;
  std::unique_ptr<gfx::Image> m_bkImage;
  CString m_bkFile;  // the skin file of m_bkImage, loaded again when the scale changes
  int m_bkWidth = 0, m_bkHeight = 0;
  enumBackMode m_backMode = BACK_MODE_NORMAL;
  int m_corner = 4;
  CRect m_captionRect;
  int m_wndDrag = 1;
  CString m_overlayText;
  int m_overlayAlpha = 0;
  int m_progressShown = 0;
  int m_progressTarget = 0;
  CRect m_overlayBox;
  int m_overlayFontSize = 16;
  HFONT m_overlayFont = nullptr;
  MShadow m_shadow;
  MControl* m_hover = nullptr;
  MControl* m_focus = nullptr;
  std::unique_ptr<MTooltipWnd> m_tooltip;
  int m_tooltipOwner = 0;
  std::unique_ptr<MAirBladder> m_balloon;
  int m_balloonMode = 0;
  std::recursive_mutex m_areasLock;
  std::vector<MControl*> m_areas;
  std::recursive_mutex m_controlsLock;
  std::vector<MControl*> m_controls;
  std::recursive_mutex m_tickLock;
  std::vector<MControl*> m_tickControls;
  std::recursive_mutex m_timerLock;
  std::vector<WindowTimer> m_timers;
  unsigned m_timerIdCounter = 4096;
  std::mutex m_cacheLock;
  std::map<CString, std::unique_ptr<ImgResInfo>> m_fileImages;
  std::map<unsigned, std::unique_ptr<ImgResInfo>> m_hostImages;
  std::map<unsigned, std::unique_ptr<ImgResInfo>> m_libraryImages;
  std::mutex m_fontLock;
  std::map<CString, std::unique_ptr<gfx::FontFamily>> m_fonts;
  std::vector<std::unique_ptr<gfx::PrivateFontCollection>> m_fontCollections;
  COLORREF m_defaultEnabledColor = 0x808080;
  unsigned m_scrollV = 0, m_scrollH = 0;
  CString m_fontName = L"Segoe UI";
  CRect m_caretRect;
  int m_caretShown = 0;
  int m_caretOn = 0;
  MControlFont* m_caretObject = nullptr;
  int m_dragArmed = 0;
  CPoint m_dragStart;
  HBITMAP m_dragBitmap = nullptr;
  int m_tracking = 0, m_captured = 0, m_leftPressed = 0, m_rightPressed = 0, m_dblClicked = 0, m_active = 0;
  std::atomic<unsigned> m_mtimerId{0};
  std::atomic<bool> m_tickPending{false};
  // The multimedia timer behind the tick (0 while paused), its period and a posted wake.
  std::atomic<unsigned> m_tickTimerId{0};
  unsigned m_tickPeriod = 0;
  std::atomic<bool> m_tickWakePending{false};
  // A layered window's frame, kept between paints (recreated when the client size changes);
  // other windows paint into their own surface.
  HDC m_backDC = nullptr;
  HBITMAP m_backBitmap = nullptr;
  unsigned char* m_backBits = nullptr;
  int m_backWidth = 0, m_backHeight = 0;
  bool m_imageSweep = false;
  plat::Clock::time_point m_lastPaint{};
  bool m_paintedOnce = false;
};

}  // namespace Tessel
