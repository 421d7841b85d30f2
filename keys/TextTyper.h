// Types a text into the application that has the keyboard focus (the text entries put it on the
// clipboard and press Ctrl+V).  The host actions of the buttons use it for SendText.
#pragma once

#include <functional>
#include <string>
#include <utility>

class TextTyper {
 public:
  virtual ~TextTyper() = default;
  // True when the text was handed to the focused application.
  virtual bool TypeText(const std::wstring& text) = 0;
};

// A typer that hands the text to a function (the main window's way of typing).
class FunctionTextTyper : public TextTyper {
 public:
  explicit FunctionTextTyper(std::function<bool(const std::wstring&)> type) : m_type(std::move(type)) {}
  bool TypeText(const std::wstring& text) override { return m_type && m_type(text); }

 private:
  std::function<bool(const std::wstring&)> m_type;
};
