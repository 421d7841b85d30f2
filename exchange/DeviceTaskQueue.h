// Where the file imports hand the mouse its new settings: the main window's device task queue.
// An import changes the store and then asks for one task (write the profile, write the macros);
// the device worker runs it later.  The main window implements this; tests record the codes.
#pragma once

class DeviceTaskQueue {
 public:
  virtual ~DeviceTaskQueue() = default;
  // Appends a task code to the end of the queue.  Called on the user-interface thread.
  virtual void QueueDeviceTask(int code) = 0;
};
