/*
 * Checks that clipboard text reads back unchanged, also from another thread, and that setting an
 * empty string empties it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/window/Clipboard.h"
#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;

class ClipboardTest : public HeadlessTest {};

TEST_F(ClipboardTest, TextPutOnItIsReadBackFromAnyThread) {
  SetClipboardText(L"Profile 1 — 配置");
  EXPECT_EQ(GetClipboardText(), L"Profile 1 — 配置");
  std::wstring seen;
  // The worker reads the main thread's text and writes its own, which the main thread reads after
  // join.
  std::thread worker([&] {
    seen = GetClipboardText();
    SetClipboardText(L"from the worker");
  });
  worker.join();
  EXPECT_EQ(seen, L"Profile 1 — 配置");
  EXPECT_EQ(GetClipboardText(), L"from the worker");
  SetClipboardText(L"");
  EXPECT_EQ(GetClipboardText(), L"");
}

}  // namespace
}  // namespace window_test
