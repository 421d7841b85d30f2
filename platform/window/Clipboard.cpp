/*
 * Keeps a process-wide copy of the clipboard text under a mutex and mirrors it to the running
 * backend's desktop clipboard when there is one. A desktop read that succeeds also refreshes the
 * copy.
 */
#include "platform/window/Clipboard.h"

#include <mutex>

#include "platform/window/Backend.h"

namespace plat {
namespace {

std::mutex g_lock;

std::wstring& Stored() {
  // Never freed, so it outlives static destruction.
  static auto* text = new std::wstring();  // lives to the end of the process
  return *text;
}

}  // namespace

void SetClipboardText(const std::wstring& text) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    Stored() = text;
  }
  // Written outside the lock; if the backend has no desktop clipboard, the stored copy alone
  // serves.
  if (WindowBackend* backend = CurrentBackend()) backend->WriteClipboardText(text);
}

std::wstring GetClipboardText() {
  std::wstring desktop;
  WindowBackend* backend = CurrentBackend();
  if (backend != nullptr && backend->ReadClipboardText(&desktop)) {
    std::lock_guard<std::mutex> guard(g_lock);
    // Kept so a later read that cannot reach the desktop returns this text.
    Stored() = desktop;
    return desktop;
  }
  std::lock_guard<std::mutex> guard(g_lock);
  return Stored();
}

}  // namespace plat
