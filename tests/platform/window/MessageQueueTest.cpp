/*
 * Checks the headless backend's message queue across threads and inside nested loops. It covers
 * posted and thread messages waking a blocked GetMessageW, and a cross-thread SendMessageW that
 * runs on the owning thread while the sender still takes sends. It also covers WM_QUIT passing out
 * of a nested loop, PeekMessageW filters, and dropping messages of a destroyed window. Tests that
 * need their own procedure register a class whose procedure is a lambda without captures, and
 * share data with it through static variables.
 */
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

class MessageQueueTest : public HeadlessTest {};

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesABlockedGetMessage) {
  HWND w = Popup(L"q", RECT{0, 0, 10, 10});
  Pump();
  // The post can land before or after GetMessageW starts waiting; either way the call must return
  // the message.
  std::thread poster([w] { PostMessageW(w, WM_USER + 5, 11, 22); });
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);  // blocks until the post arrives
  poster.join();
  EXPECT_EQ(msg.hwnd, w);
  EXPECT_EQ(msg.message, WM_USER + 5);
  EXPECT_EQ(msg.wParam, 11u);
  EXPECT_EQ(msg.lParam, 22);

  const DWORD me = GetCurrentThreadId();
  std::thread threadPoster([me] { PostThreadMessageW(me, WM_APP, 3, 0); });
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
  threadPoster.join();
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, WM_APP);
  // PostThreadMessageW reports failure for this thread id.
  EXPECT_FALSE(PostThreadMessageW(0xFFFFFF, WM_APP, 0, 0));
}

TEST_F(MessageQueueTest, SendMessageAcrossThreadsRunsOnTheOwnerAndSurvivesASendBack) {
  // Statics, because the procedure lambda has no captures so it can convert to a plain function
  // pointer.
  static std::atomic<DWORD> handledOn{0};
  static HWND workerWindow = nullptr;
  WNDCLASSEXW cls;
  cls.lpszClassName = L"SendBack";
  cls.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 1) {
      handledOn = GetCurrentThreadId();
      // The owner sends back to the worker's window while the worker waits for this reply.
      return SendMessageW(workerWindow, WM_USER + 2, wp, 0) + 1;
    }
    // The 4 sent by the worker becomes 40 here, and the owner's handler adds 1, giving the 41
    // checked below.
    if (m == WM_USER + 2) return static_cast<LRESULT>(wp) * 10;
    return DefWindowProcW(h, m, wp, lp);
  };
  RegisterClassExW(&cls);
  HWND mainWindow =
      CreateWindowExW(0, L"SendBack", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  std::atomic<LRESULT> reply{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    workerWindow =
        CreateWindowExW(0, L"SendBack", L"worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The worker waits here until the owning main thread handles the message. Meanwhile the worker
    // must still handle the send-back to workerWindow, or both threads would wait on each other.
    reply = SendMessageW(mainWindow, WM_USER + 1, 4, 0);
    DestroyWindow(workerWindow);
    done = true;
    // Wakes the main loop's GetMessageW so it sees done.
    PostMessageW(mainWindow, WM_NULL, 0, 0);
  });
  MSG msg;
  while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  worker.join();
  EXPECT_EQ(reply.load(), 41);
  // The handler ran on the thread that created mainWindow, not on the sender.
  EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
}

TEST_F(MessageQueueTest, QuitInANestedModalLoopIsRepostedAndEndsTheOuterLoop) {
  // Static for the same reason: the lambda cannot capture.
  static int innerResult = -1;
  WNDCLASSEXW cls;
  cls.lpszClassName = L"Modal";
  cls.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) {
      // A modal loop as a dialog runs it: ends on WM_QUIT and posts it again.
      PostQuitMessage(7);
      MSG msg;
      int got;
      while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) DispatchMessageW(&msg);
      // A result of 0 means the inner loop ended on WM_QUIT; posting it again with the same code
      // lets the outer loop end too.
      innerResult = got;
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
  };
  RegisterClassExW(&cls);
  HWND w = CreateWindowExW(0, L"Modal", L"m", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessageW(w, WM_USER, 0, 0);
  MSG msg;
  int loops = 0;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageW(&msg);
    // Fails the test if the loop keeps getting messages without ever reaching the quit.
    ASSERT_LT(++loops, 100);
  }
  EXPECT_EQ(innerResult, 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  // WM_QUIT's wParam carries the exit code 7 that the inner PostQuitMessage gave.
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessageQueueTest, PeekWithoutRemovingLeavesTheMessageAndFiltersApply) {
  HWND a = Popup(L"a", RECT{0, 0, 10, 10});
  HWND b = Popup(L"b", RECT{0, 0, 10, 10});
  Pump();
  PostMessageW(a, WM_USER + 1, 0, 0);
  PostMessageW(b, WM_USER + 2, 0, 0);
  MSG msg;
  // The hwnd filter skips a's earlier message; PM_NOREMOVE leaves b's message queued for the next
  // peek.
  ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  // A null hwnd with a range of one message id picks b's message by its id alone.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // GetMessageW returns -1 for this handle, an error, instead of 0 or 1.
  EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(std::uintptr_t{0x999}), 0, 0), -1);
}

TEST_F(MessageQueueTest, MessagesOfADestroyedWindowAreDropped) {
  HWND w = Popup(L"w", RECT{0, 0, 10, 10});
  Pump();
  PostMessageW(w, WM_USER, 0, 0);
  DestroyWindow(w);
  MSG msg;
  // The post was queued before DestroyWindow, yet no peek returns it afterward.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

}  // namespace
}  // namespace window_test
