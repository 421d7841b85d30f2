/*
 * Keeps each window's pending repaint as one rectangle, `update` guarded by g_windowLock, and
 * turns painting into presentation. InvalidateRect grows the rectangle and wakes the owning
 * thread's queue. BeginPaint or UpdateWindow consume it. Device contexts from BeginPaint and GetDC
 * draw straight into the window's surface, and a registry keeps that surface alive while a DC is
 * out. EndPaint and ReleaseDC close the DC and report the changed rectangle, in top-level
 * coordinates, to the current backend. ComposeWindowImage and the layered-window calls build or
 * overwrite what that backend later shows.
 */
#include "platform/window/Paint.h"

#include <algorithm>
#include <unordered_map>

#include "platform/window/LayeredWindow.h"
#include "platform/window/WindowInternal.h"

namespace plat {

using namespace detail;

namespace {

// DCs handed out, each keeping its window's surface alive.
std::mutex g_dcLock;
// Allocated once and never deleted, so the map is still usable in whatever order static objects
// are torn down.
std::unordered_map<HDC, std::shared_ptr<Window>>& OpenDCs() {
  static auto* dcs = new std::unordered_map<HDC, std::shared_ptr<Window>>();
  return *dcs;
}

// The DC is created outside the lock, then registered. The stored shared_ptr keeps the Window, and
// so the surface the DC draws on, alive until CloseDC.
HDC OpenDC(const std::shared_ptr<Window>& w) {
  HDC dc = gfx::CreateSurfaceDC(&w->surface, 0, 0);
  std::lock_guard<std::mutex> guard(g_dcLock);
  OpenDCs()[dc] = w;
  return dc;
}

// Returns false for a DC that OpenDC did not hand out or that is already closed. The reference is
// moved out under the lock but dropped only at return, so the surface is deleted only after its
// DC.
bool CloseDC(HDC dc) {
  std::shared_ptr<Window> keep;
  {
    std::lock_guard<std::mutex> guard(g_dcLock);
    auto it = OpenDCs().find(dc);
    if (it == OpenDCs().end()) return false;
    keep = std::move(it->second);
    OpenDCs().erase(it);
  }
  gfx::DeleteSurfaceDC(dc);
  return true;
}

// Tells the backend that a rectangle of a window (client coordinates) changed on screen.
void Present(HWND hwnd, RECT rect) {
  // With no backend, or a rectangle with no area, there is nothing to tell.
  WindowBackend* backend = CurrentBackend();
  if (backend == nullptr || IsRectEmpty(&rect)) return;
  HWND root;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return;
    root = RootLocked(hwnd);
    Window* r = FindLocked(root);
    if (r == nullptr) return;
    // Both the client origin and the root's rect are in the same coordinates. For example, an
    // origin of (110,60) with a root rect at (100,50) moves {0,0,20,20} to {10,10,30,30}.
    POINT o = ClientOriginLocked(*w);
    OffsetRect(&rect, o.x - r->rect.left, o.y - r->rect.top);
  }
  // Called after the lock is released, so the backend may call back into the window layer.
  backend->WindowContentChanged(root, rect);
}

// Lets a thread blocked on an empty queue notice the new update region; a thread with no queue is
// left alone.
void WakeOwner(DWORD thread) {
  if (auto q = QueueOf(thread)) q->Wake();
}

// Source-over of premultiplied pixels.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t src) {
  // Each channel becomes src + dst·(255−a)/255, rounded and capped at 255. For example, src
  // 0x80800000 over opaque white 0xFFFFFFFF adds 127 to each channel and gives 0xFFFF7F7F.
  const std::uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  const std::uint32_t inv = 255 - a;
  auto ch = [&](int shift) {
    const std::uint32_t d = (dst >> shift) & 0xFF;
    const std::uint32_t sv = (src >> shift) & 0xFF;
    return std::min<std::uint32_t>(255, sv + (d * inv + 127) / 255) << shift;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

// Draws the window's surface at (ox,oy), clipped pixel by pixel to out, then recurses into the
// visible children at the parent offset plus their rect's left/top. Children are walked from the
// back of the list, so the first child ends up on top. A hidden child hides its whole subtree.
void ComposeLocked(const Window& w, gfx::Surface& out, int ox, int oy) ORVEK_REQUIRES(g_windowLock) {
  for (int y = 0; y < w.surface.Height(); ++y) {
    const int ty = oy + y;
    if (ty < 0 || ty >= out.Height()) continue;
    const std::uint32_t* src = w.surface.Row(y);
    std::uint32_t* dst = out.Row(ty);
    for (int x = 0; x < w.surface.Width(); ++x) {
      const int tx = ox + x;
      if (tx < 0 || tx >= out.Width()) continue;
      dst[tx] = Over(dst[tx], src[x]);
    }
  }
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* c = FindLocked(*it);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
    ComposeLocked(*c, out, ox + c->rect.left, oy + c->rect.top);
  }
}

}  // namespace

