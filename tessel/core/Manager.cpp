#include "tessel/core/Manager.h"

#include "platform/os/Folders.h"
#include "platform/os/ProductName.h"

namespace Tessel {

HINSTANCE Manager::m_hInstance = nullptr;
CString Manager::m_fontname = L"Segoe UI";
int Manager::m_fontwidth = 14;
gfx::Color Manager::m_select_color{0xFF49FFE6u};
unsigned Manager::m_uControlID = 0;

void Manager::SetInstance(HINSTANCE instance) { m_hInstance = instance; }
HINSTANCE Manager::GetInstance() { return m_hInstance; }

CString Manager::GetDeviceName() { return plat::GetProductName(); }
void Manager::SetDeviceName(const CString& name) { plat::SetProductName(name); }

CString Manager::GetTheme() { return L"theme1/"; }

CString Manager::GetFontName() { return m_fontname; }
void Manager::SetFontName(const CString& name) { m_fontname = name; }
int Manager::GetFontWidth() { return m_fontwidth; }
void Manager::SetFont(const CString& name, int size) {
  m_fontname = name;
  m_fontwidth = size;
}

gfx::Color Manager::GetSelectColor() { return m_select_color; }

void Manager::InitGdiplus() {}
void Manager::UnInitGdiplus() {}

CString GetSkinFolder() { return plat::GetAppFolder() + L"skins/" + Manager::GetTheme(); }

}  // namespace Tessel
