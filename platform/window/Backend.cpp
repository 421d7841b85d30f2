/*
 * Holds the one running window backend and chooses, creates and shuts it down. CurrentBackend
 * reads an atomic pointer that InstallBackend sets, so any thread can look it up; g_owned keeps
 * alive the backends made here, while a backend installed directly stays owned by its caller.
 * InitWindowBackend first shuts down any running backend, then makes the chosen kind and installs
 * it along with the screen query.
 */
#include "platform/window/Backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/window/FdWatcher.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/SdlBackend.h"
#include "platform/window/WindowInternal.h"

namespace plat {
namespace {

// Release in InstallBackend and acquire in CurrentBackend let another thread that sees the pointer
// also see the backend's setup.
std::atomic<WindowBackend*> g_backend{nullptr};
std::unique_ptr<WindowBackend> g_owned;

bool Set(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset.
  return v != nullptr && v[0] != 0;
}

}  // namespace

WindowBackend* CurrentBackend() { return g_backend.load(std::memory_order_acquire); }

void InstallBackend(WindowBackend* backend) {
  g_backend.store(backend, std::memory_order_release);
  if (backend != nullptr) {
    SetScreenQuery([backend] { return backend->Screen(); });
  } else {
    SetScreenQuery(nullptr);
  }
}

std::optional<BackendKind> ChooseBackendKind(std::string* error) {
  const char* v = std::getenv("TESSEL_BACKEND");
  // A set, non-empty value decides alone; the display variables are consulted only without it.
  if (v != nullptr && v[0] != 0) {
    if (std::strcmp(v, "headless") == 0) return BackendKind::Headless;
    if (std::strcmp(v, "sdl") == 0) return BackendKind::Sdl;
    if (error != nullptr) *error = std::string("unknown TESSEL_BACKEND \"") + v + "\" (use headless or sdl)";
    return std::nullopt;
  }
  return (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) ? BackendKind::Sdl : BackendKind::Headless;
}

bool InitWindowBackend(std::string* error) {
  auto kind = ChooseBackendKind(error);
  if (!kind) return false;
  return InitWindowBackend(*kind, error);
}

bool InitWindowBackend(BackendKind kind, std::string* error) {
  ShutdownWindowBackend();
  std::unique_ptr<WindowBackend> backend;
  if (kind == BackendKind::Headless) {
    auto headless = std::make_unique<HeadlessBackend>();
    headless->SetScreenFromEnvironment();
    backend = std::move(headless);
  } else {
    auto sdl = SdlBackend::Create(error);
    // On failure nothing is installed, and the earlier backend has already been shut down.
    if (!sdl) return false;
    backend = std::move(sdl);
  }
  g_owned = std::move(backend);
  InstallBackend(g_owned.get());
  return true;
}

void ShutdownWindowBackend() {
  if (CurrentBackend() == nullptr) return;
  // The windows of this thread go first, while the backend still serves them.
  std::vector<HWND> windows;
  {
    auto& s = detail::State();
    // Only the handles are collected under the lock; DestroyWindow runs after it is released
    // because backend hooks run with no lock of the layer held.
    plat::MutexLock guard(detail::g_windowLock);
    for (HWND t : s.topLevels) {
      detail::Window* w = detail::FindLocked(t);
      // Windows of other threads are left alone.
      if (w != nullptr && w->thread == detail::ThisThread()) windows.push_back(t);
    }
  }
  for (HWND h : windows) DestroyWindow(h);
  StopFileDescriptorWatcher();
  // Uninstalled before the object is freed, so CurrentBackend never hands out a freed backend.
  InstallBackend(nullptr);
  g_owned.reset();
}

}  // namespace plat
