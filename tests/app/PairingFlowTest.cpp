// Receiver pairing from the user's side, on the headless window with a simulated receiver: the
// pair button, the confirmation, the pairing dialog and its worker (whose passes the test runs
// on the manual clock), and the main window's refresh after the dialog has closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "app/dialogs/DonglePairDlg.h"
#include "app/dialogs/PairingTexts.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "tessel/core/MControlFont.h"
#include "tests/app/MainWindowFixture.h"

namespace app_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Outcome = DonglePairDlg::Outcome;
using PairingOutcome = sim::SimDevice::PairingOutcome;

constexpr unsigned kClicked = 2;
constexpr std::uint16_t kReceiverPid = 0x1203;
constexpr auto kSearchTime = std::chrono::milliseconds(3000);

class PairingFlowTest : public MainWindowTest {
 protected:
  std::shared_ptr<sim::SimDevice> PlugUnlinkedReceiver(PairingOutcome outcome) {
    auto receiver = sim::SimDevice::Receiver(kVid, kReceiverPid, sim::MouseLink::Unlinked);
    receiver->SetPairingCandidate(outcome, kSearchTime);
    bus.Plug(receiver);
    return receiver;
  }

  // The window takes its hooks when it opens: confirmation, and a pairing dialog that runs
  // `during` once it is up (its first task queued, no thread of its own) and is then closed
  // with its close button.
  void SetUp() override {
    MainWindowTest::SetUp();
    hooks.messageBox = [](plat::HWND, const std::wstring&, const std::wstring&, int style) {
      return style == 4 ? 1 : 0;
    };
    hooks.runPairingDialog = [this](plat::HWND owner) {
      EXPECT_TRUE(dialog->IsPairingOpen());
      DonglePairDlg pairing(manager);
      pairing.SetStartWorker(false);
      ASSERT_TRUE(CreateDonglePairDialog(owner, pairing));
      Pump();
      if (during) during(pairing);
      pairing.OnMessage(DonglePairDlg::kCloseId, kClicked, 0, 0);
      Pump();
      pairing.DestroyWindow();
      ++dialogsRun;
    };
  }

  // Clicks "Pair receiver" (and confirms).
  void Pair(std::function<void(DonglePairDlg&)> whileOpen) {
    during = std::move(whileOpen);
    dialog->OnMessage(devset_id::kPairingButton, kClicked, 0, 0);
    EXPECT_EQ(dialogsRun, 1);
    dialogsRun = 0;
  }

  std::function<void(DonglePairDlg&)> during;
  int dialogsRun = 0;

  // Worker passes every two seconds of the clock until the outcome is decided (or `limit`).
  static void PassUntilDecided(DonglePairDlg& pairing, plat::ManualClock& clock, int limit = 40) {
    for (int i = 0; i < limit && pairing.GetOutcome() == Outcome::Waiting; ++i) {
      clock.Advance(std::chrono::milliseconds(DonglePairDlg::kWorkerIntervalMs));
      pairing.WorkerPass();
    }
  }

  static std::wstring StatusText(DonglePairDlg& pairing) {
    auto* status = dynamic_cast<Tessel::MControlFont*>(pairing.GetControl(DonglePairDlg::kStatusId));
    return status == nullptr ? L"" : std::wstring(status->GetTitle());
  }
};

TEST_F(PairingFlowTest, AnUnlinkedReceiverIsPutIntoPairingModeAndTheLinkOfTheMouseIsSuccess) {
  auto receiver = PlugUnlinkedReceiver(PairingOutcome::Links);
  DeviceMainDlg& dlg = Open();
  RunTasks();
  Pair([&](DonglePairDlg& pairing) {
    receiver->ClearWrittenReports();
    pairing.WorkerPass();  // the pairing command
    Pump();
    std::vector<std::uint8_t> command(64, 0);
    command[0] = 0x06;
    command[1] = 0x13;
    command[2] = 0x01;
    command[5] = 0x09;
    EXPECT_THAT(receiver->WrittenReports(), Contains(command));
    EXPECT_TRUE(receiver->State().pairing_mode);
    // The receiver answered the command, with its version bytes too: that is no link.
    EXPECT_EQ(pairing.GetOutcome(), Outcome::Waiting);
    EXPECT_FALSE(pairing.IsSuccessShown());

    PassUntilDecided(pairing, clock);
    Pump();
    EXPECT_EQ(pairing.GetOutcome(), Outcome::Paired);
    EXPECT_TRUE(pairing.IsSuccessShown());
    EXPECT_EQ(receiver->State().mouse_link, sim::MouseLink::Linked);
  });
  EXPECT_FALSE(dlg.IsPairingOpen());
  EXPECT_THAT(dlg.QueuedTasks(), ElementsAre(DeviceTask::AfterPlug));
  RunTasks();
  EXPECT_EQ(manager.GetCurrentDevMode(), 1);  // the main window reaches the mouse now
}

