/*
 * Draws a drop shadow for a dialog and keeps it in step with the dialog. Create makes a layered,
 * click-through popup owned by the dialog, records the dialog-to-shadow pair in a process-wide map
 * guarded by a mutex, and installs ParentProc as the dialog's window procedure. ParentProc finds
 * the shadow through that map, reacts to moves, sizes, visibility and activation, and then hands
 * each message on to the saved procedure. Update draws either the computed soft edge from
 * RenderComputed or a nine-grid image, and places it at ShadowRect's screen position. The status
 * bits decide when drawing happens, and the setters store a value and then call Redraw.
 */
#include "tessel/core/MShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window/LayeredWindow.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MRender.h"
#include "tessel/core/MResource.h"
#include "tessel/core/Manager.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {
namespace {

// Create's CreateWindowExW needs Initialize to have registered this class first; if creation
// fails, m_hwnd stays null and the shadow does nothing.
constexpr const wchar_t* kShadowClass = L"ShadowWnd";

// The mutex is a function-local static, so it is built on first use; Lookup, Create, Detach and
// ParentProc all take it before touching the map.
std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

// Only the skip-unless-forced test in Initialize reads this flag; it is set after a successful
// registration or when the class already exists.
bool g_classRegistered = false;

// The pointer is copied out under the lock and used afterwards without it; nullptr means the
// window has no shadow.
MShadow* Lookup(HWND parent) {
  std::lock_guard<std::mutex> guard(MapLock());
  auto& map = MShadow::GetShadowMap();
  auto it = map.find(parent);
  return it != map.end() ? it->second : nullptr;
}

}  // namespace

// Detach undoes Create: it restores the parent's procedure, drops the map entry and destroys the
// shadow window.
MShadow::~MShadow() {
  Detach();
}

std::map<HWND, MShadow*>& MShadow::GetShadowMap() {
  static std::map<HWND, MShadow*> map;
  return map;
}

// Each of the three low 8-bit channels is scaled by alpha/255 with truncation, and the colour's
// top byte is dropped. Example: colour 0x00FF8000 with alpha 128 gives 255*128/255=128 and
// 128*128/255=64, so the result is 0x00804000.
std::uint32_t MShadow::PreMultiply(unsigned long color, unsigned char alpha) {
  const std::uint32_t a = alpha;
  return static_cast<std::uint32_t>(((color >> 16 & 255) * a / 255) << 16 | ((color >> 8 & 255) * a / 255) << 8 |
                                    (color & 255) * a / 255);
}

// Returns 1 after registering, and also when the class already exists; it returns 0 both when the
// call is skipped (already registered and not forced) and when registration fails.
int MShadow::Initialize(HINSTANCE instance, bool force) {
  if (g_classRegistered && !force) return 0;
  plat::WNDCLASSEXW cls;
  cls.style = plat::CS_VREDRAW | plat::CS_HREDRAW;
  cls.lpfnWndProc = &plat::DefWindowProcW;
  cls.hInstance = instance;
  cls.lpszClassName = kShadowClass;
  if (plat::RegisterClassExW(&cls) == 0 && plat::GetLastError() != plat::ERROR_CLASS_ALREADY_EXISTS) return 0;
  g_classRegistered = true;
  return 1;
}

