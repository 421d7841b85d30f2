/*
 * Implements the per-thread message queues. Each thread gets a Queue on first use, registered by
 * thread id, which holds posted messages, items sent from other threads, thread tasks, timers and
 * the quit flag under its mutex. Fetch is the single retrieval path behind GetMessageW and
 * PeekMessageW: it pumps the backend, runs incoming sends and tasks, then looks at posted
 * messages, WM_QUIT, a pending WM_PAINT and due timers, and otherwise sleeps in WaitForWork. A
 * sender to another thread queues a SentItem and blocks in WaitForReply, which keeps running items
 * sent to its own thread. Payload ownership is tracked per thread, so a posted message's lParam
 * stays valid through its dispatch.
 */
#include "platform/window/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/window/Paint.h"
#include "platform/window/WindowInternal.h"

namespace plat {
namespace detail {
namespace {

// Ids start at 1000 and are handed out lazily by ThisThread, so they are never 0 and are separate
// from the operating system's thread ids.
std::atomic<DWORD> g_nextThreadId{1000};
thread_local DWORD t_threadId = 0;
// This is a nesting count rather than a flag, because a handler may itself wait in a send and run
// further incoming items.
thread_local int t_inSend = 0;
// This is the last message taken with PM_REMOVE on this thread; GetMessageTime and GetMessagePos
// read it.
thread_local MSG t_lastMsg;

std::mutex g_queuesLock;
std::map<DWORD, std::shared_ptr<Queue>>& Queues() {
  // The map is allocated once and never freed, so it is still usable while thread_local holders
  // run their destructors at thread or process exit.
  static auto* queues = new std::map<DWORD, std::shared_ptr<Queue>>();
  return *queues;
}

// The result and done are set under the sender queue's mutex, which WaitForReply checks under, and
// then the sender is woken. An item without a sender is left unanswered.
void Complete(const std::shared_ptr<SentItem>& item, LRESULT result) {
  std::shared_ptr<Queue> sender = item->sender;
  if (sender) {
    {
      std::lock_guard<std::mutex> guard(sender->m);
      item->result = result;
      item->done = true;
    }
    sender->cv.notify_all();
  }
}

// Payloads of retrieved messages, kept until their dispatch has returned.
struct PendingPayload {
  HWND hwnd;
  UINT msg;
  LPARAM lParam;
  std::shared_ptr<void> payload;
  // This is the holder's dispatchDepth when the message was retrieved; nested loops inside a
  // handler retrieve at a greater depth.
  int depth;
  // This is set while DispatchMessageW runs the handler for this message, which keeps the entry
  // from being dropped by nested loops.
  bool inDispatch;
};

// Owns this thread's queue. At thread exit its destructor destroys the thread's top-level windows,
// unregisters the queue, marks it dead so later posts and sends fail, and answers waiting senders
// with 0.
struct ThreadQueueHolder {
  std::shared_ptr<Queue> queue;
  int dispatchDepth = 0;
  std::vector<PendingPayload> payloads;

