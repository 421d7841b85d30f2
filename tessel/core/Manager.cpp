/*
 * Keeps the toolkit's process-wide settings in static members and passes the product name through
 * to the platform layer. It also runs the main message loop, which swallows every message while
 * Alt and F4 are both down. A mutex-guarded set records which window objects are registered. Skin
 * file names are turned into paths under the program folder's skins/<theme>/ folder. Nothing here
 * needs to be called in any particular order; each static starts with the value given below.
 */
#include "tessel/core/Manager.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/os/Folders.h"
#include "platform/os/ProductName.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"

namespace Tessel {

HINSTANCE Manager::m_hInstance = nullptr;
CString Manager::m_fontname = L"Segoe UI";
int Manager::m_fontwidth = 14;
gfx::Color Manager::m_select_color{0xFF49FFE6u};
unsigned Manager::m_uControlID = 0;

void Manager::SetInstance(HINSTANCE instance) {
  m_hInstance = instance;
}
HINSTANCE Manager::GetInstance() {
  return m_hInstance;
}

CString Manager::GetDeviceName() {
  return plat::GetProductName();
}
void Manager::SetDeviceName(const CString& name) {
  plat::SetProductName(name);
}

CString Manager::GetTheme() {
  return L"theme1/";
}

CString Manager::GetFontName() {
  return m_fontname;
}
void Manager::SetFontName(const CString& name) {
  m_fontname = name;
}
int Manager::GetFontWidth() {
  return m_fontwidth;
}
void Manager::SetFont(const CString& name, int size) {
  m_fontname = name;
  m_fontwidth = size;
}

gfx::Color Manager::GetSelectColor() {
  return m_select_color;
}

void Manager::InitGdiplus() {}
void Manager::UnInitGdiplus() {}

int Manager::PreTranslateMessage(plat::MSG*) {
  // GetKeyState sets the high bit (0x8000) while the key is down.
  const bool alt = (plat::GetKeyState(plat::VK_MENU) & 0x8000) != 0;
  const bool f4 = (plat::GetKeyState(plat::VK_F4) & 0x8000) != 0;
  return alt && f4 ? 1 : 0;
}

void Manager::MessageLoop() {
  plat::MSG msg;
  // GetMessageW returns 0 on WM_QUIT and -1 on failure, so the loop ends on either.
  while (plat::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // A swallowed message is neither translated nor dispatched, so no window procedure sees it.
    if (PreTranslateMessage(&msg)) continue;
    plat::TranslateMessage(&msg);
    plat::DispatchMessageW(&msg);
  }
}

namespace {

struct WindowSet {
  std::mutex lock;
  std::set<MWindow*> windows;
};

// The set is a function-local static, so it is built on first use and exists whenever any caller
// reaches it.
WindowSet& Windows() {
  static WindowSet set;
  return set;
}

}  // namespace

void Manager::AddWnd(MWindow* window) {
  // Null is never inserted, so HasWnd(nullptr) is false and DeleteWnd(nullptr) changes nothing.
  if (window == nullptr) return;
  WindowSet& s = Windows();
  std::lock_guard<std::mutex> guard(s.lock);
  // Because this is a std::set, adding a window twice keeps one entry, and a single DeleteWnd
  // removes it.
  s.windows.insert(window);
}

void Manager::DeleteWnd(MWindow* window) {
  WindowSet& s = Windows();
  std::lock_guard<std::mutex> guard(s.lock);
  s.windows.erase(window);
}

bool Manager::HasWnd(MWindow* window) {
  WindowSet& s = Windows();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.windows.count(window) != 0;
}

CString GetSkinFolder() {
  return plat::GetAppFolder() + L"skins/" + Manager::GetTheme();
}

CString SkinFilePath(const CString& file) {
  // Empty names and names starting with '/' come back unchanged, so they skip the skin folder.
  if (file.empty() || file[0] == L'/') return file;
  CString path = GetSkinFolder();
  if (!path.empty() && path.back() != L'/') path += L'/';
  const std::size_t start = path.size();
  path += file;
  // Only the appended name is rewritten, not the folder part; for example "icon\\keytype_0.png"
  // becomes "<skin folder>icon/keytype_0.png".
  std::replace(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), L'\\', L'/');
  return path;
}

}  // namespace Tessel
