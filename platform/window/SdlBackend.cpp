/*
 * Connects SDL2's video subsystem to the window layer. Each top-level HWND created on the backend
 * thread gets a borderless SDL window tagged with its handle ("hwnd" window data). SDL events
 * become Route* calls, SetWindowPos or ShowWindow, while window-layer changes arrive through the
 * Window* callbacks. m_syncing blocks those callbacks from echoing a change back to SDL while an
 * SDL event is being handled. Drawing collects dirty rectangles per top-level in m_dirty, and
 * FlushPresents copies them to the SDL window surfaces before and after each pump and before each
 * wait. Units() and Pixels() convert between SDL's units and the window layer's pixels.
 */
#include "platform/window/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/TextConvert.h"
#include "platform/window/DesktopScale.h"
#include "platform/window/Focus.h"
#include "platform/window/Input.h"
#include "platform/window/InputRouter.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

namespace plat {
namespace {

// Letter, digit, function-key and keypad-digit ranges map by offset, so SDLK_c gives 'C'. Left and
// right modifiers share one key code. Keypad Enter becomes VK_RETURN, and anything unlisted gives
// 0, which Handle drops.
UINT MapKey(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<UINT>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + static_cast<UINT>(sym - SDLK_F1);
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return VK_F13 + static_cast<UINT>(sym - SDLK_F13);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return VK_NUMPAD1 + static_cast<UINT>(sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_AUDIOMUTE: return VK_VOLUME_MUTE;
    case SDLK_VOLUMEDOWN: return VK_VOLUME_DOWN;
    case SDLK_VOLUMEUP: return VK_VOLUME_UP;
    case SDLK_AUDIONEXT: return VK_MEDIA_NEXT_TRACK;
    case SDLK_AUDIOPREV: return VK_MEDIA_PREV_TRACK;
    case SDLK_AUDIOSTOP: return VK_MEDIA_STOP;
    case SDLK_AUDIOPLAY: return VK_MEDIA_PLAY_PAUSE;
    case SDLK_MAIL: return VK_LAUNCH_MAIL;
    case SDLK_CALCULATOR: return VK_LAUNCH_APP2;
    case SDLK_COMPUTER: return VK_LAUNCH_APP1;
    case SDLK_AC_SEARCH: return VK_BROWSER_SEARCH;
    case SDLK_AC_HOME: return VK_BROWSER_HOME;
    case SDLK_AC_BACK: return VK_BROWSER_BACK;
    case SDLK_AC_FORWARD: return VK_BROWSER_FORWARD;
    case SDLK_AC_STOP: return VK_BROWSER_STOP;
    case SDLK_AC_REFRESH: return VK_BROWSER_REFRESH;
    case SDLK_AC_BOOKMARKS: return VK_BROWSER_FAVORITES;
    case SDLK_SLEEP: return VK_SLEEP;
    default: return 0;
  }
}

// Any id not listed falls back to the arrow.
SDL_SystemCursor MapCursor(int id) {
  switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// SDL asks on every pointer position. data points at m_outputScale, so the current scale is used.
// The point is turned from units to pixels to screen coordinates and put to WM_NCHITTEST. Only
// HTCAPTION becomes a native drag area; borders and everything else stay normal. A window without
// a live handle is normal.
SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* area, void* data) {
  auto hwnd = static_cast<HWND>(SDL_GetWindowData(window, "hwnd"));
  const double outputScale = data != nullptr ? *static_cast<const double*>(data) : 1.0;
  if (hwnd == nullptr || !IsWindow(hwnd)) return SDL_HITTEST_NORMAL;
  POINT pt{UnitsToPixels(area->x, outputScale), UnitsToPixels(area->y, outputScale)};
  ClientToScreen(hwnd, &pt);
  const LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  return hit == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(std::string* error) {
  // Hints are set before SDL_Init so they apply. Closing the last window does not quit SDL; a
  // close arrives as SC_CLOSE instead. The click that focuses a window is delivered too.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // Long compositions (a Chinese phrase) arrive whole instead of cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (error != nullptr) *error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  // Records the backend thread: creating SDL windows, text input and direct clipboard access
  // happen only on it.
  backend->m_thread = GetCurrentThreadId();
  // A private event type that WakeUp pushes to end a wait.
  backend->m_wakeEvent = SDL_RegisterEvents(1);
  const char* driver = SDL_GetCurrentVideoDriver();
  backend->m_wayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
  if (backend->m_wayland) backend->ProbeOutputScale();
  // m_screen is filled before anyone queries it.
  backend->RefreshScreen();
  // SDL starts text input with the video subsystem; it is on only while an edit window has the
  // keyboard focus (TextInputWanted).
  SDL_StopTextInput();
  return backend;
}

// SDL windows and cursors are released before SDL shuts down.
SdlBackend::~SdlBackend() {
  for (auto& [hwnd, window] : m_windows) SDL_DestroyWindow(window);
  m_windows.clear();
  for (auto& [id, cursor] : m_cursors) SDL_FreeCursor(cursor);
  m_cursors.clear();
  SDL_StopTextInput();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void SdlBackend::ProbeOutputScale() {
  // A hidden high-DPI window reads the output's scale: SDL gives a new window the largest scale
  // of the outputs, so this is the scale the windows open at.
  constexpr int kProbeSize = 64;
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, kProbeSize, kProbeSize,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
  // If the probe cannot be created, the defaults stay: no high-DPI surfaces and whatever
  // m_outputScale already holds.
  if (probe == nullptr) return;
  int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(probe, &width, &height);
  SDL_GetWindowSizeInPixels(probe, &pixelWidth, &pixelHeight);
  // Our frames go into the window's surface: high-DPI windows are used only when that surface
  // holds the window's pixels, else the compositor is left to enlarge the windows as before.
  const SDL_Surface* surface = SDL_GetWindowSurface(probe);
  m_highDpiSurfaces = surface != nullptr && pixelWidth > 0 && surface->w == pixelWidth;
  SDL_DestroyWindow(probe);
  const double scale = OutputScaleOf(width, pixelWidth);
  // Below 1.0, or without high-DPI surfaces, the scale is 1.0, so Units and Pixels coincide.
  m_outputScale = m_highDpiSurfaces && scale >= 1.0 ? scale : 1.0;
}

void SdlBackend::RefreshScreen() {
  ScreenInfo info;
  SDL_Rect bounds;
  // Only display 0 is read. If it cannot be read, the defaults mean no monitor, 0 x 0.
  if (SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayBounds(0, &bounds) == 0) {
    // In pixels: on Wayland SDL counts the display in the compositor's units.
    info.hasMonitor = true;
    info.width = Pixels(bounds.w);
    info.height = Pixels(bounds.h);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      info.workX = Pixels(usable.x);
      info.workY = Pixels(usable.y);
      info.workWidth = Pixels(usable.w);
      info.workHeight = Pixels(usable.h);
    }
    // The effective DPI is the desktop's scale, not the monitor's physical size (which is what
    // SDL_GetDisplayDPI measures on X11).  On Wayland our windows ask for high-DPI surfaces, so
    // the compositor does not enlarge them: the output's scale is the desktop's scale there.
    // Without such surfaces the compositor enlarges the windows itself, and they stay at 96.
    info.dpiAvailable = true;
    DesktopScaleSources sources = ReadDesktopScaleSources();
    if (m_wayland) sources.outputScale = m_outputScale;
    const bool enlargedByCompositor = m_wayland && !m_highDpiSurfaces;
    // For example, a desktop scale of 1.5 gives lround(144.0) = 144.
    info.dpiX = enlargedByCompositor ? 96 : static_cast<int>(std::lround(96.0 * DesktopScaleFrom(sources)));
  }
  // The lock is needed because Screen() can be called from other threads.
  std::lock_guard<std::mutex> guard(m_screenLock);
  m_screen = info;
}

ScreenInfo SdlBackend::Screen() const {
  std::lock_guard<std::mutex> guard(m_screenLock);
  return m_screen;
}

// Only workWidth is checked here; a positive width means the work area is used.
RECT SdlBackend::WorkArea() const {
  ScreenInfo s = Screen();
  if (s.workWidth > 0) return RECT{s.workX, s.workY, s.workX + s.workWidth, s.workY + s.workHeight};
  return RECT{0, 0, s.width, s.height};
}

// Returns null for an unknown id or an SDL window that carries no handle.
HWND SdlBackend::FromWindowId(std::uint32_t id) const {
  SDL_Window* window = SDL_GetWindowFromID(id);
  return window != nullptr ? static_cast<HWND>(SDL_GetWindowData(window, "hwnd")) : nullptr;
}

SDL_Window* SdlBackend::NativeWindow(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : it->second;
}

void SdlBackend::WindowCreated(HWND hwnd) {
  // Only the backend thread creates SDL windows. A window created elsewhere has no native window,
  // so the later callbacks do nothing for it.
  if (GetCurrentThreadId() != m_thread) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  const auto ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  wchar_t cls[64];
  GetClassNameW(hwnd, cls, 64);
  // Windows start hidden; WindowShown maps them once the first frame is in their surface.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  // A surface of the window's own pixels: the compositor does not enlarge it (blurred) on a
  // scaled output, our layout does (sharp).
  if (m_wayland && m_highDpiSurfaces) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (ex & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR;
  if (ex & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Tooltip-class windows, and windows that are both topmost and never activated, become tooltips.
  // Non-activating tool windows become popup menus.
  if (std::wcscmp(cls, L"tooltips_class32") == 0 || ((ex & WS_EX_NOACTIVATE) && (ex & WS_EX_TOPMOST))) {
    flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
  } else if ((ex & WS_EX_NOACTIVATE) && (ex & WS_EX_TOOLWINDOW)) {
    flags |= SDL_WINDOW_POPUP_MENU;
  }
  const std::string title = ToUtf8(GetWindowTextString(hwnd));
  // Zero or negative sizes are raised to one pixel before conversion, since SDL needs a positive
  // size.
  SDL_Window* window = SDL_CreateWindow(title.c_str(), Units(r.left), Units(r.top), Units(std::max(RectWidth(r), 1)),
                                        Units(std::max(RectHeight(r), 1)), flags);
  // If creation fails the handle simply has no native window.
  if (window == nullptr) return;
  SDL_SetWindowData(window, "hwnd", hwnd);
  SDL_SetWindowHitTest(window, HitTest, &m_outputScale);
  m_windows[hwnd] = window;
}

void SdlBackend::WindowDestroyed(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  SDL_DestroyWindow(it->second);
  m_windows.erase(it);
  // Drops pending dirt so a later flush does not look for the destroyed window.
  m_dirty.erase(hwnd);
}

void SdlBackend::WindowShown(HWND hwnd, bool visible, bool activate) {
  SDL_Window* window = NativeWindow(hwnd);
  // While m_syncing is set the change came from an SDL event, so nothing is pushed back to SDL.
  if (window == nullptr || m_syncing) return;
  if (visible) {
    // The first frame (painted before the show) goes into the window's surface before the map,
    // so once the window is mapped only the copy to the screen is left.
    RECT client;
    GetClientRect(hwnd, &client);
    m_dirty[hwnd] = client;
    FlushPresents();
    SDL_ShowWindow(window);  // returns once the window is mapped
    if (activate) SDL_RaiseWindow(window);
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_HideWindow(window);
  }
}

void SdlBackend::WindowMoved(HWND hwnd, const RECT& rect) {
  SDL_Window* window = NativeWindow(hwnd);
  // Compared in units so an SDL move that the window layer only rounded does not bounce back.
  if (window == nullptr || m_syncing) return;
  int x, y, w, h;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const int left = Units(rect.left), top = Units(rect.top);
  const int width = Units(std::max(RectWidth(rect), 1)), height = Units(std::max(RectHeight(rect), 1));
  if (x != left || y != top) SDL_SetWindowPosition(window, left, top);
  if (w != width || h != height) {
    SDL_SetWindowSize(window, width, height);
    // Only a size change marks the whole window dirty.
    m_dirty[hwnd] = RECT{0, 0, RectWidth(rect), RectHeight(rect)};
  }
}

void SdlBackend::WindowMinimized(HWND hwnd, bool minimized) {
  SDL_Window* window = NativeWindow(hwnd);
  if (window == nullptr || m_syncing) return;
  if (minimized) {
    SDL_MinimizeWindow(window);
  } else {
    SDL_RestoreWindow(window);
  }
}

void SdlBackend::WindowActivated(HWND hwnd) {
  SDL_Window* window = NativeWindow(hwnd);
  // Hidden windows are not raised.
  if (window == nullptr || m_syncing || !IsWindowVisible(hwnd)) return;
  SDL_RaiseWindow(window);
}

void SdlBackend::WindowTitleChanged(HWND hwnd) {
  SDL_Window* window = NativeWindow(hwnd);
  if (window == nullptr) return;
  SDL_SetWindowTitle(window, ToUtf8(GetWindowTextString(hwnd)).c_str());
}

void SdlBackend::WindowOpacityChanged(HWND hwnd, BYTE alpha) {
  // For example, alpha 255 gives 1.0 and 128 gives about 0.50.
  if (SDL_Window* window = NativeWindow(hwnd)) SDL_SetWindowOpacity(window, static_cast<float>(alpha) / 255.0f);
}

void SdlBackend::WindowContentChanged(HWND topLevel, const RECT& dirty) {
  // Top-levels without an SDL window drop the rectangle. Rectangles union until the next flush.
  if (NativeWindow(topLevel) == nullptr) return;
  auto it = m_dirty.find(topLevel);
  if (it == m_dirty.end()) {
    m_dirty[topLevel] = dirty;
  } else {
    UnionRect(&it->second, &it->second, &dirty);
  }
}

void SdlBackend::FlushPresents() {
  // The map is moved out first, so dirt added while flushing waits for the next flush.
  auto dirty = std::move(m_dirty);
  m_dirty.clear();
  for (auto& [hwnd, rect] : dirty) {
    SDL_Window* window = NativeWindow(hwnd);
    // Hidden and minimised windows keep nothing; their entry is dropped.
    if (window == nullptr || !IsWindowVisible(hwnd) || IsIconic(hwnd)) continue;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) continue;
    gfx::Surface image = ComposeWindowImage(hwnd);
    // Clipped to both sizes, for example an 800 x 600 image and a 790 x 600 surface that has not
    // caught up with a resize.
    RECT bounds{0, 0, std::min(image.Width(), target->w), std::min(image.Height(), target->h)};
    RECT r;
    if (!IntersectRect(&r, &rect, &bounds)) continue;
    // Premultiplied pixels over black are their colour channels: force the alpha to opaque.
    const int w = RectWidth(r), h = RectHeight(r);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* src = image.Row(r.top + y) + r.left;
      for (int x = 0; x < w; ++x) rows[static_cast<std::size_t>(y) * w + x] = src[x] | 0xFF000000u;
    }
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    auto* dst = static_cast<std::uint8_t*>(target->pixels) + r.top * target->pitch +
                r.left * target->format->BytesPerPixel;
    // Converts from ARGB8888 into the surface's own format at the rectangle's place, then only
    // that rectangle is sent to the screen.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, rows.data(), w * 4, target->format->format, dst, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_Rect sr{r.left, r.top, w, h};
    SDL_UpdateWindowSurfaceRects(window, &sr, 1);
  }
}

// Reads one pixel back from the SDL surface, converted to ARGB8888. Points outside the surface
// return false.
bool SdlBackend::ReadShownPixel(HWND hwnd, int x, int y, std::uint32_t* argb) {
  SDL_Window* window = NativeWindow(hwnd);
  if (window == nullptr || argb == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return false;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const auto* src = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel;
  std::uint32_t out = 0;
  SDL_ConvertPixels(1, 1, surface->format->format, src, surface->pitch, SDL_PIXELFORMAT_ARGB8888, &out, 4);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  *argb = out;
  return true;
}

// Any capture turns on SDL's mouse capture, so motion outside the window keeps arriving.
void SdlBackend::CaptureChanged(HWND capture) { SDL_CaptureMouse(capture != nullptr ? SDL_TRUE : SDL_FALSE); }

// SDL cursors are created once per id and reused, and freed in the destructor. If creation fails
// the cursor stays as it is.
void SdlBackend::CursorChanged(int idcNumber) {
  auto it = m_cursors.find(idcNumber);
  if (it == m_cursors.end()) {
    SDL_Cursor* cursor = SDL_CreateSystemCursor(MapCursor(idcNumber));
    if (cursor == nullptr) return;
    it = m_cursors.emplace(idcNumber, cursor).first;
  }
  SDL_SetCursor(it->second);
}

void SdlBackend::CursorMoved(POINT screen) {
  SDL_WarpMouseGlobal(Units(screen.x), Units(screen.y));
}

// The IME placement rect, turned from screen pixels into units; the window handle is unused.
void SdlBackend::TextInputArea(HWND /*hwnd*/, const RECT& screenRect) {
  SDL_Rect r{Units(screenRect.left), Units(screenRect.top), Units(RectWidth(screenRect)),
             Units(RectHeight(screenRect))};
  SDL_SetTextInputRect(&r);
}

void SdlBackend::TextInputWanted(HWND /*hwnd*/, bool on) {
  // Calls from other threads are ignored.
  if (GetCurrentThreadId() != m_thread) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool SdlBackend::WriteClipboardText(const std::wstring& text) {
  // On the backend thread SDL's answer is returned. Otherwise the result only says whether the
  // task was posted.
  if (GetCurrentThreadId() == m_thread) return SDL_SetClipboardText(ToUtf8(text).c_str()) == 0;
  // SDL's clipboard belongs to the thread that runs the video subsystem.  Until the text is
  // there, reads take the program's own copy (which already holds it).
  m_pendingClipboardWrites.fetch_add(1);
  const BOOL posted = PostThreadTask(m_thread, [text] {
    // Resolves the backend when the task runs instead of capturing this.
    if (auto* sdl = dynamic_cast<SdlBackend*>(CurrentBackend())) {
      SDL_SetClipboardText(ToUtf8(text).c_str());
      sdl->m_pendingClipboardWrites.fetch_sub(1);
    }
  });
  if (!posted) m_pendingClipboardWrites.fetch_sub(1);
  return posted != 0;
}

bool SdlBackend::ReadClipboardText(std::wstring* text) {
  // Fails off the backend thread, for a null out-pointer, or while a posted write is pending.
  if (GetCurrentThreadId() != m_thread || text == nullptr || m_pendingClipboardWrites.load() > 0) return false;
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  *text = FromUtf8(utf8);
  SDL_free(utf8);
  return true;
}

void SdlBackend::PumpEvents() {
  // Frames drawn since the last pump reach the screen before new input is handled.
  FlushPresents();
  SDL_PumpEvents();
  SDL_Event e;
  m_focusLost = false;
  bool gained = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) gained = true;
    Handle(e);
  }
  // Focus that went to another program: no window of ours gained it in the same batch.
  if (m_focusLost && !gained) RouteDesktopFocus(nullptr);
  m_focusLost = false;
  // Shows what the handled events dirtied, such as an expose or resize.
  FlushPresents();
}

void SdlBackend::WaitEvents(std::optional<time_point> deadline) {
  FlushPresents();
  // With no deadline, -1 waits with no time limit.
  int timeout = -1;
  if (deadline) {
    // Rounded up and clamped to 0 to 24 hours. For example, 2.3 ms left gives 3, and a past
    // deadline gives 0, which only polls. The event is left queued for PumpEvents.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 24 * 3600 * 1000));
  }
  SDL_WaitEventTimeout(nullptr, timeout);
}

void SdlBackend::WakeUp() {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  // Zeroed apart from the private type; its only job is to end SDL_WaitEventTimeout.
  e.type = m_wakeEvent;
  SDL_PushEvent(&e);
}

void SdlBackend::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      HWND hwnd = FromWindowId(e.window.windowID);
      if (hwnd == nullptr || !IsWindow(hwnd)) return;
      // Set for the whole window event, so the SetWindowPos and ShowWindow calls below do not echo
      // back to SDL.
      m_syncing = true;
      switch (e.window.event) {
        // Posted as a system command, so the window's own close handling decides.
        case SDL_WINDOWEVENT_CLOSE: PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Skipped only when this window is already active and something is in the foreground.
          if (GetActiveWindow() != hwnd || GetForegroundWindow() == nullptr) RouteDesktopFocus(hwnd);
          break;
        // Settled after the batch in PumpEvents, once it is known whether another of our windows
        // gained focus.
        case SDL_WINDOWEVENT_FOCUS_LOST: m_focusLost = true; break;
        case SDL_WINDOWEVENT_LEAVE:
          // While a window holds the capture the pointer still belongs to it.
          if (GetCapture() == nullptr) RoutePointerLeft();
          break;
        case SDL_WINDOWEVENT_MOVED: {
          RECT r;
          GetWindowRect(hwnd, &r);
          if (Units(r.left) != e.window.data1 || Units(r.top) != e.window.data2) {
            SetWindowPos(hwnd, nullptr, Pixels(e.window.data1), Pixels(e.window.data2), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          }
          break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          RECT r;
          GetWindowRect(hwnd, &r);
          const int width = Pixels(e.window.data1), height = Pixels(e.window.data2);
          // Rounding: a size that is the same number of units is the same window.
          if (Units(RectWidth(r)) != e.window.data1 || Units(RectHeight(r)) != e.window.data2) {
            SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
          }
          GetClientRect(hwnd, &r);
          // The whole client is marked dirty even when the size matched, since SDL's window
          // surface may have been replaced.
          m_dirty[hwnd] = r;
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
          // Acts only when the state differs, so a minimise the window layer began is not applied
          // twice.
          if (!IsIconic(hwnd)) ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: {
          RECT client;
          GetClientRect(hwnd, &client);
          m_dirty[hwnd] = client;
          break;
        }
        default: break;
      }
      m_syncing = false;
      break;
    }
    case SDL_MOUSEMOTION: {
      HWND hwnd = FromWindowId(e.motion.windowID);
      if (hwnd == nullptr) return;
      POINT pt{Pixels(e.motion.x), Pixels(e.motion.y)};
      ClientToScreen(hwnd, &pt);
      // With a capture the target is null, so the router picks the capture window.
      RouteMouseMove(pt, GetCapture() != nullptr ? nullptr : hwnd);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HWND hwnd = FromWindowId(e.button.windowID);
      if (hwnd == nullptr) return;
      MouseButton button;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
        // Buttons other than left, right and middle are ignored.
        default: return;
      }
      POINT pt{Pixels(e.button.x), Pixels(e.button.y)};
      ClientToScreen(hwnd, &pt);
      RouteMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, pt, GetCapture() != nullptr ? nullptr : hwnd);
      break;
    }
    case SDL_MOUSEWHEEL: {
      HWND hwnd = FromWindowId(e.wheel.windowID);
      int notches = e.wheel.y;
      // Flipped reports are negated so the sign always means the same direction. Horizontal wheel
      // motion is not read.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      POINT pt;
      GetCursorPos(&pt);
      // The cursor position is used as the point. For example, two notches down (y = −2) send
      // −240.
      RouteMouseWheel(notches * WHEEL_DELTA, pt, GetCapture() != nullptr ? nullptr : hwnd);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const UINT vk = MapKey(e.key.keysym.sym);
      if (vk == 0) return;
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keymod mod = SDL_GetModState();
      DWORD ch = 0;
      // Printable characters come as text input; the control characters come from the key.
      const bool ctrl = (mod & KMOD_CTRL) != 0;
      // Only Backspace, Tab, Enter, Escape and Ctrl+letter get a character here; text input
      // supplies the rest.
      if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || (ctrl && vk >= 'A' && vk <= 'Z')) {
        ch = DefaultCharForKey(vk, (mod & KMOD_SHIFT) != 0, ctrl, false);
      }
      // Navigation keys carry the extended flag; keypad keys and keypad Enter do not.
      const bool extended = vk == VK_RIGHT || vk == VK_LEFT || vk == VK_UP || vk == VK_DOWN || vk == VK_INSERT ||
                            vk == VK_DELETE || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT;
      RouteKey(vk, down, static_cast<UINT>(e.key.keysym.scancode), extended, ch);
      break;
    }
    case SDL_TEXTINPUT: RouteText(FromUtf8(e.text.text)); break;
    case SDL_TEXTEDITING: RouteComposition(FromUtf8(e.edit.text), e.edit.start); break;
    case SDL_TEXTEDITING_EXT:
      RouteComposition(FromUtf8(e.editExt.text), e.editExt.start);
      // The extended event's text is heap-allocated and freed here after use.
      SDL_free(e.editExt.text);
      break;
    // Any display change rereads the screen and DPI.
    case SDL_DISPLAYEVENT: RefreshScreen(); break;
    default: break;
  }
}

}  // namespace plat
