/*
 * Builds and runs the program's skinned modal message box. ShowMessageBox sets the title, message,
 * button style and background on a CUIMessageBox. It then creates the window from a 430 by 230 box
 * scaled to its owner, centres it and blocks in ShowModal. During creation InitUI lays out the
 * title, the message and the buttons for the chosen style. OnMessage turns a click on OK or Cancel
 * into DoOK or DoCancel, whose result ShowModal hands back to the caller. OnInitDialog keeps the
 * box above other windows.
 */
#include "app/CUIMessageBox.h"

#include "platform/os/Language.h"
#include "platform/window/ShowCommand.h"
#include "platform/window/WindowStyles.h"
#include "tessel/controls/MButton.h"
#include "tessel/controls/MText.h"
#include "tessel/core/Notifications.h"

namespace {

using Tessel::CRect;

// Texts of the language files: OK (single button), OK and Cancel (two buttons).
constexpr int kTextOkSingle = 20;
constexpr int kTextOk = 23;
constexpr int kTextCancel = 25;
constexpr int kFontSize = 16;
// The box at 100 %.
constexpr int kBoxWidth = 430;
constexpr int kBoxHeight = 230;
// The colour of caption texts: white.
constexpr std::uint32_t kCaptionColor = 0xFFFFFFFFu;

// Yields null when the created control is not an MText, or when creation failed, so the setup
// block that follows is skipped rather than dereferencing null.
Tessel::MText* AsText(Tessel::MControl* control) {
  return dynamic_cast<Tessel::MText*>(control);
}

}  // namespace

int CUIMessageBox::OnInitDialog() {
  const int result = MDialog::OnInitDialog();
  // SWP_NOMOVE and SWP_NOSIZE keep the position and size already set, so the zeros are ignored and
  // only the z-order changes to topmost.
  SetWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
  return result;
}

// All positions are client coordinates. The title band spans y 15 to 45, the message from 50 down
// to 50 above the bottom, and the button row from 50 to 14 above the bottom, each scaled to the
// box.
void CUIMessageBox::InitUI(CRect client) {
  SetLayeredWindow(1);
  const int left = client.left, right = client.right, bottom = client.bottom;
  // Lengths are given at 100 % (Scaled: at the box's scale).
  const int margin = Scaled(20);

  if (auto* title = AsText(
          CreateControl(L"MText", kTitleId, CRect(margin, Scaled(15), right - margin, Scaled(45)), m_title.c_str()))) {
    title->SetTitle(m_title.c_str());
    title->SetFontWidth(kFontSize);
    title->SetAlignment(1);
    title->SetTextColor(gfx::Color(kCaptionColor));
  }
  if (auto* text = AsText(CreateControl(
          L"MText", kTextId, CRect(margin, Scaled(50), right - margin, bottom - Scaled(50)), m_text.c_str()))) {
    text->SetTitle(m_text.c_str());
    text->SetFontWidth(kFontSize);
    text->SetAlignment(1, 4);
    text->SetTextColor(gfx::Color(0xFFFFFFFFu));
    text->SetMultiLine(1);
  }

  // The label is looked up once in the language file and used both to create the button and as its
  // title.
  auto button = [&](unsigned id, CRect rect, int textId) {
    const std::wstring label = plat::LanText(textId);
    if (auto* b = dynamic_cast<Tessel::MButton*>(CreateControl(L"MButton", id, rect, label.c_str()))) {
      b->SetImage(L"img_button.png", 4);
      b->SetFontWidth(kFontSize);
      b->SetTitle(label.c_str());
    }
  };
  // With a 230-high client at 100 %, the buttons span y 180 to 216.
  const int top = bottom - Scaled(50), low = bottom - Scaled(14);
  // Any style other than these two adds no button, so such a box ends only when it is closed from
  // outside.
  if (m_style == kStyleOk) {
    button(kOkId, CRect(Scaled(60), top, right - Scaled(60), low), kTextOkSingle);
  } else if (m_style == kStyleOkCancel) {
    // With a 430-wide client at 100 %, m is 215. OK then spans x 95 to 195 and Cancel 235 to 335,
    // which leaves a 40-pixel gap centred on the box.
    const int m = (right - left) / 2;
    button(kOkId, CRect(m - Scaled(120), top, m - Scaled(20), low), kTextOk);
    button(kCancelId, CRect(m + Scaled(20), top, m + Scaled(120), low), kTextCancel);
  }
}

long CUIMessageBox::OnMessage(unsigned id, unsigned code, unsigned /*wParam*/, long /*lParam*/) {
  // Only clicks are acted on. Every other notification, and a click on any other control, returns
  // 0 as unhandled.
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  if (id == kOkId) {
    DoOK();
    return 1;
  }
  if (id == kCancelId) {
    DoCancel();
    return 1;
  }
  return 0;
}

int ShowMessageBox(plat::HWND parent, const Tessel::CString& title, const Tessel::CString& text, int style) {
  CUIMessageBox box;
  box.SetTitleText(title);
  box.SetMessageText(text);
  box.SetButtonStyle(style);
  box.LoadBKImage(L"bk_prompt.png");
  box.SetBackMode(Tessel::BACK_MODE_FRAME, 30);
  // Hidden until ShowModal shows it with its first frame, centred; as large as its owner's scale
  // asks, within the work area.
  if (box.CreateScaled(parent, L"MessageBox", Tessel::kPopupStyle, plat::WS_EX_TOOLWINDOW, CRect(0, 0, kBoxWidth, kBoxHeight)) ==
      nullptr)
    return -1;
  box.CenterWindow();
  const unsigned result = box.ShowModal(plat::SW_SHOWNORMAL);
  // The window is destroyed explicitly after the modal loop, while box is still in scope.
  box.DestroyWindow();
  return static_cast<int>(result);
}