void MShadow::Create(PaintManager* manager) {
  // Nothing happens unless the show flag is set, and a second call on an existing shadow does
  // nothing.
  if (!m_show || manager == nullptr || m_hwnd != nullptr) return;
  // Without per-pixel alpha on the screen a shadow would be an opaque frame: leave it out.
  if (!plat::LayeredWindowsHavePerPixelAlpha()) return;
  HWND parent = manager->GetPaintWnd();
  if (parent == nullptr || !plat::IsWindow(parent)) return;
  // The parent's style is used twice: WS_DLGFRAME is copied into the shadow, and WS_VISIBLE picks
  // the starting status.
  const DWORD parentStyle = static_cast<DWORD>(plat::GetWindowLongPtrW(parent, plat::GWL_STYLE));
  // The extended styles give per-pixel alpha through UpdateLayeredWindow, let clicks through, keep
  // the shadow off the taskbar and stop it from taking activation. The size starts at zero because
  // Update sets position and size together. The parent is passed as the owner.
  m_hwnd = plat::CreateWindowExW(
      plat::WS_EX_LAYERED | plat::WS_EX_TRANSPARENT | plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE, kShadowClass,
      L"", plat::WS_POPUPWINDOW | (parentStyle & plat::WS_DLGFRAME), 0, 0, 0, 0, parent, nullptr,
      Manager::GetInstance(), nullptr);
  if (m_hwnd == nullptr) return;
  m_parent = parent;
  {
    std::lock_guard<std::mutex> guard(MapLock());
    // The entry must exist before the procedure is swapped, because ParentProc can reach the
    // shadow only through the map. A second shadow on the same parent replaces the entry.
    GetShadowMap()[parent] = this;
  }
  // The previous procedure is the one ParentProc forwards to and Detach puts back.
  m_parentProc = reinterpret_cast<plat::WNDPROC>(
      plat::SetWindowLongPtrW(parent, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(&MShadow::ParentProc)));
  // A hidden parent gives only kEnabled. A minimized or maximized parent adds kParentVisible but
  // keeps the shadow hidden. A normal visible parent shows the shadow and draws it at once.
  if (!(parentStyle & plat::WS_VISIBLE)) {
    m_status = kEnabled;
  } else if (plat::IsIconic(parent) || plat::IsZoomed(parent)) {
    m_status = kEnabled | kParentVisible;
  } else {
    m_status = kEnabled | kVisible | kParentVisible;
    ShowNoActivate();
    Update(parent);
  }
}

void MShadow::Detach() {
  HWND parent = m_parent;
  if (parent != nullptr) {
    {
      std::lock_guard<std::mutex> guard(MapLock());
      auto& map = GetShadowMap();
      auto it = map.find(parent);
      // The entry is erased only while it still points at this object, so a newer shadow
      // registered for the same parent keeps its entry.
      if (it != map.end() && it->second == this) map.erase(it);
    }
    // The old procedure is written back only while ParentProc is still installed; if another
    // procedure has been installed on top, overwriting it would cut that one out of the chain.
    if (plat::IsWindow(parent) &&
        plat::GetWindowLongPtrW(parent, plat::GWLP_WNDPROC) == reinterpret_cast<plat::LONG_PTR>(&MShadow::ParentProc)) {
      plat::SetWindowLongPtrW(parent, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(m_parentProc));
    }
  }
  // All state is cleared here, so Create can run again on this object.
  if (m_hwnd != nullptr && plat::IsWindow(m_hwnd)) plat::DestroyWindow(m_hwnd);
  m_hwnd = nullptr;
  m_parent = nullptr;
  m_status = 0;
}

// Example in computed mode: a parent at (100,100)-(300,200) with size 4 and offset (5,5) gives
// (101,101)-(309,209). That is 208 by 108, the parent grown by 2*size, which matches
// RenderComputed's surface.
plat::RECT MShadow::ShadowRect() const {
  plat::RECT wr{};
  plat::GetWindowRect(m_parent, &wr);
  if (m_imageMode) {
    return plat::RECT{wr.left - m_corners.left, wr.top - m_corners.top, wr.right + m_corners.right,
                      wr.bottom + m_corners.bottom};
  }
  return plat::RECT{wr.left + m_xOffset - m_size, wr.top + m_yOffset - m_size, wr.right + m_xOffset + m_size,
                    wr.bottom + m_yOffset + m_size};
}