// The client size is taken from the window rect. A null rect means the whole client, and a rect
// wholly outside it changes nothing but still returns 1. Successive calls union, so {0,0,10,10}
// then {50,50,60,60} leave {0,0,60,60}. The erase request sticks until painted. updateSerial lets
// UpdateWindow spot invalidations made during WM_PAINT.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  DWORD thread;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    thread = w->thread;
    RECT client{0, 0, RectWidth(w->rect), RectHeight(w->rect)};
    RECT r = client;
    if (rect != nullptr && !IntersectRect(&r, rect, &client)) return 1;
    if (IsRectEmpty(&r)) return 1;
    if (w->hasUpdate) {
      UnionRect(&w->update, &w->update, &r);
    } else {
      w->update = r;
      w->hasUpdate = true;
    }
    if (erase) w->erase = true;
    ++w->updateSerial;
  }
  // The wake happens outside the lock, since the queue code may need its own locks.
  WakeOwner(thread);
  return 1;
}

// A bad handle returns 0 without setting a last error.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return 0;
  if (!w->hasUpdate) return 1;
  // The update region is one rectangle: it goes only when the validated part covers it.
  RECT both;
  // For example, an update of {0,0,100,100} survives validating {0,0,50,100}, because the
  // intersection is not the whole rectangle. A null rect always clears it.
  if (rect == nullptr || (IntersectRect(&both, rect, &w->update) && EqualRect(&both, &w->update))) {
    w->hasUpdate = false;
    w->erase = false;
    w->update = RECT{};
  }
  return 1;
}

// The return value reflects the update as it stood before any erase. The erase flag is cleared
// under the lock, so one invalidation yields at most one WM_ERASEBKGND here. The message goes out
// with a temporary DC after the lock is released, because the window procedure may call back in.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  bool sendErase = false;
  BOOL result;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return 0;
    if (rect != nullptr) *rect = w->hasUpdate ? w->update : RECT{};
    result = w->hasUpdate ? 1 : 0;
    if (erase && w->hasUpdate && w->erase) {
      w->erase = false;
      sendErase = true;
    }
  }
  if (sendErase) {
    HDC dc = GetDC(hwnd);
    CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hwnd, dc);
  }
  return result;
}

// The body runs on the window's thread, and ok stays 0 if it never runs. Nothing is sent when
// there is no update, when the window or an ancestor is hidden, or when the window is minimised.
BOOL UpdateWindow(HWND hwnd) {
  BOOL ok = 0;
  RunOnWindowThread(hwnd, [&] {
    ok = 1;
    std::uint64_t serial;
    {
      plat::MutexLock guard(g_windowLock);
      Window* w = FindLocked(hwnd);
      if (w == nullptr || !w->hasUpdate || !VisibleChainLocked(hwnd) || (w->style & WS_MINIMIZE)) return;
      serial = w->updateSerial;
    }
    // Handlers that call BeginPaint clear the update themselves. This call covers handlers that do
    // not.
    CallProc(hwnd, WM_PAINT, 0, 0);
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    // The update is cleared only if no InvalidateRect ran during WM_PAINT; otherwise the new
    // rectangle stays pending.
    if (w != nullptr && w->hasUpdate && w->updateSerial == serial) {
      w->hasUpdate = false;
      w->erase = false;
      w->update = RECT{};
    }
  });
  return ok;
}

// The region and the RDW_ALLCHILDREN and RDW_FRAME bits have no effect here. Steps run in order
// invalidate, validate, update, so asking for both validation and invalidation of one rect ends
// validated. RDW_ERASENOW acts like RDW_UPDATENOW.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* /*region*/, UINT flags) {
  if (!IsWindow(hwnd)) return 0;
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? 1 : 0);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return 1;
}

// Taking and clearing the update happen in one locked step, so an invalidation racing with this
// call is either painted now or kept for the next pass. rcPaint is empty when nothing was pending.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (ps == nullptr) return nullptr;
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool erase;
  {
    plat::MutexLock guard(g_windowLock);
    *ps = PAINTSTRUCT{};
    ps->rcPaint = w->hasUpdate ? w->update : RECT{};
    erase = w->hasUpdate && w->erase;
    w->hasUpdate = false;
    w->erase = false;
    w->update = RECT{};
  }
  ps->hdc = OpenDC(w);
  ps->fErase = erase ? 1 : 0;
  // A nonzero answer means the handler erased the background, so fErase tells the painter it need
  // not erase.
  if (erase && CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) != 0) ps->fErase = 0;
  return ps->hdc;
}

// The DC is closed, whether or not it was still registered, and rcPaint is presented as client
// coordinates.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps == nullptr) return 0;
  CloseDC(ps->hdc);
  Present(hwnd, ps->rcPaint);
  return 1;
}

HDC GetDC(HWND hwnd) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return OpenDC(w);
}

