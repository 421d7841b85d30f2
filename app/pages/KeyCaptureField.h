// A read-only edit field that takes the next key pressed rather than typed letters: keys that
// reach the field itself, and while the field is open the desktop's keys too (another window may
// have the focus when the user presses the key to assign).  The key page and the macro editor's
// insert panel each have one.
#pragma once

#include <functional>
#include <string>

#include "app/pages/PageHost.h"
#include "keys/InputDecoder.h"

class KeyCaptureField {
 public:
  // accept says whether a key (virtual-key code) may be taken now.
  KeyCaptureField(PageHost& host, unsigned field, std::function<bool(int vk)> accept)
      : m_host(host), m_field(field), m_accept(std::move(accept)) {}

  void InitControl();
  // The field's notifications: a key reached it, it opened (capture starts), it closed (capture
  // ends).  Other codes are left alone.
  void OnFieldMessage(unsigned code, unsigned wParam);
  // A key pressed: taken and its name shown when accepted and it has a name.
  void Capture(int vk);
  // Shows a key known from elsewhere (a stored assignment) with its text.
  void Show(int vk, const std::wstring& text);
  void Clear() { Show(0, L""); }
  void Stop();

  int Key() const { return m_vk; }
  std::wstring Text() const;

 private:
  void Start();

  PageHost& m_host;
  unsigned m_field;
  std::function<bool(int)> m_accept;
  InputDecoder m_decoder;
  int m_vk = 0;
  bool m_capturing = false;
};
