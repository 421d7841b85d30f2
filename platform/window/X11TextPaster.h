// Typing a text into the focused window of an X11 desktop by pasting it: the text goes on the
// CLIPBOARD selection, Ctrl+V is pressed with XTest, and the text is served until the target has
// fetched it (X11 pastes are fetched after the key press, so giving the selection up at once
// would paste nothing).  Modifiers the user holds are let go for the key press (Shift held would
// make it Ctrl+Shift+V) and pressed again after it.  Afterwards the clipboard's earlier text is
// served again, until another program takes the clipboard.
//
// One background thread does the work on its own X connection; it sleeps in poll() while it
// only keeps the earlier text.  A new paste ends the previous one's keeping first.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat {

class X11TextPaster {
 public:
  enum class Result {
    Pasted,      // the target fetched the text
    NotFetched,  // the keys were pressed but nothing asked for the text in time
    NoX11,       // no X11 session with the XTest extension (a Wayland session, no display)
    Failed,      // the clipboard could not be taken or the keys not pressed
  };

  X11TextPaster();
  ~X11TextPaster();
  X11TextPaster(const X11TextPaster&) = delete;
  X11TextPaster& operator=(const X11TextPaster&) = delete;

  // Whether this session can have texts typed: an X11 display with XTest, and not a Wayland
  // session (there the keys would reach only the X11 programs).
  static bool Available();

  // Starts a paste; done is called on the paster's thread once the paste has ended (fetched or
  // not).  An empty text pastes nothing (done gets Pasted).
  void Start(const std::wstring& text, std::function<void(Result)> done);
  // Start and wait for the result.
  Result Paste(const std::wstring& text);
  // How long the target may take to ask for the text after the key press (default 2000 ms).
  void SetFetchTimeout(int milliseconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
