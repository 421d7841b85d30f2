/*
 * Runs a splash window that draws itself into an offscreen surface and pushes the result with
 * UpdateLayeredWindow, so its own erase and paint messages are swallowed. OnInitDialog starts
 * window timer kAnimationTimer. Each WM_TIMER calls Tick, which advances the frame and repaints.
 * Mouse messages over the close rectangle switch its sprite and, on a release after a press
 * inside, post WM_CLOSE.
 */
#include "tessel/core/LoadingWnd.h"

#include <algorithm>

#include "platform/window/LayeredWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MRender.h"
#include "tessel/core/MResource.h"
#include "tessel/core/Manager.h"

namespace Tessel {
namespace {

// An empty name loads nothing; other names are resolved in the skin folder and opened through the
// shared image cache.
std::unique_ptr<gfx::Image> LoadSkin(const CString& file) {
  if (file.empty()) return nullptr;
  return gfx::ImageCache::Shared().Open(SkinFilePath(file));
}

}  // namespace

LoadingWnd::LoadingWnd() = default;

LoadingWnd::~LoadingWnd() {
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) plat::DestroyWindow(m_hWnd);
}

HWND LoadingWnd::CreateDlg(HWND parent, CRect rect) {
  LoadGifImage(L"loading/loading.gif");
  m_logo = LoadSkin(L"logo/logo_loading.png");
  return Create(parent, L"Loading Window", 0x96000000, 0, rect);
}

int LoadingWnd::LoadGifImage(const CString& file) {
  std::unique_ptr<gfx::Image> image = LoadSkin(file);
  // A failed load keeps the previous animation and its frame state.
  if (!image) return 0;
  // The count is raised to at least 1, so the modulo in Tick never divides by zero.
  m_frameCount = std::max<int>(1, static_cast<int>(image->GetFrameCount(&gfx::FrameDimensionTime)));
  m_animation = std::move(image);
  m_strip = false;
  m_frame = 0;
  m_ticks = 0;
  m_ticksPerFrame = FrameTicks(0);
  return 1;
}

int LoadingWnd::LoadAnimateImage(const CString& file, int frames) {
  std::unique_ptr<gfx::Image> image = LoadSkin(file);
  if (!image) return 0;
  m_animation = std::move(image);
  m_strip = true;
  m_frameCount = std::max(frames, 1);
  m_frame = 0;
  m_ticks = 0;
  // Strip frames carry no delays of their own, so each one lasts a single 18 ms tick.
  m_ticksPerFrame = 1;
  return 1;
}

int LoadingWnd::LoadBKImage(const CString& file) {
  m_bkImage = LoadSkin(file);
  return m_bkImage ? 1 : 0;
}

int LoadingWnd::LoadBKImage(unsigned resId, const CString& resType) {
  m_bkImage = MResource::LoadImage(Manager::GetInstance(), resId, resType);
  return m_bkImage ? 1 : 0;
}

void LoadingWnd::SetBackMode(int mode, int corner) {
  m_backMode = mode;
  m_corner = corner;
}

void LoadingWnd::CloseWindow() {
  PostMessageW(plat::WM_CLOSE, 0, 0);
}

int LoadingWnd::FrameTicks(int frame) const {
  if (!m_animation || m_strip) return 1;
  const int delay = m_animation->GetFrameDelay(static_cast<unsigned>(frame));
  // Rounds the frame delay, in milliseconds, to the nearest whole tick. A 100 ms delay gives (100
  // + 9) / 18 = 6 ticks; a 0 delay gives 0, which is raised to 1.
  return std::max(1, (delay + static_cast<int>(kTickMs) / 2) / static_cast<int>(kTickMs));
}

int LoadingWnd::OnInitDialog() {
  if (m_hWnd == nullptr) return 1;
  SetTimer(kAnimationTimer, kTickMs);
  m_animating = 1;
  m_close = LoadSkin(L"img_sys_close.png");
  CRect client;
  GetClientRect(client);
  // The close image holds four frames side by side, so one frame is a quarter of its width. The
  // button sits 39 pixels in from the right edge and 10 pixels from the top.
  const int w = m_close ? static_cast<int>(m_close->GetWidth()) / 4 : 0;
  const int h = m_close ? static_cast<int>(m_close->GetHeight()) : 0;
  m_closeRect = CRect(client.right - 39, 10, client.right - 39 + w, 10 + h);
  Paint();
  return 1;
}

void LoadingWnd::Tick() {
  if (!m_animating || m_frameCount <= 0) return;
  // m_ticks counts ticks since the last frame change; the frame advances only when the count
  // reaches m_ticksPerFrame.
  if (++m_ticks < m_ticksPerFrame) return;
  m_ticks = 0;
  m_frame = (m_frame + 1) % m_frameCount;
  // For a GIF, the image itself must be switched to the new frame; a strip instead picks its
  // source column in Paint.
  if (m_animation && !m_strip) m_animation->SelectActiveFrame(&gfx::FrameDimensionTime, static_cast<unsigned>(m_frame));
  m_ticksPerFrame = FrameTicks(m_frame);
  Paint();
}

