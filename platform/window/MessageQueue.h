// Message queues: one per UI thread, created on the thread's first use of a window or message
// function.  Posting works from any thread and wakes the target loop at once.  SendMessage to
// a window of another thread is delivered on that thread while the sender waits; a waiting
// sender still handles messages sent to its own thread, so two threads may send to each
// other without deadlock.
//
// GetMessage takes, in this order: messages sent from other threads and thread tasks (handled
// inside the call), posted and input messages, WM_QUIT, WM_PAINT for a window with an update
// region, WM_TIMER for a due timer.  While nothing is there it blocks (in the backend's event
// wait on the backend's own thread) until a post or the next timer deadline.
#pragma once

#include <functional>
#include <memory>

#include "platform/Types.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace plat {

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// 1 for a message, 0 for WM_QUIT, -1 when the window filter is not a window of this thread.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until something arrives for this thread's queue.
BOOL WaitMessage();
// WM_KEYDOWN / WM_SYSKEYDOWN that produce a character post WM_CHAR / WM_SYSCHAR.  Returns
// nonzero for key messages.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure (or the TIMERPROC of a WM_TIMER); 0 for a thread message or a
// window that is gone.  A WM_PAINT whose handler left its update region as it was is
// validated afterwards, so a handler that does not paint cannot make the loop spin.
LRESULT DispatchMessageW(const MSG* msg);
inline BOOL GetMessage(MSG* m, HWND h, UINT a, UINT b) { return GetMessageW(m, h, a, b); }
inline BOOL PeekMessage(MSG* m, HWND h, UINT a, UINT b, UINT r) { return PeekMessageW(m, h, a, b, r); }
inline LRESULT DispatchMessage(const MSG* m) { return DispatchMessageW(m); }

// A null hwnd posts a thread message to the calling thread.  FALSE for a bad handle.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline BOOL PostMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessageW(h, m, w, l); }
inline BOOL PostThreadMessage(DWORD t, UINT m, WPARAM w, LPARAM l) { return PostThreadMessageW(t, m, w, l); }
inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageW(h, m, w, l); }
// True while the current window procedure runs for a message sent from another thread.
BOOL InSendMessage();
void PostQuitMessage(int exitCode);

// Identifier of the calling thread (never 0).
DWORD GetCurrentThreadId();
// Queue time (milliseconds of the current clock) and cursor position of the last message
// retrieved on this thread.
LONG_PTR GetMessageTime();
DWORD GetMessagePos();

// Posts a message whose lParam points into payload; the payload lives until the message has
// been dispatched (or dropped with its window, or retrieved and passed over by the loop).
BOOL PostMessageWithPayload(HWND hwnd, UINT msg, WPARAM wParam, std::shared_ptr<void> payload);
// Runs a function on a thread's message loop (inside its GetMessage, PeekMessage, WaitMessage
// or a SendMessage wait).  FALSE when the thread has no queue.
BOOL PostThreadTask(DWORD threadId, std::function<void()> task);
// Runs a function on the thread that owns the window and waits for it (at once on that
// thread).  FALSE when the window is gone.
BOOL RunOnWindowThread(HWND hwnd, const std::function<void()>& task);

}  // namespace plat
