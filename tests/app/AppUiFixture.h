// Headless windows for the program's dialogs: the real program folder of the build tree (skins,
// language files), English texts, a manual clock, and a bounded way to wait inside a modal loop.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Language.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Backend.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace app_test {

class AppUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scopedClock = std::make_unique<plat::ScopedClock>(m_clock);
    std::string error;
    ASSERT_TRUE(plat::InitWindowBackend(plat::BackendKind::Headless, &error)) << error;
    plat::SetAppFolder(plat::FromUtf8(ORVEK_PROGRAM_DIR));
    m_language = plat::CurrentLanguage.load();
    plat::CurrentLanguage = plat::kLangEnglish;
  }
  void TearDown() override {
    plat::ShutdownWindowBackend();
    plat::CurrentLanguage = m_language;
    plat::SetAppFolder(L"");
    m_scopedClock.reset();
  }

  plat::HeadlessBackend& Headless() { return *plat::GetHeadlessBackend(); }

  // Ends a modal loop that a failing test would leave open: unless cancelled (destroyed) first,
  // after ten seconds it reports a failure and closes the dialog with result 0.
  class ModalWatchdog {
   public:
    explicit ModalWatchdog(const wchar_t* title)
        : m_thread([this, title] {
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_cancelled; })) return;
            ADD_FAILURE() << "the dialog did not close";
            if (const plat::HWND open = plat::FindWindowW(L"MWindow", title))
              plat::PostMessageW(open, plat::WM_CLOSE, 0, 0);
          }) {}
    ~ModalWatchdog() {
      {
        std::lock_guard<std::mutex> lock(m_lock);
        m_cancelled = true;
      }
      m_done.notify_all();
      m_thread.join();
    }

   private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_cancelled = false;
    std::thread m_thread;
  };

  // Runs step on this thread's queue once the modal loop is running, watched by a ModalWatchdog
  // for the window of that title; keep the result until the loop has returned.
  [[nodiscard]] static std::unique_ptr<ModalWatchdog> DuringModalLoop(std::function<void()> step,
                                                                      const wchar_t* title) {
    plat::PostThreadTask(plat::GetCurrentThreadId(), std::move(step));
    return std::make_unique<ModalWatchdog>(title);
  }

 protected:
  plat::ManualClock m_clock;
  std::unique_ptr<plat::ScopedClock> m_scopedClock;
  int m_language = 0;
};

}  // namespace app_test