void MShadow::RenderComputed(int parentWidth, int parentHeight, gfx::Surface& out) const {
  out = gfx::Surface();
  const int S = m_size;
  // A size of 0 leaves the surface empty, and Update then draws nothing.
  if (S == 0) return;
  const int W = parentWidth + 2 * S, H = parentHeight + 2 * S;
  if (W <= 0 || H <= 0 || parentWidth <= 0 || parentHeight <= 0) return;
  out.Resize(W, H);
  const int sharp = static_cast<int>(m_sharpness);
  // K is the kernel radius and Q the radius of full darkness. With S=8 and sharpness 5, K=8 and
  // Q=3; with S=4 and sharpness 5, K=5 and Q=0.
  const int K = std::max(S, sharp);
  const int Q = S > sharp ? S - sharp : 0;
  const unsigned D = m_darkness;
  // The kernel: full darkness inside Q, fading to nothing at K.
  const int side = 2 * K + 1;
  std::vector<std::uint32_t> kernel(static_cast<std::size_t>(side) * side, 0);
  for (int ky = -K; ky <= K; ++ky) {
    for (int kx = -K; kx <= K; ++kx) {
      const double d = std::sqrt(static_cast<double>(kx * kx + ky * ky));
      unsigned alpha = 0;
      if (d < Q) {
        alpha = D;
      } else if (d <= K) {
        // Example with Q=3, sharpness 5 and darkness 150: at d=6 the alpha is (1-3/6)*150=75, and
        // at d=8 it is (1-5/6)*150=25. Because d never passes K, the factor stays positive.
        alpha = static_cast<unsigned>((1.0 - (d - Q) / (sharp + 1)) * D);
      }
      // The clamp keeps the later cast to unsigned char from wrapping.
      alpha = std::min(alpha, 255u);
      kernel[static_cast<std::size_t>(ky + K) * side + (kx + K)] =
          alpha << 24 | PreMultiply(m_color, static_cast<unsigned char>(alpha));
    }
  }
  // Interior pixels get this value directly; its alpha is at least that of any kernel entry, so
  // the stamps never replace it.
  const std::uint32_t full = D << 24 | PreMultiply(m_color, static_cast<unsigned char>(std::min(D, 255u)));
  // Row spans of the window's shape (its whole rectangle) moved by (S, S); first > last = empty.
  struct Span {
    int first, last;
    bool Empty() const { return first > last; }
  };
  // Every row starts empty ({1,0}). Rows S to S+ph-1 then cover columns S to S+pw-1, which is the
  // parent's rectangle inside the S-pixel margin.
  std::vector<Span> spans(static_cast<std::size_t>(H), Span{1, 0});
  for (int y = 0; y < H; ++y) {
    if (y >= S && y < S + parentHeight) spans[static_cast<std::size_t>(y)] = Span{S, S + parentWidth - 1};
  }
  // Runs only when sharpness exceeds S, once per extra unit. Each pass moves every span in by one
  // column on each side and empties rows whose neighbour above or below is empty. Example: S=2 and
  // sharpness 5 give 3 passes, so the edge moves to 5, and a kernel of radius 5 stamped there
  // reaches column and row 0. A parent too small for the passes ends with all spans empty and a
  // transparent surface.
  for (int pass = 0; pass < sharp - S; ++pass) {
    std::vector<Span> shrunk(spans.size(), Span{1, 0});
    for (int y = 0; y < H; ++y) {
      const Span& c = spans[static_cast<std::size_t>(y)];
      if (c.Empty() || y == 0 || y == H - 1) continue;
      const Span& up = spans[static_cast<std::size_t>(y - 1)];
      const Span& dn = spans[static_cast<std::size_t>(y + 1)];
      if (up.Empty() || dn.Empty()) continue;
      shrunk[static_cast<std::size_t>(y)] =
          Span{std::max({up.first, c.first, dn.first}) + 1, std::min({up.last, c.last, dn.last}) - 1};
    }
    spans.swap(shrunk);
  }
  // Rows outside the surface count as uncovered, so the top and bottom rows of the shape are
  // always edges.
  auto covers = [&](int y, int x) {
    if (y < 0 || y >= H) return false;
    const Span& s = spans[static_cast<std::size_t>(y)];
    return !s.Empty() && x >= s.first && x <= s.last;
  };
  // A kernel pixel is written only if its alpha is higher, so overlapping stamps keep the darkest
  // value instead of adding up.
  auto stamp = [&](int cx, int cy) {
    for (int ky = -K; ky <= K; ++ky) {
      const int y = cy + ky;
      if (y < 0 || y >= H) continue;
      std::uint32_t* row = out.Row(y);
      const std::uint32_t* krow = &kernel[static_cast<std::size_t>(ky + K) * side];
      for (int kx = -K; kx <= K; ++kx) {
        const int x = cx + kx;
        if (x < 0 || x >= W) continue;
        const std::uint32_t k = krow[kx + K];
        if ((k >> 24) > (row[x] >> 24)) row[x] = k;
      }
    }
  };
  // Only boundary pixels are stamped with the kernel; interior pixels take the full value, so the
  // cost grows with the perimeter, not the area.
  for (int y = 0; y < H; ++y) {
    const Span& s = spans[static_cast<std::size_t>(y)];
    if (s.Empty()) continue;
    for (int x = std::max(s.first, 0); x <= std::min(s.last, W - 1); ++x) {
      const bool edge = x == s.first || x == s.last || !covers(y - 1, x) || !covers(y + 1, x);
      if (edge) {
        stamp(x, y);
      } else {
        out.Row(y)[x] = full;
      }
    }
  }
  // The window itself covers its part of the shadow.
  const int left = S - m_xOffset, top = S - m_yOffset;
  // The parent sits at (S - xOffset, S - yOffset) in the surface, because ShadowRect shifts the
  // whole surface by the offset. With S=4 and xOffset 5 the left edge is -1, which the loop clamps
  // to 0. Zeroed pixels are fully transparent.
  for (int y = std::max(top, 0); y < std::min(top + parentHeight, H); ++y) {
    std::uint32_t* row = out.Row(y);
    for (int x = std::max(left, 0); x < std::min(left + parentWidth, W); ++x) row[x] = 0;
  }
}