TEST_F(PairingFlowTest, FailuresEndInAClearMessageAndNeverInSuccess) {
  struct Case {
    const char* name;
    PairingOutcome search;
    bool silent;
    bool withReceiver;
    Outcome outcome;
    int text;
  };
  const Case cases[] = {
      {"no mouse links in time", PairingOutcome::NeverLinks, false, true, Outcome::TimedOut,
       pairing_text::kNoMouseFound},
      {"the receiver never answers the command", PairingOutcome::Links, true, true, Outcome::NoAnswer, pairing_text::kNoAnswer},
      {"no receiver plugged in", PairingOutcome::Links, false, false, Outcome::NoReceiver,
       pairing_text::kNoReceiver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<sim::SimDevice> receiver;
    if (c.withReceiver) receiver = PlugUnlinkedReceiver(c.search);
    Open();
    RunTasks();
    if (c.silent) {
      // The receiver still answers the status read of the dialog's enumeration (as an unlinked
      // receiver does), then nothing more.
      std::vector<std::uint8_t> status(64, 0);
      status[0] = 0x06;
      status[1] = 0x05;
      status[2] = 36;
      status[9] = 3;
      status[10] = 0x10;
      status[11] = 2;
      receiver->SetScriptedReplies({status, {}});
    }
    const auto started = clock.Elapsed();
    Pair([&](DonglePairDlg& pairing) {
      PassUntilDecided(pairing, clock);
      Pump();
      EXPECT_EQ(pairing.GetOutcome(), c.outcome);
      EXPECT_EQ(StatusText(pairing), plat::LanText(c.text));
      EXPECT_FALSE(pairing.IsSuccessShown());
      // Decided within the search time (plus the passes that read the reports), not never.
      EXPECT_LE(clock.Elapsed() - started,
                std::chrono::milliseconds(DonglePairDlg::kPairingTimeoutMs + 3 * DonglePairDlg::kWorkerIntervalMs));
    });
    if (receiver) bus.Unplug(receiver);
    dialog.reset();
  }
}

TEST_F(PairingFlowTest, WithAWiredModelSelectedTheReceiverThatIsPluggedInIsPaired) {
  Plug(kWiredPid101);
  auto receiver = PlugUnlinkedReceiver(PairingOutcome::Links);
  Open();
  RunTasks();
  Pair([&](DonglePairDlg& pairing) {
    PassUntilDecided(pairing, clock);
    EXPECT_EQ(pairing.GetOutcome(), Outcome::Paired);
  });
  EXPECT_EQ(receiver->State().mouse_link, sim::MouseLink::Linked);
}

TEST_F(PairingFlowTest, AReceiverThatComesBackLinkedOnItsCommandInterfaceIsSuccess) {
  auto receiver = PlugUnlinkedReceiver(PairingOutcome::None);
  Open();
  RunTasks();
  Pair([&](DonglePairDlg& pairing) {
    pairing.WorkerPass();
    ASSERT_EQ(pairing.GetOutcome(), Outcome::Waiting);
    // The receiver drops off the bus and returns with its mouse linked.
    bus.Unplug(receiver);
    sim::SimDeviceState state = receiver->State();
    state.mouse_link = sim::MouseLink::Linked;
    receiver->SetState(state);
    bus.Plug(receiver);
    plat::PostDeviceInterfaceChange(pairing.GetSafeHwnd(), plat::DBT_DEVICEARRIVAL, plat::GUID_DEVINTERFACE_HID,
                                    plat::FromUtf8(bus.InterfacePath(*receiver, kCommandInterface)));
    Pump();
    ASSERT_TRUE(pairing.HasQueuedTask());
    pairing.WorkerPass();
    Pump();
    EXPECT_EQ(pairing.GetOutcome(), Outcome::Paired);
    EXPECT_TRUE(pairing.IsSuccessShown());
  });
}

}  // namespace
}  // namespace app_test
