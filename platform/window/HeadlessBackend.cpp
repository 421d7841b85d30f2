/*
 * Implements the in-memory backend's controls: a configurable screen description and work area,
 * injected pointer and keyboard actions, queue pumping and window snapshots. Injected input is
 * handed to the shared routing functions (RouteMouseMove, RouteMouseButton, RouteKey and the
 * like), just as a real desktop backend would report it. Calls that take a window convert client
 * coordinates to screen coordinates first, and button and wheel calls act at the current cursor
 * position. AdvanceAndPump steps a ManualClock from one timer deadline to the next and pumps after
 * each step, so timers fire in due order.
 */
#include "platform/window/HeadlessBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/window/DesktopScale.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowInternal.h"

namespace plat {

HeadlessBackend* GetHeadlessBackend() { return dynamic_cast<HeadlessBackend*>(CurrentBackend()); }

ScreenInfo HeadlessBackend::Screen() const {
  ScreenInfo info = m_screen;
  // A non-empty work area overrides the work fields of m_screen; otherwise m_screen is returned as
  // it is.
  if (!IsRectEmpty(&m_work)) {
    info.workX = m_work.left;
    info.workY = m_work.top;
    info.workWidth = RectWidth(m_work);
    info.workHeight = RectHeight(m_work);
  }
  return info;
}

RECT HeadlessBackend::WorkArea() const {
  return IsRectEmpty(&m_work) ? RECT{0, 0, m_screen.width, m_screen.height} : m_work;
}

void HeadlessBackend::SetScreen(int width, int height, int dpi, RECT workArea) {
  m_screen.width = width;
  m_screen.height = height;
  m_screen.dpiX = dpi;
  m_work = workArea;
}

// The scale becomes a whole DPI: 1.5 gives lround(144.0) = 144, and 1.25 gives 120.
void HeadlessBackend::SetScale(double scale) { m_screen.dpiX = static_cast<int>(std::lround(96.0 * scale)); }

void HeadlessBackend::SetScreenFromEnvironment() {
  if (const char* size = std::getenv("TESSEL_SCREEN")) {
    int width = 0, height = 0;
    // Both numbers must parse and be positive, as in "1280x720"; otherwise the screen size is left
    // unchanged.
    if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
      m_screen.width = width;
      m_screen.height = height;
    }
  }
  if (const char* scale = std::getenv("TESSEL_SCALE")) {
    DesktopScaleSources sources;
    // The variable's text is handed to DesktopScaleFrom as its gdkScale source, and the scale it
    // returns sets the DPI.
    sources.gdkScale = scale;
    SetScale(DesktopScaleFrom(sources));
  }
}

void HeadlessBackend::MoveMouse(POINT screen) { RouteMouseMove(screen); }

void HeadlessBackend::MoveMouse(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  RouteMouseMove(client);
}

void HeadlessBackend::ButtonDown(MouseButton button) {
  POINT pt;
  GetCursorPos(&pt);
  RouteMouseButton(button, true, pt);
}

void HeadlessBackend::ButtonUp(MouseButton button) {
  POINT pt;
  GetCursorPos(&pt);
  RouteMouseButton(button, false, pt);
}

void HeadlessBackend::Click(HWND hwnd, POINT client, MouseButton button) {
  ClientToScreen(hwnd, &client);
  ClickScreen(client, button);
}

void HeadlessBackend::ClickScreen(POINT screen, MouseButton button) {
  RouteMouseMove(screen);
  RouteMouseButton(button, true, screen);
  RouteMouseButton(button, false, screen);
}

void HeadlessBackend::Wheel(int delta) {
  POINT pt;
  GetCursorPos(&pt);
  RouteMouseWheel(delta, pt);
}

void HeadlessBackend::KeyDown(UINT vk) {
  // The high bit of GetKeyState means held and the low bit means toggled, so the default character
  // follows the modifier state already injected.
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  KeyDown(vk, DefaultCharForKey(vk, shift, ctrl, caps));
}

void HeadlessBackend::KeyDown(UINT vk, DWORD ch) { RouteKey(vk, true, 0, false, ch); }

void HeadlessBackend::KeyUp(UINT vk) { RouteKey(vk, false, 0, false, 0); }

int HeadlessBackend::PumpUntilIdle(int limit) {
  int count = 0;
  MSG msg;
  // Peeks without removing first, so a WM_QUIT at the head is seen and left queued; limit caps the
  // number of dispatches.
  while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) break;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

int HeadlessBackend::AdvanceAndPump(ManualClock& clock, std::chrono::milliseconds duration) {
  int count = PumpUntilIdle();
  // end is fixed from the clock once, before any step moves it.
  const auto end = clock.Now() + duration;
  auto q = detail::ThisQueue();
  for (;;) {
    std::optional<Clock::time_point> next;
    {
      std::lock_guard<std::mutex> guard(q->m);
      // Finds the earliest deadline among the queue's timers, under the queue's mutex.
      for (const auto& t : q->timers) {
        if (!next || t.due < *next) next = t.due;
      }
    }
    const auto now = clock.Now();
    if (next && *next <= end) {
      if (*next > now) clock.Advance(*next - now);
      const int n = PumpUntilIdle();
      count += n;
      // Loops again only when something ran or the clock moved. A deadline already due that
      // dispatched nothing would otherwise repeat forever.
      if (n > 0 || *next > now) continue;
      // Nothing could run (a WM_QUIT waits at the head of the queue): stop here.
    }
    // Finishes with the clock at exactly end, then does a final pump for anything that became due.
    if (end > now) clock.Advance(end - now);
    count += PumpUntilIdle();
    return count;
  }
}

gfx::Surface HeadlessBackend::Snapshot(HWND hwnd) const { return ComposeWindowImage(hwnd); }

bool HeadlessBackend::SavePng(HWND hwnd, const std::string& path) const {
  // An invalid window gives false before any composing is done.
  if (!IsWindow(hwnd)) return false;
  return Snapshot(hwnd).SavePng(path);
}

}  // namespace plat
