// The notification codes a control sends to its owner with MObject::OnBaseMessage(id, code,
// wParam, lParam); MDialog, MenuWnd and MPopupWnd hand them to OnMessage.  What each control
// sends with which arguments is documented with the control.
#pragma once

namespace Tessel {

enum NotifyCode : unsigned {
  NOTIFY_PRESSED = 1,        // left button went down (wParam: item index for lists)
  NOTIFY_CLICKED = 2,        // released inside after a press, or a choice committed
  NOTIFY_DBLCLK = 3,         // double click (wParam: mouse flags, lParam: CPoint* of the click)
  NOTIFY_RBUTTON_ITEM = 5,   // right button released over a list item (wParam: item index)
  NOTIFY_KEY_CHECK = 7,      // check state toggled from the keyboard (lParam: new state)
  NOTIFY_SCROLL = 8,         // scroll position changed (wParam: new position)
  NOTIFY_SECONDARY = 9,      // secondary zone of an item clicked (wParam: tab index for tabs)
  NOTIFY_KEY = 14,           // a key reached the control (wParam: virtual key, lParam: modifiers)
  NOTIFY_EDIT_CHANGED = 26,  // text of an in-place edit changed
  NOTIFY_COLOR_PICKED = 27,  // a colour was picked
  NOTIFY_SPIN = 28,          // spin value changed
  NOTIFY_EDIT_CLOSED = 29,   // in-place edit closed
  NOTIFY_EDIT_OPENED = 30,   // in-place edit opened
  NOTIFY_REPEAT = 32,        // a held long-press button repeats
};

// The modifier value that accompanies a key: the virtual-key codes of the modifiers combined
// bitwise, (Alt ? 18 : Shift ? 16 : 0) | (Ctrl ? 17 : 0); Ctrl+Shift gives 17, Ctrl+Alt 19.
constexpr unsigned KeyModifierValue(bool shift, bool ctrl, bool alt) {
  return (alt ? 18u : (shift ? 16u : 0u)) | (ctrl ? 17u : 0u);
}

}  // namespace Tessel