void LoadingWnd::Paint() {
  CRect window;
  GetWindowRect(window);
  const int w = window.Width(), h = window.Height();
  if (w <= 0 || h <= 0) return;
  gfx::Surface surface(w, h);
  {
    gfx::Graphics g(&surface);
    if (m_bkImage) {
      if (m_backMode == 1) {
        MRender::DrawImageFrame(g, m_bkImage.get(), CRect(0, 0, w, h), 0, 0, static_cast<int>(m_bkImage->GetWidth()),
                                static_cast<int>(m_bkImage->GetHeight()), m_corner);
      } else {
        g.DrawImage(m_bkImage.get(), 0, 0);
      }
    }
    int y = 10;
    if (m_logo) {
      const int lw = static_cast<int>(m_logo->GetWidth()), lh = static_cast<int>(m_logo->GetHeight());
      g.DrawImage(m_logo.get(), (w - lw) / 2, y, lw, lh);
      y += lh + 10;
    }
    if (m_animation) {
      // For a strip 480 pixels wide with 8 frames, each frame is 60 pixels wide and frame 3 is
      // read from x 180. A GIF is drawn whole.
      const int fw = static_cast<int>(m_animation->GetWidth()) / (m_strip ? m_frameCount : 1);
      const int fh = static_cast<int>(m_animation->GetHeight());
      // The animation is centred vertically, but never placed above the bottom of the logo.
      const int ay = std::max(y, (h - fh) / 2);
      g.DrawImage(m_animation.get(), gfx::Rect((w - fw) / 2, ay, fw, fh), m_strip ? m_frame * fw : 0, 0, fw, fh,
                  gfx::UnitPixel);
    }
    if (m_close && !m_closeRect.IsRectEmpty()) {
      const int cw = m_closeRect.Width();
      // A source x of m_closeState times the frame width selects the normal, hover or pressed
      // sprite.
      g.DrawImage(m_close.get(), gfx::Rect(m_closeRect.left, m_closeRect.top, cw, m_closeRect.Height()),
                  m_closeState * cw, 0, cw, m_closeRect.Height(), gfx::UnitPixel);
    }
  }
  // UpdateLayeredWindow works only on a window with the layered extended style, which is added
  // here before every update.
  ModifyExStyle(0, plat::WS_EX_LAYERED);
  gfx::HDC dc = gfx::CreateSurfaceDC(&surface);
  const plat::SIZE size{w, h};
  const plat::POINT src{0, 0};
  plat::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = plat::AC_SRC_ALPHA;
  // A null destination keeps the window where it is; ULW_ALPHA blends using the surface's
  // per-pixel alpha.
  plat::UpdateLayeredWindow(m_hWnd, nullptr, nullptr, &size, dc, &src, 0, &blend, plat::ULW_ALPHA);
  gfx::DeleteSurfaceDC(dc);
}

long LoadingWnd::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  const CPoint pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  switch (msg) {
    case plat::WM_CREATE:
      plat::SetWindowLongPtrW(m_hWnd, plat::GWL_STYLE, static_cast<plat::LONG_PTR>(FixDialogStyle(GetStyle())));
      return 0;
    case plat::WM_TIMER:
      if (wParam == kAnimationTimer) {
        Tick();
        return 0;
      }
      break;
    // Erase and paint do no drawing because every frame reaches the screen through
    // UpdateLayeredWindow; validating the window stops repeated WM_PAINT messages.
    case plat::WM_ERASEBKGND:
      return 1;
    case plat::WM_PAINT: {
      plat::ValidateRect(m_hWnd, nullptr);
      return 0;
    }
    case plat::WM_MOUSEMOVE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP: {
      const bool inside = m_closeRect.PtInRect(pt);
      // The state is 0 outside, 1 hovering and 2 pressed inside. A release inside after a press
      // closes the window without repainting.
      const int state = inside ? (msg == plat::WM_LBUTTONDOWN ? 2 : 1) : 0;
      if (msg == plat::WM_LBUTTONUP && inside && m_closeState == 2) {
        CloseWindow();
        return 0;
      }
      if (state != m_closeState) {
        m_closeState = state;
        Paint();
      }
      return 0;
    }
    case plat::WM_DESTROY:
      KillTimer(kAnimationTimer);
      m_animating = 0;
      break;
    default:
      break;
  }
  return MWindow::OnWindowMessage(msg, wParam, lParam);
}

}  // namespace Tessel