  ~ThreadQueueHolder() {
    if (!queue) return;
    // Windows die with their thread.
    std::vector<HWND> mine;
    {
      auto& s = State();
      plat::MutexLock guard(g_windowLock);
      for (HWND t : s.topLevels) {
        Window* w = FindLocked(t);
        if (w != nullptr && w->thread == queue->thread) mine.push_back(t);
      }
    }
    for (HWND h : mine) DestroyWindow(h);
    {
      std::lock_guard<std::mutex> guard(g_queuesLock);
      Queues().erase(queue->thread);
    }
    // Queued items are moved out under the lock and handled after it is released, since Complete
    // locks each sender's mutex. Posted messages and their payloads are freed when these locals go
    // out of scope.
    std::deque<std::shared_ptr<SentItem>> sent;
    std::deque<Posted> posted;
    {
      std::lock_guard<std::mutex> guard(queue->m);
      queue->dead = true;
      sent.swap(queue->sent);
      posted.swap(queue->posted);
      queue->tasks.clear();
    }
    for (auto& item : sent) Complete(item, 0);
    payloads.clear();
  }
};

thread_local ThreadQueueHolder t_holder;

// The check compares identities. Only with the system clock do waits use a deadline; with another
// clock they wait without one, so due timers are found only when something else wakes the loop.
bool UsesSystemClock() { return &CurrentClock() == &SystemClock(); }

// Call this with q.m held. A pending quit counts as work; timers do not, because the caller turns
// them into a deadline.
bool HasWorkLocked(const Queue& q) {
  return !q.posted.empty() || !q.sent.empty() || !q.tasks.empty() || q.quit;
}

// Handles messages sent from other threads and thread tasks; true when it ran something.
bool RunIncoming(Queue& q) {
  bool ran = false;
  for (;;) {
    std::shared_ptr<SentItem> item;
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> guard(q.m);
      if (!q.sent.empty()) {
        item = q.sent.front();
        q.sent.pop_front();
      } else if (!q.tasks.empty()) {
        task = std::move(q.tasks.front());
        q.tasks.pop_front();
      } else {
        break;
      }
    }
    ran = true;
    if (item) {
      ++t_inSend;
      LRESULT result = 0;
      if (item->task) {
        item->task();
      } else {
        result = CallProc(item->hwnd, item->msg, item->wParam, item->lParam);
      }
      --t_inSend;
      Complete(item, result);
    } else if (task) {
      task();
    }
  }
  return ran;
}

// Blocks until the queue has work, the backend had an event, or the deadline passed.
void WaitForWork(Queue& q, std::optional<Clock::time_point> deadline) {
  const bool systemClock = UsesSystemClock();
  WindowBackend* backend = CurrentBackend();
  if (backend != nullptr && backend->ServesThread(q.thread)) {
    {
      std::lock_guard<std::mutex> guard(q.m);
      // Work is checked under the same lock that sets sleepingInBackend, so a Wake after this
      // point sees the flag and kicks the backend.
      if (HasWorkLocked(q) || q.wakePending) {
        q.wakePending = false;
        return;
      }
      q.sleepingInBackend = true;
    }
    backend->WaitEvents(systemClock ? deadline : std::nullopt);
    std::lock_guard<std::mutex> guard(q.m);
    q.sleepingInBackend = false;
    q.wakePending = false;
    return;
  }
  std::unique_lock<std::mutex> lock(q.m);
  if (HasWorkLocked(q) || q.wakePending) {
    q.wakePending = false;
    return;
  }
  if (deadline && systemClock) {
    // An early or spurious return is harmless, because Fetch loops and checks everything again.
    q.cv.wait_until(lock, *deadline);
  } else {
    q.cv.wait(lock);
  }
  q.wakePending = false;
}

// Collects the filter window and all its descendants, so a window filter also matches its
// children. The result is empty for no filter and for -1 (thread messages only).
std::vector<HWND> FilterSet(HWND filter) {
  std::vector<HWND> out;
  if (filter == nullptr || filter == reinterpret_cast<HWND>(-1)) return out;
  plat::MutexLock guard(g_windowLock);
  std::vector<HWND> stack{filter};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Window* w = FindLocked(h);
    if (w == nullptr) continue;
    out.push_back(h);
    for (HWND c : w->children) stack.push_back(c);
  }
  return out;
}

// A 0,0 range means no filter; otherwise both bounds are inclusive, e.g. min 0x100 and max 0x108
// accept 0x100 and 0x108.
bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

bool MatchesWindow(HWND hwnd, HWND filter, const std::vector<HWND>& set) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
  return std::find(set.begin(), set.end(), hwnd) != set.end();
}

