// Watches file descriptors that other parts register (the udev monitor, the desktop bus, the
// single-instance socket) on one background thread, and runs each one's handler on the
// message loop of the thread that registered it when the descriptor becomes readable.  While
// a handler is pending or running its descriptor is not watched, so a handler that reads only
// part of the data is simply called again.
#pragma once

#include <functional>

#include "platform/Types.h"

namespace plat {

// Returns a watch id (> 0), or 0 when the descriptor is negative or the calling thread has no
// queue.  events: poll() events (POLLIN by default).
int WatchFileDescriptor(int fd, std::function<void()> onReady, short events = 0x001);
// After it returns, the handler is not called again (call it on the registering thread).
void UnwatchFileDescriptor(int watchId);
// Stops the watcher thread (the backend's shutdown does it).
void StopFileDescriptorWatcher();

}  // namespace plat
