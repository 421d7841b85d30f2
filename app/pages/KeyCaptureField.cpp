// The key capture field shared by the key page and the macro editor.
#include "app/pages/KeyCaptureField.h"

#include "keys/KeyConversions.h"
#include "tessel/controls/MEdit.h"
#include "tessel/core/Notifications.h"

void KeyCaptureField::InitControl() {
  if (auto* field = dynamic_cast<Tessel::MEdit*>(m_host.Control(m_field))) {
    field->SetReadOnly(1);
    field->SetNotifyKeys(1);
  }
}

void KeyCaptureField::OnFieldMessage(unsigned code, unsigned wParam) {
  // Each code is tested on its own. For a key notification, wParam carries the virtual-key code.
  if (code == Tessel::NOTIFY_KEY) Capture(static_cast<int>(wParam));
  if (code == Tessel::NOTIFY_EDIT_OPENED) Start();
  if (code == Tessel::NOTIFY_EDIT_CLOSED) Stop();
}

void KeyCaptureField::Start() {
  // Clearing first means the field shows nothing until a new key is taken. Resetting the decoder
  // keeps state from an earlier capture out of this one.
  Clear();
  m_decoder.Reset();
  bool seesOtherWindows = true;
  // Without the desktop's input the keys still reach the field itself (NOTIFY_KEY).
  m_capturing = m_host.StartInputCapture(
      [this](const plat::RawInput& input) {
        const CapturedInput captured = m_decoder.Decode(input);
        // Only keyboard key-downs are taken, so key releases and other input leave the field
        // alone.
        if (captured.kind == CapturedInput::kKeyboard && captured.state == CapturedInput::kDown) {
          Capture(captured.code);
        }
      },
      seesOtherWindows);
}

void KeyCaptureField::Stop() {
  // m_capturing holds StartInputCapture's result. A close without a started capture, or a second
  // close, therefore never calls StopInputCapture.
  if (!m_capturing) return;
  m_capturing = false;
  m_host.StopInputCapture();
}

void KeyCaptureField::Capture(int vk) {
  // A refused key, or one without a HID usage name, leaves the text and m_vk unchanged.
  if (!m_accept(vk)) return;
  const std::wstring name = HidUsageName(VkToHidUsage(vk));
  if (name.empty()) return;
  Show(vk, name);
}

void KeyCaptureField::Show(int vk, const std::wstring& text) {
  m_vk = vk;
  if (auto* field = dynamic_cast<Tessel::MEdit*>(m_host.Control(m_field))) field->SetEditText(text.c_str());
}

std::wstring KeyCaptureField::Text() const {
  auto* field = dynamic_cast<Tessel::MEdit*>(m_host.Control(m_field));
  return field != nullptr ? std::wstring(field->GetEditText()) : std::wstring();
}