// The first window of this thread that waits for WM_PAINT, parents before children.
HWND FindPaintLocked(DWORD thread, HWND filter, const std::vector<HWND>& set) ORVEK_REQUIRES(g_windowLock) {
  auto& s = State();
  std::vector<HWND> stack(s.topLevels.rbegin(), s.topLevels.rend());
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Window* w = FindLocked(h);
    if (w == nullptr || w->thread != thread || (w->style & WS_VISIBLE) == 0) continue;
    if ((w->style & WS_MINIMIZE) != 0) continue;
    if (w->hasUpdate && MatchesWindow(h, filter, set)) return h;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

enum class Got { None, Message, Quit };

// The window filter and message range apply to posted, paint and timer messages, but not to sent
// items, tasks or WM_QUIT. When nothing is found and wait is false it returns None; otherwise it
// sleeps until the earliest considered timer deadline or a wake, then starts over.
Got Fetch(MSG* out, HWND filter, UINT min, UINT max, UINT remove, bool wait) {
  auto q = ThisQueue();
  const std::vector<HWND> set = FilterSet(filter);
  for (;;) {
    if (WindowBackend* backend = CurrentBackend(); backend != nullptr && backend->ServesThread(q->thread)) {
      backend->PumpEvents();
    }
    RunIncoming(*q);
    std::optional<Clock::time_point> deadline;
    HWND hoverDue = nullptr;
    {
      std::unique_lock<std::mutex> lock(q->m);
      for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        if (!MatchesWindow(it->msg.hwnd, filter, set) || !InRange(it->msg.message, min, max)) continue;
        *out = it->msg;
        if (remove & PM_REMOVE) {
          // The payload is moved out before the erase, and the queue lock is dropped before
          // touching t_holder, which only this thread uses.
          std::shared_ptr<void> payload = std::move(it->payload);
          q->posted.erase(it);
          lock.unlock();
          auto& holder = t_holder;
          // Payloads retrieved at this depth and never dispatched are done with.
          std::vector<PendingPayload> dropped;
          // A payload retrieved at this depth or deeper and not being dispatched was passed over,
          // e.g. taken with PM_REMOVE and never dispatched, so the next retrieval releases it.
          // Entries from an outer loop (lower depth) are kept for that loop to dispatch.
          for (auto p = holder.payloads.begin(); p != holder.payloads.end();) {
            if (p->depth >= holder.dispatchDepth && !p->inDispatch) {
              dropped.push_back(std::move(*p));
              p = holder.payloads.erase(p);
            } else {
              ++p;
            }
          }
          if (payload) {
            holder.payloads.push_back(
                PendingPayload{out->hwnd, out->message, out->lParam, std::move(payload), holder.dispatchDepth, false});
          }
          t_lastMsg = *out;
        }
        return Got::Message;
      }
      // WM_QUIT is made from the flag rather than queued, so it comes after every posted message
      // that passes the filter; PM_NOREMOVE leaves the flag set.
      if (q->quit) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(q->quitCode);
        out->time = NowMs();
        if (remove & PM_REMOVE) q->quit = false;
        return Got::Quit;
      }
    }
    // WM_PAINT is never queued; it is produced on demand for the first window with hasUpdate, so
    // repeated invalidations give one message. Its update state is cleared by DispatchMessageW,
    // not here.
    if (InRange(WM_PAINT, min, max)) {
      HWND paint;
      {
        plat::MutexLock guard(g_windowLock);
        paint = FindPaintLocked(q->thread, filter, set);
      }
      if (paint != nullptr) {
        *out = MSG{};
        out->hwnd = paint;
        out->message = WM_PAINT;
        out->time = NowMs();
        out->pt = CursorPosition();
        if (remove & PM_REMOVE) t_lastMsg = *out;
        return Got::Message;
      }
    }
    {
      std::lock_guard<std::mutex> guard(q->m);
      const auto now = CurrentClock().Now();
      Timer* best = nullptr;
      for (auto& t : q->timers) {
        // Hover timers are considered whatever the filter and range, because they produce no
        // message and only feed the deadline and HoverDue.
        if (!t.hover && (!InRange(WM_TIMER, min, max) || !MatchesWindow(t.hwnd, filter, set))) continue;
        // deadline collects the earliest due time of the considered timers, including ones not yet
        // due, for the wait below.
        if (!deadline || t.due < *deadline) deadline = t.due;
        if (t.due <= now && (best == nullptr || t.due < best->due)) best = &t;
      }
      // A due hover timer is one-shot: it is erased, HoverDue runs after the queue lock is
      // released, and the loop starts over.
      if (best != nullptr && best->hover) {
        hoverDue = best->hwnd;
        q->timers.erase(q->timers.begin() + (best - q->timers.data()));
      } else if (best != nullptr) {
        *out = MSG{};
        out->hwnd = best->hwnd;
        out->message = WM_TIMER;
        out->wParam = best->id;
        // The timer's TIMERPROC travels in lParam; when lParam is nonzero, DispatchMessageW calls
        // it instead of the window procedure.
        out->lParam = reinterpret_cast<LPARAM>(best->proc);
        out->time = NowMs();
        out->pt = CursorPosition();
        if (remove & PM_REMOVE) {
          // The next due time counts from now, not from the old due time, so a late loop gets no
          // burst of catch-up messages. For example, a 100 ms timer fetched 30 ms late is next due
          // 100 ms after this fetch.
          best->due = now + std::chrono::milliseconds(best->period);
          t_lastMsg = *out;
        }
        return Got::Message;
      }
    }
    if (hoverDue != nullptr) {
      HoverDue(hoverDue);
      continue;
    }
    if (!wait) return Got::None;
    WaitForWork(*q, deadline);
  }
}

}  // namespace

