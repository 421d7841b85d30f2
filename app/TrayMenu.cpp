#include "app/TrayMenu.h"

#include "platform/window/Focus.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/Window.h"
#include "tessel/core/MenuWnd.h"

namespace {

// The message the menu posts to its owner for a clicked item; it is taken out of the queue here
// and never reaches the owner's window procedure.
constexpr unsigned kMenuChoice = plat::WM_APP + 0x61;
constexpr int kMenuWidth = 160;

}  // namespace

unsigned RunTrayMenu(plat::HWND owner, unsigned id, const std::wstring& text) {
  plat::POINT at{};
  plat::GetCursorPos(&at);
  auto* menu = new Tessel::MenuWnd(nullptr);  // deletes itself with its window
  if (menu->Create(owner, Tessel::CPoint(at.x, at.y), kMenuChoice, kMenuWidth) != 1) {
    if (menu->GetSafeHwnd() == nullptr) delete menu;
    return 0;
  }
  menu->AddMenu(text, id, L"", 0, 0);
  const plat::HWND window = menu->GetSafeHwnd();
  menu->ShowWindow(plat::SW_SHOWNORMAL);
  plat::SetForegroundWindow(window);

  // A click posts the choice before the menu closes itself, so the choice is read while the
  // menu's window still exists.
  unsigned chosen = 0;
  plat::MSG msg{};
  while (plat::IsWindow(window)) {
    if (!plat::GetMessageW(&msg, nullptr, 0, 0)) {
      plat::PostQuitMessage(static_cast<int>(msg.wParam));
      plat::DestroyWindow(window);
      break;
    }
    if (msg.message == kMenuChoice && msg.hwnd == owner) {
      if (static_cast<unsigned>(msg.lParam) == id) chosen = id;
      continue;
    }
    plat::TranslateMessage(&msg);
    plat::DispatchMessageW(&msg);
  }
  return chosen;
}
