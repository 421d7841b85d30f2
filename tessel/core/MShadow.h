// The drop shadow of a dialog: a layered, click-through window kept directly behind the dialog
// that follows its moves, sizes and visibility (the shadow listens to the dialog's messages by
// taking its place as the dialog's window procedure and passing everything on).  The shadow is
// either computed (a soft edge of the window's shape, grown by `size`, softened by `sharpness`,
// with `darkness` and a colour, moved by an offset) or a nine-grid image around the window.
//
// A backend that cannot show per-pixel alpha gets no shadow window at all (the shadow would be a
// black frame there); the setters still keep their values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gfx/Gdiplus.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Window.h"
#include "tessel/core/CRect.h"

namespace Tessel {

using plat::CString;
using plat::HINSTANCE;
using plat::HWND;

class PaintManager;

class MShadow {
 public:
  // Status bits.
  static constexpr int kEnabled = 1;
  static constexpr int kVisible = 2;
  static constexpr int kParentVisible = 4;

  MShadow() = default;
  ~MShadow();
  MShadow(const MShadow&) = delete;
  MShadow& operator=(const MShadow&) = delete;

  // Registers the "ShadowWnd" class once per process; a second call returns 0 unless forced.
  static int Initialize(HINSTANCE instance, bool force);
  // Creates the shadow window of the manager's window (nothing unless the show flag is set, or
  // when the backend has no per-pixel alpha).
  void Create(PaintManager* manager);
  // Redraws the shadow for the parent's current rectangle.
  void Update(HWND parent);
  // The show flag; 0 hides a shown shadow, 1 shows it again for a visible, normal parent.
  int SetShow(int show);
  void ShowShadow(int show) { SetShow(show); }
  int IsShowShadow() const { return m_show; }
  void DisableShadow(int disable);
  int IsDisableShadow() const { return m_disabled; }

  // Each returns 0 and changes nothing for a value out of range, else stores it, redraws a
  // shown shadow and returns 1.
  int SetSize(int size);                 // -35 ... 35
  int SetSharpness(unsigned sharpness);  // 0 ... 35
  int SetDarkness(unsigned darkness);    // 0 ... 255
  int SetPosition(int x, int y);         // -35 ... 35 each
  int SetColor(unsigned long color);     // 0x00RRGGBB
  // Image mode: a nine-grid image around the window (file from the skin folder, or a host
  // resource); 0 when it cannot be loaded.
  int SetImage(const wchar_t* file);
  int SetImage(unsigned resId);
  // The image's corner widths, taken only when all four are >= 0.
  int SetShadowCorner(plat::RECT corners);
  void CopyShadow(MShadow* other);

  int GetSize() const { return m_size; }
  unsigned GetSharpness() const { return m_sharpness; }
  unsigned GetDarkness() const { return m_darkness; }
  int GetOffsetX() const { return m_xOffset; }
  int GetOffsetY() const { return m_yOffset; }
  unsigned long GetColor() const { return m_color; }
  int GetStatus() const { return m_status; }
  HWND GetHwnd() const { return m_hwnd; }
  HWND GetParentHwnd() const { return m_parent; }

  // The computed shadow of a parent of width × height (its whole rectangle is its shape) into
  // out, which gets the shadow's size (parent grown by 2 × size); empty when the size is 0 or
  // the shadow would have no area.  Premultiplied pixels, colour PreMultiply(colour, alpha).
  void RenderComputed(int parentWidth, int parentHeight, gfx::Surface& out) const;

  static std::map<HWND, MShadow*>& GetShadowMap();
  static std::uint32_t PreMultiply(unsigned long color, unsigned char alpha);

 private:
  static plat::LRESULT ParentProc(HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  void Redraw();
  void Move();
  void Hide();
  void ShowNoActivate();
  void PlaceBehindParent();
  plat::RECT ShadowRect() const;
  void Detach();

  HWND m_hwnd = nullptr;
  HWND m_parent = nullptr;
  plat::WNDPROC m_parentProc = nullptr;
  int m_status = 0;
  unsigned m_darkness = 150;
  unsigned m_sharpness = 5;
  int m_size = 0;
  int m_xOffset = 5;
  int m_yOffset = 5;
  unsigned long m_color = 0;
  plat::SIZE m_lastParentSize{};
  bool m_updatePending = false;
  bool m_imageMode = false;
  std::unique_ptr<gfx::Image> m_image;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  plat::RECT m_corners{};
  int m_show = 0;
  int m_disabled = 0;
};

}  // namespace Tessel
