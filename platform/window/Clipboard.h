// The clipboard for text.  The program keeps its own copy, so cut, copy and paste work on every
// backend; with the SDL backend the text is also put on (and read from) the desktop's CLIPBOARD
// selection, so other programs see it and what they copy can be pasted here.  Safe from any
// thread: a write from another thread reaches the desktop through the UI thread; a read from
// another thread sees the program's own copy (the last text written here or read from the
// desktop on the UI thread).
#pragma once

#include <string>

namespace plat {

// Replaces the clipboard's content with the text; an empty text leaves the clipboard empty.
void SetClipboardText(const std::wstring& text);
// The clipboard's text; empty when it holds none.
std::wstring GetClipboardText();

}  // namespace plat
