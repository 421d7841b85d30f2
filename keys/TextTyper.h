// Types a text into the application that has the keyboard focus (the text entries put it on the
// clipboard and press Ctrl+V).  The host actions of the buttons use it for SendText.
#pragma once

#include <string>

class TextTyper {
 public:
  virtual ~TextTyper() = default;
  // True when the text was handed to the focused application.
  virtual bool TypeText(const std::wstring& text) = 0;
};