void MShadow::Update(HWND parent) {
  // Drawing needs a shadow window, the show flag, no disable and kVisible; otherwise stored values
  // wait for a later Update.
  if (m_hwnd == nullptr || parent == nullptr || !m_show || m_disabled || !(m_status & kVisible)) return;
  plat::RECT wr{};
  if (!plat::GetWindowRect(parent, &wr)) return;
  const int pw = wr.right - wr.left, ph = wr.bottom - wr.top;
  gfx::Surface surface;
  if (m_imageMode) {
    if (!m_image) return;
    // The image surface is the parent grown by the corner widths, which is the same rectangle
    // ShadowRect returns in image mode.
    const int w = pw + m_corners.left + m_corners.right, h = ph + m_corners.top + m_corners.bottom;
    if (w <= 0 || h <= 0) return;
    surface.Resize(w, h);
    gfx::Graphics g(&surface);
    MRender::DrawImageFrameMID(g, m_image.get(), CRect(0, 0, w, h), 0, 0, m_imageWidth, m_imageHeight, m_corners.left,
                               m_corners.top, m_corners.right, m_corners.bottom);
  } else {
    RenderComputed(pw, ph, surface);
    if (surface.Empty()) return;
  }
  const plat::RECT r = ShadowRect();
  gfx::HDC dc = gfx::CreateSurfaceDC(&surface);
  const plat::POINT dst{r.left, r.top};
  const plat::SIZE size{surface.Width(), surface.Height()};
  const plat::POINT src{0, 0};
  plat::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = plat::AC_SRC_ALPHA;
  // AC_SRC_ALPHA with ULW_ALPHA takes premultiplied pixels, which is why PreMultiply is used. A
  // constant alpha of 255 leaves the per-pixel alpha unchanged. The call also moves and resizes
  // the window to dst and size.
  plat::UpdateLayeredWindow(m_hwnd, nullptr, &dst, &size, dc, &src, 0, &blend, plat::ULW_ALPHA);
  gfx::DeleteSurfaceDC(dc);
  // Clearing this flag stops the next WM_PAINT in ParentProc from drawing the same frame again.
  m_updatePending = false;
}

// The setters call this. A shadow that is hidden or not yet created just keeps the new value.
void MShadow::Redraw() {
  if (m_hwnd != nullptr && (m_status & kVisible)) Update(m_parent);
}

