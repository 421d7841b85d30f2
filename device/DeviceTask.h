// The device tasks: what the pages, the main window, the importers and the worker itself queue
// for the device worker, each named once here.  The numbers are the task codes of the protocol
// (traces and tests show them); the bodies are DeviceProtocol's and the update check's.
#pragma once

#include <ostream>

enum class DeviceTask : int {
  InitialRead = 1,
  AfterPlug = 2,           // refresh after a device arrived, then the initial read
  AfterUnplug = 3,         // refresh after a device left
  AfterModelSwitch = 4,    // read the newly selected model
  WriteAll = 5,            // every setting and the key assignments (a profile switch or import)
  WriteMacros = 6,         // the macro image
  WriteKeys = 7,           // the key assignments
  Lighting = 9,            // lighting changed: stored only, nothing is sent
  WriteDpi = 10,
  WriteReportRate = 11,
  WriteSensor = 12,
  WriteDebounce = 13,
  WriteScroll = 14,
  WriteLiftOff = 15,
  WriteHighSpeed = 16,
  WriteSleep = 17,
  RestoreDefaults = 20,    // what the main window's reset selector names
  FactoryReset = 21,
  WriteAllLargeModel = 22, // a profile import for the model types above 200
  // The update server (software-update switch).
  ServerCheckSoftware = 23,
  ServerCheckMouseFirmware = 24,
  ServerCheckReceiverFirmware = 25,
  ServerCheckMouseFirmwareSilent = 26,
  ServerCheckReceiverFirmwareSilent = 27,
  // The catalog's firmware versions (firmware-update switch).
  CatalogCheckMouseFirmware = 28,
  CatalogCheckReceiverFirmware = 29,
  CatalogCheckMouseFirmwareSilent = 30,
  CatalogCheckReceiverFirmwareSilent = 31,
  // Package downloads from the update server (software-update switch).
  DownloadSoftware = 32,
  DownloadMouseFirmware = 33,
  DownloadReceiverFirmware = 34,
};

constexpr int TaskCode(DeviceTask task) { return static_cast<int>(task); }

// Test failures and traces print the code.
inline std::ostream& operator<<(std::ostream& out, DeviceTask task) { return out << "task " << TaskCode(task); }
