// The bodies of the device tasks and the handling of notification reports, run by the device
// worker (DeviceLink) on its thread.
#pragma once

#include "device/DeviceTask.h"

class DeviceTaskRunner {
 public:
  virtual ~DeviceTaskRunner() = default;
  // Runs the body of a queued task; tasks without a body do nothing.
  virtual void RunDeviceTask(DeviceTask task) = 0;
  // A report read by the idle poll (64 bytes, report id in byte 0) and the model of the device
  // it came from.
  virtual void HandleNotification(const unsigned char* report, int devType) = 0;
};