// Only the first Wake since the last wait may call the backend's WakeUp, and only while the owning
// thread sleeps in the backend's event wait. The condition variable is notified every time.
void Queue::Wake() {
  bool kick = false;
  {
    std::lock_guard<std::mutex> guard(m);
    if (!wakePending) {
      wakePending = true;
      kick = sleepingInBackend;
    }
  }
  cv.notify_all();
  if (kick) {
    if (WindowBackend* backend = CurrentBackend()) backend->WakeUp();
  }
}

DWORD ThisThread() {
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

std::shared_ptr<Queue> ThisQueue() {
  auto& holder = t_holder;
  // The queue is registered so other threads can find it by id; the holder's destructor removes it
  // when the thread ends.
  if (!holder.queue) {
    auto q = std::make_shared<Queue>();
    q->thread = ThisThread();
    std::lock_guard<std::mutex> guard(g_queuesLock);
    Queues()[q->thread] = q;
    holder.queue = q;
  }
  return holder.queue;
}

std::shared_ptr<Queue> QueueOf(DWORD thread) {
  std::lock_guard<std::mutex> guard(g_queuesLock);
  auto it = Queues().find(thread);
  // This is null for a thread that never created a queue or has exited.
  return it == Queues().end() ? nullptr : it->second;
}

DWORD NowMs() {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(CurrentClock().Now().time_since_epoch()).count());
}

namespace {

// With no queue this fails with ERROR_INVALID_THREAD_ID. For a dead queue it returns 0 without
// setting an error. Wake is called after the lock is released.
BOOL PostTo(const std::shared_ptr<Queue>& q, const MSG& msg, std::shared_ptr<void> payload) {
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return 0;
  }
  {
    std::lock_guard<std::mutex> guard(q->m);
    if (q->dead) return 0;
    q->posted.push_back(Posted{msg, std::move(payload)});
  }
  q->Wake();
  return 1;
}

std::shared_ptr<Queue> QueueOfWindow(HWND hwnd) {
  DWORD thread;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return nullptr;
    thread = w->thread;
  }
  return QueueOf(thread);
}

// The time and cursor position are stamped at posting, and GetMessageTime and GetMessagePos report
// them after retrieval.
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = NowMs();
  m.pt = CursorPosition();
  return m;
}

// Waits for a sent item, handling what is sent to this thread meanwhile.
LRESULT WaitForReply(const std::shared_ptr<Queue>& self, const std::shared_ptr<SentItem>& item) {
  for (;;) {
    RunIncoming(*self);
    std::unique_lock<std::mutex> lock(self->m);
    if (item->done) return item->result;
    // New incoming work arrived, so the loop runs it instead of sleeping.
    if (!self->sent.empty() || !self->tasks.empty()) continue;
    self->cv.wait(lock);
    if (item->done) return item->result;
  }
}

// Returns 0 without waiting when the window's thread has no queue or has exited; otherwise it
// queues the item and blocks in WaitForReply.
LRESULT SendAcross(HWND hwnd, const std::shared_ptr<SentItem>& item) {
  auto target = QueueOfWindow(hwnd);
  if (!target) return 0;
  auto self = ThisQueue();
  item->sender = self;
  {
    std::lock_guard<std::mutex> guard(target->m);
    if (target->dead) return 0;
    target->sent.push_back(item);
  }
  target->Wake();
  return WaitForReply(self, item);
}

}  // namespace

void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD translatedChar) {
  MSG m = MakeMsg(hwnd, msg, wParam, lParam);
  // lPrivate carries the character the key types, and TranslateMessage turns it into WM_CHAR or
  // WM_SYSCHAR; 0 means none. Input for a window without a queue is dropped.
  m.lPrivate = translatedChar;
  PostTo(QueueOfWindow(hwnd), m, nullptr);
}

