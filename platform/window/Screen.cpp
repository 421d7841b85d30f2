#include "platform/window/Screen.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/os/TextConvert.h"

namespace plat {
namespace {
std::mutex g_lock;
ScreenQuery g_query;
PlainMessageBox g_messageBox;
std::atomic<bool> g_dpiAware{false};
}  // namespace

void SetScreenQuery(ScreenQuery query) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_query = std::move(query);
}

ScreenInfo QueryScreen() {
  ScreenQuery query;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    query = g_query;
  }
  return query ? query() : ScreenInfo{};
}

int GetSystemMetrics(int index) {
  ScreenInfo info = QueryScreen();
  switch (index) {
    case SM_CXSCREEN: return info.width;
    case SM_CYSCREEN: return info.height;
    default: return 0;
  }
}

void SetProcessDPIAware() { g_dpiAware = true; }
bool IsProcessDPIAware() { return g_dpiAware; }

void SetPlainMessageBox(PlainMessageBox show) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_messageBox = std::move(show);
}

void ShowPlainMessageBox(const std::wstring& text, const std::wstring& caption) {
  PlainMessageBox show;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    show = g_messageBox;
  }
  if (show) {
    show(text, caption);
  } else {
    std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
  }
}

}  // namespace plat
