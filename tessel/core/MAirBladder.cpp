/*
 * Shows a balloon message as a layered tool window that never takes activation. SetAirBladderMsg
 * stores the text, anchor point, type and mode. Fit then measures the text in the font family that
 * OnInitDialog chose, sizes and places the window around the anchor according to the mode, and
 * calls Paint. Paint renders the background and text into an ARGB bitmap and pushes it with
 * UpdateLayeredWindow. Messages of any type other than AIRBLADDER_TYPE_STAY start window timer
 * kHideTimer, whose first tick hides the balloon.
 */
#include "tessel/core/MAirBladder.h"

#include <algorithm>
#include <cmath>

#include "platform/window/LayeredWindow.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/core/MDialog.h"
#include "tessel/core/MRender.h"
#include "tessel/core/MResource.h"
#include "tessel/core/Manager.h"

namespace Tessel {
namespace {

constexpr int kDrawFontSize = 14;

std::unique_ptr<gfx::Image> LoadSkin(const CString& file) {
  if (file.empty()) return nullptr;
  return gfx::ImageCache::Shared().Open(SkinFilePath(file));
}

}  // namespace

MAirBladder::MAirBladder() = default;

MAirBladder::~MAirBladder() {
  if (m_hWnd != nullptr && plat::IsWindow(m_hWnd)) plat::DestroyWindow(m_hWnd);
}

// The window starts with an empty rectangle; Fit gives it a size and place once a message arrives.
HWND MAirBladder::CreateBalloon(HWND owner) {
  // The balloon never takes the activation from the window it talks about.
  return Create(owner, L"AirBladder Window", 0x96000080, plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE, CRect());
}

long MAirBladder::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
  switch (msg) {
    case plat::WM_CREATE:
      plat::SetWindowLongPtrW(m_hWnd, plat::GWL_STYLE, static_cast<plat::LONG_PTR>(FixDialogStyle(GetStyle())));
      // This replaces the whole extended style with these two flags; Paint adds the layered style
      // later.
      plat::SetWindowLongPtrW(m_hWnd, plat::GWL_EXSTYLE,
                              static_cast<plat::LONG_PTR>(plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE));
      return 0;
    case plat::WM_TIMER:
      if (wParam == kHideTimer) {
        // Window timers repeat, so the timer is killed on its first tick and the balloon hides
        // only once.
        KillTimer(kHideTimer);
        ShowWindow(plat::SW_HIDE);
        return 0;
      }
      break;
    case plat::WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return MWindow::OnWindowMessage(msg, wParam, lParam);
}

int MAirBladder::OnInitDialog() {
  // The embedded font of the library when it is there, else the toolkit's default face.
  const CString path = MResource::FilePath(MResource::LibraryModule(), 106, L"ttf");
  gfx::PrivateFontCollection collection;
  // The family comes from the first font in the file. If there is no path, the file fails to load
  // or it holds no family, m_family is left as it was, and an empty m_family falls back below.
  if (!path.empty() && collection.AddFontFile(path.c_str()) == gfx::Ok && collection.GetFamilyCount() > 0) {
    gfx::FontFamily first;
    int found = 0;
    collection.GetFamilies(1, &first, &found);
    if (found > 0) m_family = first.GetName();
  }
  if (m_family.empty()) m_family = Manager::GetFontName();
  // With wrapping off, lines break only at '\n', and trailing spaces count in the measured width.
  m_format = gfx::StringFormat(gfx::StringFormatFlagsNoWrap | gfx::StringFormatFlagsMeasureTrailingSpaces);
  return 1;
}

int MAirBladder::SetAirBladderMsg(const wchar_t* text, plat::POINT at, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
  if (text == nullptr || m_hWnd == nullptr) return 0;
  // Repeating the message already shown does nothing: no refit, no repaint, and a running hide
  // timer is neither restarted nor stopped.
  if (m_hasMessage && m_text == text && m_at == at && m_type == type && m_mode == mode) return 1;
  // Alignment is reset to near for each new message because m_format persists, and Fit may have
  // centred it for an earlier message.
  m_format.SetAlignment(gfx::StringAlignmentNear);
  m_format.SetLineAlignment(gfx::StringAlignmentNear);
  m_text = text;
  m_at = at;
  m_type = type;
  m_mode = mode;
  m_hasMessage = true;
  Fit();
  // Each new transient message sets the hide timer again; a STAY message kills any pending hide
  // left by an earlier message.
  if (type != AIRBLADDER_TYPE_STAY) {
    SetTimer(kHideTimer, kHideAfterMs);
  } else {
    KillTimer(kHideTimer);
  }
  return 1;
}

void MAirBladder::Fit() {
  m_lines = 1 + static_cast<int>(std::count(m_text.begin(), m_text.end(), L'\n'));
  // Single lines and balloons above the point are centred; multi-line text in the other modes
  // stays aligned to the left and top.
  if (m_lines == 1 || m_mode == AIRBLADDER_MODE_ABOVE) {
    m_format.SetAlignment(gfx::StringAlignmentCenter);
    m_format.SetLineAlignment(gfx::StringAlignmentCenter);
  }
  const gfx::Font font(m_family.c_str(), static_cast<gfx::REAL>(kDrawFontSize), gfx::FontStyleRegular, gfx::UnitPixel);
  const gfx::SizeF measured = MRender::GetTextBounds(font, m_format, m_text, 0);
  const int W = static_cast<int>(std::ceil(measured.Width));
  // H is one line's height: the text's height over its lines.
  const int H = static_cast<int>(std::ceil(measured.Height / static_cast<float>(m_lines)));
  const int L = m_lines, x = m_at.x, y = m_at.y;
  CRect r;
  // Example with W 100, H 17, one line and point (200, 50): RIGHT gives (200,50,340,87), a 140 by
  // 37 window whose top-left is the point. ABOVE gives (135,13,265,50), centred over the point
  // with its bottom edge on it.
  switch (m_mode) {
    case AIRBLADDER_MODE_RIGHT:
      r = CRect(x, y, x + W + 40, y + L * H + 20);
      break;
    case AIRBLADDER_MODE_LEFT:
      // As tall as the right-hand balloon, with its right edge on the point and its top 27 pixels
      // above it.
      r = CRect(x - W - 40, y - 27, x, y + L * H - 7);
      break;
    case AIRBLADDER_MODE_BELOW:
      r = CRect(x - 25, y, x + W + 15, y + L * H + 30);
      break;
    case AIRBLADDER_MODE_ABOVE:
      r.left = x - (W + 30) / 2;
      r.top = y - L * H - 20;
      r.right = r.left + W + 30;
      r.bottom = y;
      break;
    case AIRBLADDER_MODE_RIGHT_RAISED:
      // Right of the point, raised by 10 pixels, as tall as the right-hand balloon.
      r = CRect(x, y - 10, x + W + 40, y - 10 + L * H + 20);
      break;
    default:
      break;
  }
  m_lineHeight = H;
  // A rectangle with no area shrinks the window to zero size at 0,0, and painting is skipped.
  if (r.IsRectEmpty()) {
    MoveWindow(0, 0, 0, 0, 0);
    return;
  }
  MoveWindow(r.left, r.top, r.Width(), r.Height(), 0);
  Paint();
}

void MAirBladder::Paint() {
  CRect client;
  GetWindowRect(client);
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return;
  ++m_paints;
  HDC mem = gfx::CreateCompatibleDC(nullptr);
  // A 32-bit ARGB bitmap carries the per-pixel alpha of the background and the text through to
  // UpdateLayeredWindow.
  HBITMAP bitmap = MRender::CreateARGB32Bitmap(mem, w, h, nullptr);
  HBITMAP old = gfx::SelectObject(mem, bitmap);
  {
    gfx::Graphics g(mem);
    if (m_bkImage) {
      MRender::DrawImageFrame(g, m_bkImage.get(), CRect(0, 0, w - 1, h - 1), 0, 0,
                              static_cast<int>(m_bkImage->GetWidth()), static_cast<int>(m_bkImage->GetHeight()),
                              m_corner);
    } else {
      MRender::DrawRoundRectange(g, 0, 0, w - 1, h - 1, m_corner, gfx::Color(0xE0303030u));
    }
    g.SetTextRenderingHint(gfx::TextRenderingHintClearTypeGridFit);
    const gfx::Font font(m_family.c_str(), static_cast<gfx::REAL>(kDrawFontSize), gfx::FontStyleRegular,
                         gfx::UnitPixel);
    gfx::SolidBrush white(gfx::Color(0xFFFFFFFFu));
    const int textHeight = m_lines * m_lineHeight;
    // Example with h 37 and one 17-pixel line: the box top is (37 - 17) / 2 + 0 = 10 and its
    // height is 19, inset 8 pixels on each side.
    const gfx::RectF box(8.0f, static_cast<float>((h - textHeight) / 2 + m_lines - 1), static_cast<float>(w - 16),
                         static_cast<float>(textHeight + 2));
    g.DrawString(m_text.c_str(), -1, &font, box, &m_format, &white);
  }
  ModifyExStyle(0, plat::WS_EX_LAYERED);
  // The destination is the window's current top-left, so the update keeps the place Fit gave it.
  const plat::POINT dst{client.left, client.top};
  const plat::SIZE size{w, h};
  const plat::POINT src{0, 0};
  plat::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = plat::AC_SRC_ALPHA;
  plat::UpdateLayeredWindow(m_hWnd, nullptr, &dst, &size, mem, &src, 0, &blend, plat::ULW_ALPHA);
  // The original bitmap is selected back before deleting, since GDI does not delete a bitmap still
  // selected into a DC.
  gfx::SelectObject(mem, old);
  gfx::DeleteObject(bitmap);
  gfx::DeleteDC(mem);
}

// Each loader replaces its slot even with null, and returns 1 only when an image was obtained.
int MAirBladder::LoadBKImage(const CString& file) {
  m_bkImage = LoadSkin(file);
  return m_bkImage ? 1 : 0;
}
int MAirBladder::LoadBKImage(unsigned resId, const CString& resType) {
  m_bkImage = MResource::LoadImage(Manager::GetInstance(), resId, resType);
  return m_bkImage ? 1 : 0;
}
int MAirBladder::LoadArrowLImage(const CString& file) {
  m_arrowLeft = LoadSkin(file);
  return m_arrowLeft ? 1 : 0;
}
int MAirBladder::LoadArrowLImage(unsigned resId, const CString& resType) {
  m_arrowLeft = MResource::LoadImage(Manager::GetInstance(), resId, resType);
  return m_arrowLeft ? 1 : 0;
}
int MAirBladder::LoadArrowRImage(const CString& file) {
  m_arrowRight = LoadSkin(file);
  return m_arrowRight ? 1 : 0;
}
int MAirBladder::LoadArrowRImage(unsigned resId, const CString& resType) {
  m_arrowRight = MResource::LoadImage(Manager::GetInstance(), resId, resType);
  return m_arrowRight ? 1 : 0;
}
int MAirBladder::LoadArrowTImage(const CString& file) {
  m_arrowTop = LoadSkin(file);
  return m_arrowTop ? 1 : 0;
}
int MAirBladder::LoadArrowTImage(unsigned resId, const CString& resType) {
  m_arrowTop = MResource::LoadImage(Manager::GetInstance(), resId, resType);
  return m_arrowTop ? 1 : 0;
}

void MAirBladder::SetBackMode(int mode, int corner) {
  m_backMode = mode;
  m_corner = corner;
}

}  // namespace Tessel
