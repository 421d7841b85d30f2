// Watches the X server from outside the program: which top-level window is mapped and when it
// shows a frame.  Xlib stays inside this class (its names clash with the program's own).
#pragma once

#include <chrono>

class XWindowWatch {
 public:
  XWindowWatch();
  ~XWindowWatch();
  XWindowWatch(const XWindowWatch&) = delete;
  XWindowWatch& operator=(const XWindowWatch&) = delete;

  bool IsOpen() const { return m_display != nullptr; }
  // Starts listening for maps of top-level windows; what came before is dropped.
  void ListenForMaps();
  // The first top-level window mapped since ListenForMaps (0 when none came in time).
  unsigned long WaitForMap(std::chrono::steady_clock::time_point deadline);
  // Whether the window shows a frame: a blank window is one colour, the skin has many (a band
  // across the middle is read).
  bool ShowsAFrame(unsigned long window);

 private:
  void* m_display = nullptr;
};