// Only a DC that was actually open leads to a present, of the whole client area.
int ReleaseDC(HWND hwnd, HDC dc) {
  if (!CloseDC(dc)) return 0;
  RECT client;
  if (GetClientRect(hwnd, &client)) Present(hwnd, client);
  return 1;
}

gfx::Surface* GetWindowSurface(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  return w != nullptr ? &w->surface : nullptr;
}

// The image has the window's own surface size, so children that reach past its edges are cut off.
// A bad handle gives a default Surface.
gfx::Surface ComposeWindowImage(HWND hwnd) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr) return gfx::Surface();
  gfx::Surface out(w->surface.Width(), w->surface.Height());
  ComposeLocked(*w, out, 0, 0);
  return out;
}

// The layered check runs before any change: a handle that is not layered fails with
// ERROR_INVALID_PARAMETER and nothing moves.
BOOL UpdateLayeredWindow(HWND hwnd, gfx::HDC /*dstDC*/, const POINT* dstPoint, const SIZE* size, gfx::HDC srcDC,
                         const POINT* srcPoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0) {
      SetLastError(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  // A missing point or size turns into SWP_NOMOVE or SWP_NOSIZE, so only what was passed changes.
  // This happens before the copy, so the copy fills the new surface size.
  if (dstPoint != nullptr || size != nullptr) {
    SetWindowPos(hwnd, nullptr, dstPoint ? dstPoint->x : 0, dstPoint ? dstPoint->y : 0, size ? size->cx : 0,
                 size ? size->cy : 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | (dstPoint ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE));
  }
  // With no source DC the call is only a move or resize.
  if (srcDC == nullptr) return 1;
  const gfx::Surface* src = gfx::GetDCSurface(srcDC);
  if (src == nullptr) return 0;
  const POINT sp = srcPoint != nullptr ? *srcPoint : POINT{0, 0};
  const std::uint32_t constant = blend != nullptr ? blend->SourceConstantAlpha : 255;
  const bool perPixel = (flags & ULW_ALPHA) && blend != nullptr && (blend->AlphaFormat & AC_SRC_ALPHA);
  // For example, key 0x00332211 becomes 0xFF112233, and keyed pixels are matched on colour alone
  // because the source alpha is forced on for the comparison.
  const std::uint32_t keyArgb =
      0xFF000000u | ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);  // COLORREF is BGR
  RECT client;
  {
    plat::MutexLock guard(g_windowLock);
    // Looked up again because the lock was dropped across SetWindowPos and the window may be gone.
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return 0;
    gfx::Surface& dst = w->surface;
    for (int y = 0; y < dst.Height(); ++y) {
      std::uint32_t* row = dst.Row(y);
      for (int x = 0; x < dst.Width(); ++x) {
        // Each destination pixel (x,y) reads source (sp.x+x, sp.y+y).
        std::uint32_t p = src->PixelAt(sp.x + x, sp.y + y);
        if ((flags & ULW_COLORKEY) && (p | 0xFF000000u) == keyArgb) {
          row[x] = 0;
          continue;
        }
        if (!perPixel) p |= 0xFF000000u;
        // All four channels are scaled, so the pixel stays premultiplied. For example, 0xFF804020
        // at constant 128 becomes 0x80402010. ULW_OPAQUE skips the scaling.
        if (constant != 255 && !(flags & ULW_OPAQUE)) {
          auto scale = [&](int shift) { return ((((p >> shift) & 0xFF) * constant + 127) / 255) << shift; };
          p = scale(24) | scale(16) | scale(8) | scale(0);
        }
        row[x] = p;
      }
    }
    // Marks that the surface holds content set from outside rather than painted.
    w->layeredContent = true;
    client = RECT{0, 0, dst.Width(), dst.Height()};
  }
  Present(hwnd, client);
  return 1;
}

// Without LWA_ALPHA the stored alpha and the opacity handed to the backend are 255. The colour key
// is only stored here. The backend is told after the lock is released.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0) return 0;
    w->layeredKey = key;
    w->layeredAlpha = (flags & LWA_ALPHA) ? alpha : 255;
    w->layeredFlags = flags;
  }
  if (WindowBackend* backend = CurrentBackend()) backend->WindowOpacityChanged(hwnd, (flags & LWA_ALPHA) ? alpha : 255);
  return 1;
}

// Null out-pointers are skipped, and a window that is not layered returns 0.
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  plat::MutexLock guard(g_windowLock);
  Window* w = FindLocked(hwnd);
  if (w == nullptr || (w->exStyle & WS_EX_LAYERED) == 0) return 0;
  if (key != nullptr) *key = w->layeredKey;
  if (alpha != nullptr) *alpha = w->layeredAlpha;
  if (flags != nullptr) *flags = w->layeredFlags;
  return 1;
}

// Per-pixel alpha depends entirely on the backend; with none installed the answer is false.
bool LayeredWindowsHavePerPixelAlpha() {
  WindowBackend* backend = CurrentBackend();
  return backend != nullptr && backend->SupportsPerPixelAlpha();
}

}  // namespace plat