// Removes posted messages for hwnd together with their payloads, and answers pending cross-thread
// sends to it with 0 so their senders stop waiting. Queued tasks for the window stay and still
// run.
void ForgetWindowMessages(HWND hwnd, DWORD thread) {
  auto q = QueueOf(thread);
  if (!q) return;
  std::vector<std::shared_ptr<SentItem>> orphans;
  std::vector<Posted> dropped;
  {
    std::lock_guard<std::mutex> guard(q->m);
    for (auto it = q->posted.begin(); it != q->posted.end();) {
      if (it->msg.hwnd == hwnd) {
        dropped.push_back(std::move(*it));
        it = q->posted.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = q->sent.begin(); it != q->sent.end();) {
      if ((*it)->hwnd == hwnd && !(*it)->task) {
        orphans.push_back(*it);
        it = q->sent.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& item : orphans) Complete(item, 0);
}

}  // namespace detail

using namespace detail;

// Only a window of the calling thread is accepted as filter; null and -1 pass. It returns 0 only
// for WM_QUIT, which Fetch also clears.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  if (hwnd != nullptr && hwnd != reinterpret_cast<HWND>(-1)) {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr || w->thread != ThisThread()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
  }
  return Fetch(msg, hwnd, filterMin, filterMax, PM_REMOVE, true) == Got::Quit ? 0 : 1;
}

// This never blocks, but it still pumps the backend and runs sent items and tasks. Unlike
// GetMessageW it does not check the filter window's thread, and it is nonzero for WM_QUIT too.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr) return 0;
  return Fetch(msg, hwnd, filterMin, filterMax, removeFlags, false) != Got::None ? 1 : 0;
}

BOOL WaitMessage() {
  auto q = ThisQueue();
  if (WindowBackend* backend = CurrentBackend(); backend != nullptr && backend->ServesThread(q->thread)) {
    backend->PumpEvents();
  }
  if (RunIncoming(*q)) return 1;
  MSG probe;
  // A non-removing Fetch finds pending posted, quit, paint or due timer messages and runs a due
  // hover timer. Only when it finds nothing does this wait, until the earliest timer of any window
  // or a wake.
  if (Fetch(&probe, nullptr, 0, 0, PM_NOREMOVE, false) != Got::None) return 1;
  std::optional<Clock::time_point> deadline;
  {
    std::lock_guard<std::mutex> guard(q->m);
    for (auto& t : q->timers) {
      if (!deadline || t.due < *deadline) deadline = t.due;
    }
  }
  WaitForWork(*q, deadline);
  return 1;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  const bool sys = msg->message == WM_SYSKEYDOWN;
  // Only key-down messages produce characters. Key-up messages return 1 with nothing posted, and
  // any other message returns 0.
  if (msg->message != WM_KEYDOWN && !sys) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP ? 1 : 0;
  }
  DWORD ch = msg->lPrivate;
  if (ch != 0) {
    const UINT charMsg = sys ? WM_SYSCHAR : WM_CHAR;
    // Characters above U+FFFF are posted as a UTF-16 surrogate pair: 0x1F600 minus 0x10000 is
    // 0xF600, giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
    if (ch > 0xFFFF) {
      ch -= 0x10000;
      PostInput(msg->hwnd, charMsg, 0xD800 + (ch >> 10), msg->lParam);
      PostInput(msg->hwnd, charMsg, 0xDC00 + (ch & 0x3FF), msg->lParam);
    } else {
      PostInput(msg->hwnd, charMsg, ch, msg->lParam);
    }
  }
  return 1;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) return 0;
  // A TIMERPROC is called directly, even with a null hwnd and without checking the window's
  // thread; its last argument is the current time.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, NowMs());
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  std::uint64_t serial = 0;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(msg->hwnd);
    if (w == nullptr || w->thread != ThisThread()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // If the serial still matches after the handler, the handler left the update region as it was
    // and it is cleared below.
    serial = w->updateSerial;
  }
  auto& holder = t_holder;
  PendingPayload* pinned = nullptr;
  // Pins the payload of the matching retrieved message, found by window, message and lParam, so
  // nested loops in the handler keep it. The first unpinned match is taken.
  for (auto& p : holder.payloads) {
    if (!p.inDispatch && p.hwnd == msg->hwnd && p.msg == msg->message && p.lParam == msg->lParam) {
      p.inDispatch = true;
      pinned = &p;
      break;
    }
  }
  const LPARAM pinnedKey = pinned != nullptr ? pinned->lParam : 0;
  // The depth rises during the handler, so payloads retrieved by nested loops are recorded deeper
  // than this loop's.
  ++holder.dispatchDepth;
  const LRESULT result = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  --holder.dispatchDepth;
  if (pinned != nullptr) {
    // The vector may have grown meanwhile: find the entry again.
    for (auto it = holder.payloads.begin(); it != holder.payloads.end(); ++it) {
      if (it->inDispatch && it->lParam == pinnedKey && it->hwnd == msg->hwnd && it->msg == msg->message) {
        // Erasing releases the payload now that the handler has returned.
        holder.payloads.erase(it);
        break;
      }
    }
  }
  if (msg->message == WM_PAINT) {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(msg->hwnd);
    if (w != nullptr && w->hasUpdate && w->updateSerial == serial) {
      w->hasUpdate = false;
      w->erase = false;
      w->update = RECT{};
    }
  }
  return result;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null hwnd posts to the calling thread's queue, creating it if needed.
  if (hwnd == nullptr) return PostTo(ThisQueue(), MakeMsg(nullptr, msg, wParam, lParam), nullptr);
  auto q = QueueOfWindow(hwnd);
  if (!q) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return PostTo(q, MakeMsg(hwnd, msg, wParam, lParam), nullptr);
}

