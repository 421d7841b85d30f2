// Process-wide state of the toolkit: the host module, the product name, the theme folder, the
// default control font and the accent colour.
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/gfx/Color.h"
#include "platform/window/Messages.h"

namespace Tessel {

class MWindow;

using plat::CString;
using plat::HINSTANCE;

class Manager {
 public:
  Manager() = delete;

  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();

  // The product name lives in the platform layer, which names folders and keys after it.
  static CString GetDeviceName();
  static void SetDeviceName(const CString& name);

  // The theme folder below "<program folder>skins/".
  static CString GetTheme();

  static CString GetFontName();
  static void SetFontName(const CString& name);
  static int GetFontWidth();
  static void SetFont(const CString& name, int size);

  static gfx::Color GetSelectColor();

  // The graphics and component start-up of the original platform: nothing to start here.
  static void InitGdiplus();
  static void UnInitGdiplus();

  // 1 while Alt and F4 are both held (the message is to be dropped), else 0.
  static int PreTranslateMessage(plat::MSG* msg);
  // Gets, translates and dispatches messages until WM_QUIT, dropping them while Alt and F4
  // are both held.
  static void MessageLoop();
  // The process-wide set of windows.
  static void AddWnd(MWindow* window);
  static void DeleteWnd(MWindow* window);
  static bool HasWnd(MWindow* window);

  static HINSTANCE m_hInstance;
  static CString m_fontname;
  static int m_fontwidth;
  static gfx::Color m_select_color;
  static unsigned m_uControlID;
};

// "<program folder>skins/<theme>": every skin image, the logo and the icon file live here.
CString GetSkinFolder();

// The file of a skin image named relative to the skin folder, or the name itself when it is a
// full path.  Names written the Windows way ("icon\\keytype_0.png") name the same file.
CString SkinFilePath(const CString& file);

// Debug trace of the toolkit; it has no effect.
inline void M_Trace(const wchar_t* /*format*/, ...) {}

}  // namespace Tessel