// Only the position changes, so a move does not draw the shadow again.
void MShadow::Move() {
  if (m_hwnd == nullptr || !(m_status & kVisible)) return;
  const plat::RECT r = ShadowRect();
  plat::SetWindowPos(m_hwnd, nullptr, r.left, r.top, 0, 0,
                     plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

// Only kVisible is cleared. kParentVisible stays, so a later WM_SIZE after restoring can show the
// shadow again.
void MShadow::Hide() {
  m_status &= ~kVisible;
  if (m_hwnd != nullptr) plat::ShowWindow(m_hwnd, plat::SW_HIDE);
}

void MShadow::ShowNoActivate() {
  if (m_hwnd == nullptr) return;
  plat::ShowWindow(m_hwnd, plat::SW_SHOWNA);
  PlaceBehindParent();
}

// Passing the parent as the insert-after window places the shadow directly below the parent in the
// z-order.
void MShadow::PlaceBehindParent() {
  if (m_hwnd == nullptr || m_parent == nullptr) return;
  plat::SetWindowPos(m_hwnd, m_parent, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE);
}

// Before Create this only stores the flag, which Create reads. The return value is always 1.
int MShadow::SetShow(int show) {
  m_show = show ? 1 : 0;
  if (m_hwnd == nullptr) return 1;
  if (!m_show) {
    Hide();
  } else if (!m_disabled && plat::IsWindowVisible(m_parent) && !plat::IsIconic(m_parent) && !plat::IsZoomed(m_parent)) {
    m_status |= kVisible | kParentVisible;
    ShowNoActivate();
    Update(m_parent);
  }
  return 1;
}

// Re-enabling works out the status from the parent's current style and state, the same three cases
// Create uses.
void MShadow::DisableShadow(int disable) {
  m_disabled = disable ? 1 : 0;
  if (m_hwnd == nullptr) return;
  if (m_disabled) {
    Hide();
    return;
  }
  const DWORD style = static_cast<DWORD>(plat::GetWindowLongPtrW(m_parent, plat::GWL_STYLE));
  if (!(style & plat::WS_VISIBLE)) {
    m_status = kEnabled;
  } else if (plat::IsIconic(m_parent) || plat::IsZoomed(m_parent)) {
    m_status = kEnabled | kParentVisible;
  } else {
    m_status = kEnabled | kVisible | kParentVisible;
    ShowNoActivate();
    Update(m_parent);
  }
}

int MShadow::SetSize(int size) {
  // Out-of-range values return 0 and keep the old value; the same holds for the sharpness,
  // darkness and position setters below.
  if (size < -35 || size > 35) return 0;
  m_size = size;
  Redraw();
  return 1;
}

int MShadow::SetSharpness(unsigned sharpness) {
  if (sharpness > 35) return 0;
  m_sharpness = sharpness;
  Redraw();
  return 1;
}

int MShadow::SetDarkness(unsigned darkness) {
  if (darkness > 255) return 0;
  m_darkness = darkness;
  Redraw();
  return 1;
}

int MShadow::SetPosition(int x, int y) {
  if (x < -35 || x > 35 || y < -35 || y > 35) return 0;
  m_xOffset = x;
  m_yOffset = y;
  Redraw();
  return 1;
}

int MShadow::SetColor(unsigned long color) {
  // The top byte is masked off, so only 0x00RRGGBB is kept.
  m_color = color & 0x00FFFFFFul;
  Redraw();
  return 1;
}

int MShadow::SetImage(const wchar_t* file) {
  // A null or empty name, or an image that fails to load, returns 0 and keeps the previous image
  // and mode.
  if (file == nullptr || *file == 0) return 0;
  std::unique_ptr<gfx::Image> image = gfx::ImageCache::Shared().Open(SkinFilePath(file));
  if (!image) return 0;
  m_imageWidth = static_cast<int>(image->GetWidth());
  m_imageHeight = static_cast<int>(image->GetHeight());
  m_image = std::move(image);
  m_imageMode = true;
  Redraw();
  return 1;
}

int MShadow::SetImage(unsigned resId) {
  std::unique_ptr<gfx::Image> image = MResource::LoadImage(Manager::GetInstance(), resId, L"PNG");
  if (!image) return 0;
  m_imageWidth = static_cast<int>(image->GetWidth());
  m_imageHeight = static_cast<int>(image->GetHeight());
  m_image = std::move(image);
  m_imageMode = true;
  Redraw();
  return 1;
}

int MShadow::SetShadowCorner(plat::RECT corners) {
  // One negative corner rejects all four.
  if (corners.left < 0 || corners.top < 0 || corners.right < 0 || corners.bottom < 0) return 0;
  m_corners = corners;
  Redraw();
  return 1;
}

void MShadow::CopyShadow(MShadow* other) {
  // Only the look is copied: the show and disable flags, windows and status stay. The image is
  // cloned, so each shadow owns its own copy.
  if (other == nullptr || other == this) return;
  m_darkness = other->m_darkness;
  m_sharpness = other->m_sharpness;
  m_size = other->m_size;
  m_xOffset = other->m_xOffset;
  m_yOffset = other->m_yOffset;
  m_color = other->m_color;
  m_imageMode = other->m_imageMode;
  m_image.reset(other->m_image ? other->m_image->Clone() : nullptr);
  m_imageWidth = other->m_imageWidth;
  m_imageHeight = other->m_imageHeight;
  m_corners = other->m_corners;
  Redraw();
}

// One static procedure serves every shadowed parent; it finds the shadow through the handle-keyed
// map.
plat::LRESULT MShadow::ParentProc(HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  MShadow* self = Lookup(hwnd);
  // Without a map entry the previous procedure is unknown, so DefWindowProcW handles the message.
  if (self == nullptr) return plat::DefWindowProcW(hwnd, msg, wParam, lParam);
  // The previous procedure is read before any forwarding, because the object may be gone
  // afterwards.
  const plat::WNDPROC previous = self->m_parentProc;
  if (msg == plat::WM_NCDESTROY) {
    // The dialog's own procedure may delete the dialog and with it this shadow: forget the
    // window first and touch nothing afterwards.
    {
      std::lock_guard<std::mutex> guard(MapLock());
      GetShadowMap().erase(hwnd);
    }
    self->m_parent = nullptr;
    self->m_hwnd = nullptr;
    self->m_status = 0;
    // The parent's own procedure is put back before the final message is passed to it.
    plat::SetWindowLongPtrW(hwnd, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(previous));
    return plat::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
  }
  // A disabled shadow, or one whose window was destroyed at WM_DESTROY, only forwards messages.
  if (!self->m_disabled && self->m_hwnd != nullptr) {
    switch (msg) {
      // At WM_DESTROY only the shadow window goes; the map entry and ParentProc stay until
      // WM_NCDESTROY.
      case plat::WM_DESTROY:
        if (plat::IsWindow(self->m_hwnd)) plat::DestroyWindow(self->m_hwnd);
        self->m_hwnd = nullptr;
        break;
      case plat::WM_MOVE:
        self->Move();
        break;
      case plat::WM_SIZE: {
        // These are client sizes from WM_SIZE and are used only to detect growth; Update measures
        // the window rectangle.
        const int w = plat::LOWORD(static_cast<std::uintptr_t>(lParam));
        const int h = plat::HIWORD(static_cast<std::uintptr_t>(lParam));
        // Growth waits for the next WM_PAINT or WM_EXITSIZEMOVE to redraw, while a shrink or an
        // unchanged size redraws at once. Example: 400×300 to 410×300 counts as growth.
        if (wParam == plat::SIZE_MINIMIZED || wParam == plat::SIZE_MAXIMIZED) {
          self->Hide();
        } else if (self->m_status & kParentVisible) {
          const bool grew = w > self->m_lastParentSize.cx || h > self->m_lastParentSize.cy;
          if (!(self->m_status & kVisible)) {
            self->m_status |= kVisible;
            self->ShowNoActivate();
            self->m_updatePending = true;
          }
          if (grew) {
            self->m_updatePending = true;
          } else {
            self->Update(hwnd);
          }
        }
        self->m_lastParentSize = plat::SIZE{w, h};
        break;
      }
      case plat::WM_PAINT:
        if (self->m_updatePending) self->Update(hwnd);
        break;
      // Showing sets the pending flag so the next WM_PAINT draws the shadow. Hiding clears both
      // visibility bits and hides the shadow window.
      case plat::WM_SHOWWINDOW:
        if (wParam) {
          self->m_status |= kVisible | kParentVisible;
          self->m_updatePending = true;
          if (self->m_show) self->ShowNoActivate();
        } else {
          self->m_status &= ~(kVisible | kParentVisible);
          if (self->m_hwnd != nullptr) plat::ShowWindow(self->m_hwnd, plat::SW_HIDE);
        }
        break;
      // An activation change can raise the parent, so the shadow is placed directly below it
      // again.
      case plat::WM_ACTIVATEAPP:
      case plat::WM_NCACTIVATE:
        self->PlaceBehindParent();
        break;
      case plat::WM_WINDOWPOSCHANGED:
        self->Move();
        break;
      case plat::WM_EXITSIZEMOVE:
        // At the end of a drag or resize the shadow is drawn once for the final size.
        if (self->m_status & kVisible) self->Update(hwnd);
        break;
      default:
        break;
    }
  }
  return plat::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

}  // namespace Tessel