BOOL PostMessageWithPayload(HWND hwnd, UINT msg, WPARAM wParam, std::shared_ptr<void> payload) {
  // lParam is the payload's address. The shared_ptr travels with the message, and Fetch hands it
  // to the thread's holder so it lives through dispatch.
  const LPARAM lParam = reinterpret_cast<LPARAM>(payload.get());
  auto q = QueueOfWindow(hwnd);
  if (!q) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return PostTo(q, MakeMsg(hwnd, msg, wParam, lParam), std::move(payload));
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostTo(QueueOf(threadId), MakeMsg(nullptr, msg, wParam, lParam), nullptr);
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD thread;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    thread = w->thread;
  }
  // A same-thread send calls the window procedure directly, without queuing and without raising
  // InSendMessage.
  if (thread == ThisThread()) return CallProc(hwnd, msg, wParam, lParam);
  auto item = std::make_shared<SentItem>();
  item->hwnd = hwnd;
  item->msg = msg;
  item->wParam = wParam;
  item->lParam = lParam;
  return SendAcross(hwnd, item);
}

// Returns 1 after the task ran on the owning thread. It returns 0 without running the task when
// the window is unknown or its thread has no queue or has exited.
BOOL RunOnWindowThread(HWND hwnd, const std::function<void()>& task) {
  DWORD thread;
  {
    plat::MutexLock guard(g_windowLock);
    Window* w = FindLocked(hwnd);
    if (w == nullptr) return 0;
    thread = w->thread;
  }
  if (thread == ThisThread()) {
    task();
    return 1;
  }
  auto item = std::make_shared<SentItem>();
  item->hwnd = hwnd;
  item->task = task;
  auto target = QueueOf(thread);
  if (!target) return 0;
  auto self = ThisQueue();
  item->sender = self;
  {
    std::lock_guard<std::mutex> guard(target->m);
    if (target->dead) return 0;
    target->sent.push_back(item);
  }
  target->Wake();
  WaitForReply(self, item);
  return 1;
}

BOOL PostThreadTask(DWORD threadId, std::function<void()> task) {
  auto q = QueueOf(threadId);
  if (!q || !task) return 0;
  {
    std::lock_guard<std::mutex> guard(q->m);
    if (q->dead) return 0;
    q->tasks.push_back(std::move(task));
  }
  q->Wake();
  return 1;
}

BOOL InSendMessage() { return t_inSend > 0 ? 1 : 0; }

// This only sets the flag; Fetch reports WM_QUIT once no posted message that passes the filter
// remains.
void PostQuitMessage(int exitCode) {
  auto q = ThisQueue();
  {
    std::lock_guard<std::mutex> guard(q->m);
    q->quit = true;
    q->quitCode = exitCode;
  }
  q->Wake();
}

DWORD GetCurrentThreadId() {
  // The queue is created here, so other threads can post to the returned id at once.
  ThisQueue();
  return ThisThread();
}

// Only retrievals with PM_REMOVE update this; a non-removing peek leaves it unchanged.
LONG_PTR GetMessageTime() { return static_cast<LONG_PTR>(t_lastMsg.time); }

// x goes in the low 16 bits and y in the high 16 bits, e.g. (-1, 2) gives 0x0002FFFF.
DWORD GetMessagePos() { return MAKELONG(t_lastMsg.pt.x, t_lastMsg.pt.y); }

}  // namespace plat
