// The device list is updated by the device worker while the window paints it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/window/Paint.h"
#include "tessel/controls/CDeviceList.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace {

using namespace tessel_test;
using namespace Tessel;

class CDeviceListThreadTest : public TesselTest {};

TEST_F(CDeviceListThreadTest, AWorkerUpdatesTheRecordsWhileTheWindowPaints) {
  CDeviceList* list = nullptr;
  auto dialog = MakeDialog(CRect(0, 0, 1100, 700), [&](ProbeDialog& d, CRect) {
    list = static_cast<CDeviceList*>(d.CreateControl(L"CDeviceList", 57, CRect(0, 0, 1100, 700)));
  });
  ASSERT_NE(list, nullptr);
  // The list starts with two offline devices before the worker begins.
  list->AddDevice(L"Kestrel", 101, L"");
  list->AddDevice(L"Merlin", 102, L"");
  // The worker sets this flag after its last round, which ends the painting loop below.
  std::atomic<bool> done{false};
  // The worker makes 300 rounds of writes and reads from its own thread. Meanwhile the main thread
  // keeps invalidating and painting the same list.
  std::thread worker([&] {
    for (int i = 0; i < 300; ++i) {
      list->SetAllDeviceState(0);
      list->SetDeviceState(101, 0, 1);
      // Both the second and third arguments for 102 change from round to round, so its record
      // keeps changing under the painter.
      list->SetDeviceState(102, i % 2, i % 3 == 0 ? 0 : 1);
      list->SetDeviceBattery(101, i % 2, i % 101);
      list->SetDeviceVersion(102, i);
      list->SetSelectDevice(102);
      (void)list->GetSelectDevice();
    }
    done = true;
  });
  // Each pass forces a full repaint and reads a card rectangle, so painting and layout overlap
  // with the worker's updates.
  while (!done) {
    plat::InvalidateRect(dialog->GetSafeHwnd(), nullptr, 0);
    Pump();
    (void)list->GetItemRect(0);
  }
  // Joining ensures the worker's last round has finished before the results are read.
  worker.join();
  Pump();
  // The final values are those of round 299: version 299, battery 299 % 101, and 102 selected. In
  // that round 102's third argument is 1.
  EXPECT_EQ(list->GetDeviceState(101), 1);
  EXPECT_EQ(list->GetDeviceVersion(102), 299);
  EXPECT_EQ(list->GetDeviceBattery(101), 299 % 101);
  EXPECT_EQ(list->GetSelectDevice(), 102);
}

}  // namespace
