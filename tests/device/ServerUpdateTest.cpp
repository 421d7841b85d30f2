// The update server's tasks against a local HTTP server started here: version files (good, 404,
// not a version), package downloads (a good package, a zip that climbs out of its folder, a
// transfer cut short, a package for another version), and the zip unpacking on its own.  The
// device side is the simulated mouse read by the real protocol.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "device/DeviceCatalog.h"
#include "device/PackageArchive.h"
#include "device/ServerUpdate.h"
#include "platform/os/HttpClient.h"
#include "tests/device/ProtocolFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestZip.h"

namespace device_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using Response = testing_support::LocalHttpServer::Response;

// The folder under which the tests serve the mouse version file and zip. ServerUpdate has to
// request exactly these paths, or the local server answers nothing set.
constexpr char kFirmwareFolder[] = "/firmware-upgrade/orvek/kestrel/release/";
constexpr int kMouse = firmware_target::kMouse;

// Reads a package from the source tree. The good-download test expects its version 1.0.12 and pid
// 0x1101 back from DownloadedPackage.
std::string ShippedPackage() {
  return testing_support::ReadFileBytes(std::string(ORVEK_SOURCE_DIR) + "data/firmware/7a3c_1101_1.0.12.fwpkg");
}

// Lists regular files recursively, as paths relative to the folder. A missing folder gives an
// empty list, so a deleted folder and an empty one both pass IsEmpty.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  return names;
}

// Derives from both gtest's Test and ProtocolFixture, so each test gets its own bus, store, link
// and protocol, plus a local HTTP server and temp folder.
class ServerUpdateTest : public ::testing::Test, public ProtocolFixture {
 protected:
  // The HTTP server must start before the ServerUpdate is built, since Address() takes its address
  // from the running server. The initial read gives the protocol firmware 1.0.10, which every
  // version check compares against.
  void SetUp() override {
    ASSERT_TRUE(http.Start());
    server = std::make_unique<ServerUpdate>(ServerUpdate::Settings{Address(), false, temp.Folder() + L"temp/"});
    link.SetUpdateSwitches(true, true);
    protocol.SetServerUpdate(server.get());
    PlugWiredMouse();  // runs firmware 1.0.10
    link.QueueDeviceTask(DeviceTask::InitialRead);
    RunQueue();
    ASSERT_EQ(protocol.MouseFirmwareVersion(), L"1.0.10");
  }
  // Stops after 50 worker turns, so a task that keeps queueing work can't hang the test.
  void RunQueue() {
    for (int i = 0; i < 50 && !link.IsTaskQueueEmpty(); ++i) link.WorkerTurn();
  }
  // Returns only the firmware results this task posted, by slicing from the count taken before it
  // ran. For example, with two results already shown and one new one, it returns just the third.
  std::vector<std::pair<int, int>> Run(DeviceTask task) {
    const std::size_t before = view.LastShown().firmware_results.size();
    link.QueueDeviceTask(task);
    RunQueue();
    const auto all = view.LastShown().firmware_results;
    return {all.begin() + static_cast<long>(before), all.end()};
  }
  void ServeVersion(const std::string& body) { http.Set(std::string(kFirmwareFolder) + "mouse_version", {200, body}); }
  // With announced left at -1 the response carries no separate announced size. A larger announced
  // size, as in the "cut short" case, makes the body end before the promised length.
  void ServeZip(const std::string& zip, long long announced = -1) {
    http.Set(std::string(kFirmwareFolder) + "mouse_1.0.12_fota.zip", {200, zip, announced});
  }

  std::wstring Address() const { return plat::FromUtf8(http.Address()); }

  testing_support::LocalHttpServer http;
  testing_support::TempDir temp;
  std::unique_ptr<ServerUpdate> server;
};

TEST_F(ServerUpdateTest, OnlyA200AnswerOfDigitsAndDotsIsAVersion) {
  namespace r = firmware_result;
  struct Case {
    const char* name;
    Response response;
    std::vector<std::pair<int, int>> checked;  // task 24
    std::vector<std::pair<int, int>> silent;   // task 26
    std::wstring offered;
  };
  // Each check task posts its own result code. The silent check posts only when the server's
  // version is newer, and the offered version stays empty for every answer that isn't a plain
  // version.
  const std::vector<Case> cases = {
      {"newer", {200, "1.0.12\n"}, {{kMouse, r::kServerNewer}}, {{kMouse, r::kServerSilentNewer}}, L"1.0.12"},
      {"the same", {200, "1.0.10"}, {{kMouse, r::kNotNewer}}, {}, L"1.0.10"},
      {"missing", {404, "1.0.12"}, {{kMouse, r::kServerNoVersion}}, {}, L""},
      {"server error", {500, "1.0.12"}, {{kMouse, r::kServerNoVersion}}, {}, L""},
      {"a page", {200, "<html>1.0.12</html>"}, {{kMouse, r::kServerNoVersion}}, {}, L""},
      {"a path", {200, "../../x"}, {{kMouse, r::kServerNoVersion}}, {}, L""},
      {"ten characters", {200, "1.0.123456"}, {{kMouse, r::kServerNoVersion}}, {}, L""},
      {"empty", {200, ""}, {{kMouse, r::kServerNoVersion}}, {}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh ServerUpdate for each case, so a version offered in an earlier case can't carry over
    // into the next.
    ServerUpdate fresh{ServerUpdate::Settings{Address(), false, temp.Folder()}};
    protocol.SetServerUpdate(&fresh);
    http.Set(std::string(kFirmwareFolder) + "mouse_version", c.response);
    EXPECT_EQ(Run(DeviceTask::ServerCheckMouseFirmware), c.checked);
    EXPECT_EQ(Run(DeviceTask::ServerCheckMouseFirmwareSilent), c.silent);
    EXPECT_EQ(fresh.Target(kMouse).version, c.offered);
  }
  // Points the protocol back at the fixture's server, since each fresh one ended with its loop
  // pass.
  protocol.SetServerUpdate(server.get());
  // The request the server saw: the user agent, no cached answer.
  const auto requests = http.Requests();
  // Only the last request's path and headers are checked, which is the silent check of the final
  // case.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().path, std::string(kFirmwareFolder) + "mouse_version");
  EXPECT_THAT(requests.back().headers, HasSubstr("User-Agent: IIC2.0/PC 5.5.0000"));
  EXPECT_THAT(requests.back().headers, HasSubstr("Pragma: no-cache"));
}

TEST_F(ServerUpdateTest, TheProgramsVersionFileAllowsTenCharacters) {
  std::wstring remote;
  http.Set("/software-upgrade/ORVEK/release/version", {200, "1.0.123456"});
  // The program's version file accepts ten characters, while the same ten-character string was
  // refused as a mouse firmware version above. Eleven characters are refused here too.
  EXPECT_EQ(server->CheckSoftware(L"1.0.3", remote), ServerUpdate::SoftwareResult::Newer);
  EXPECT_EQ(remote, L"1.0.123456");
  http.Set("/software-upgrade/ORVEK/release/version", {200, "1.0.1234567"});
  EXPECT_EQ(server->CheckSoftware(L"1.0.3", remote), ServerUpdate::SoftwareResult::NoVersion);
  http.Set("/software-upgrade/ORVEK/release/version", {200, "1.0.3"});
  EXPECT_EQ(server->CheckSoftware(L"1.0.3", remote), ServerUpdate::SoftwareResult::NotNewer);
  // The program is never downloaded: a known newer version asks for its download page.
  http.Set("/software-upgrade/ORVEK/release/version", {200, "2.0.0"});
  const ServerUpdate::Versions versions{L"1.0.10", L"", L"1.0.3"};
  // The served 2.0.0 is newer than the program's 1.0.3, so the software check posts
  // kServerSilentNewer for the software target.
  const FirmwareCheck::Outcome checked = server->Run(DeviceTask::ServerCheckSoftware, kModel, versions, {});
  EXPECT_TRUE(checked.post);
  EXPECT_EQ(checked.target, firmware_target::kSoftware);
  EXPECT_EQ(checked.code, firmware_result::kServerSilentNewer);
  // No zip is served for the program, yet the download task reports kPackageReady.
  const FirmwareCheck::Outcome download = server->Run(DeviceTask::DownloadSoftware, kModel, versions, {});
  EXPECT_EQ(download.code, firmware_result::kPackageReady);
}

// The check has to run first: it records the offered 1.0.12 that the download then asks for.
TEST_F(ServerUpdateTest, AGoodPackageIsDownloadedUnpackedCheckedAndReported) {
  ServeVersion("1.0.12");
  ServeZip(testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", ShippedPackage()}}));
  Run(DeviceTask::ServerCheckMouseFirmware);
  EXPECT_THAT(Run(DeviceTask::DownloadMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kPackageReady)));

  const ServerUpdate::Package package = server->DownloadedPackage(kMouse);
  EXPECT_EQ(package.path, temp.Folder() + L"temp/mouse_1.0.12_fota.fwpkg");
  EXPECT_EQ(package.version, L"1.0.12");
  EXPECT_EQ(package.pid, 0x1101);
  // After unpacking, only the package is left in temp/, and the downloaded zip has been removed.
  EXPECT_THAT(FilesBelow(temp.Path() / "temp"), ElementsAre("mouse_1.0.12_fota.fwpkg"));  // the zip is gone
  // Every value within 0..100, never back, ending at 100.
  std::vector<int> progress;
  for (const auto& [target, percent] : view.LastShown().update_progress) {
    EXPECT_EQ(target, kMouse);
    progress.push_back(percent);
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  // is_sorted accepts repeated values, so progress may stall but never go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(ServerUpdateTest, ABadDownloadLeavesNoPackage) {
  const std::string good = ShippedPackage();
  const std::string zip = testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", good}});
  std::string damaged = good;
  // Flips the lowest bit of the byte nine characters past the start of "payload=", so the
  // package's own check must reject it even though the zip itself is intact.
  damaged[damaged.find("payload=") + 9] ^= 1;
  struct Case {
    const char* name;
    std::string zip;
    long long announced;
  };
  // Every case must fail and leave no file anywhere under the temp folder. This includes the good
  // package, which comes before the bad entry in one zip and after it in another.
  const std::vector<Case> cases = {
      {"climbs out", testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", good}, {"../escaped", "x"}}), -1},
      {"absolute", testing_support::MakeZip({{"/tmp/escaped", "x"}, {"mouse_1.0.12_fota.fwpkg", good}}), -1},
      {"cut short", zip.substr(0, zip.size() / 2), static_cast<long long>(zip.size())},
      {"not a zip", "just text", -1},
      {"damaged package", testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", damaged}}), -1},
      {"another version", testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg",
                                                     testing_support::ReadFileBytes(std::string(ORVEK_SOURCE_DIR) +
                                                                                    "data/firmware/7a3c_1102_1.0.7.fwpkg")}}),
       -1},
  };
  ServeVersion("1.0.12");
  Run(DeviceTask::ServerCheckMouseFirmware);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeZip(c.zip, c.announced);
    EXPECT_THAT(Run(DeviceTask::DownloadMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kDownloadFailed)));
    EXPECT_TRUE(server->DownloadedPackage(kMouse).path.empty());
    // FilesBelow on the whole temp folder also catches anything written into temp/ and left
    // behind.
    EXPECT_THAT(FilesBelow(temp.Path()), IsEmpty());
  }
  // Nothing from "../escaped" was written beside the temp folder.
  EXPECT_FALSE(fs::exists(temp.Path().parent_path() / "escaped"));
  // Not offered: nothing is downloaded.
  http.Set(std::string(kFirmwareFolder) + "mouse_version", {404, ""});
  Run(DeviceTask::ServerCheckMouseFirmware);
  const std::size_t requests = http.Requests().size();
  EXPECT_THAT(Run(DeviceTask::DownloadMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kDownloadFailed)));
  EXPECT_EQ(http.Requests().size(), requests);
}

TEST_F(ServerUpdateTest, AStopEndsOneTaskAndClosingEndsThemAll) {
  ServeVersion("1.0.12");
  ServeZip(testing_support::MakeZip({{"mouse_1.0.12_fota.fwpkg", ShippedPackage()}}));
  Run(DeviceTask::ServerCheckMouseFirmware);
  // A stop before the transfer fails that download without any request, and the next download goes
  // through: the stop applies to one task only.
  server->StopTransfer();  // the user closed the download dialog before the download began
  const std::size_t requests = http.Requests().size();
  EXPECT_THAT(Run(DeviceTask::DownloadMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kDownloadFailed)));
  EXPECT_EQ(http.Requests().size(), requests);
  EXPECT_THAT(Run(DeviceTask::DownloadMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kPackageReady)));

  // After Close, every later check reports kServerNoVersion, as the two calls in a row show.
  server->Close();  // the program is closing
  EXPECT_THAT(Run(DeviceTask::ServerCheckMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kServerNoVersion)));
  EXPECT_THAT(Run(DeviceTask::ServerCheckMouseFirmware), ElementsAre(Pair(kMouse, firmware_result::kServerNoVersion)));
}

TEST(HttpDownload, ATransferCutShortOrRefusedLeavesNoFile) {
  testing_support::LocalHttpServer http;
  ASSERT_TRUE(http.Start());
  testing_support::TempDir temp;
  const std::wstring path = temp.Folder() + L"file";
  const std::string body(50000, 'x');
  // The third Response value announces 50000 bytes while only 20000 are sent, so the transfer ends
  // short.
  http.Set("/short", {200, body.substr(0, 20000), 50000});
  http.Set("/gone", {404, body});
  http.Set("/whole", {200, body});
  std::vector<int> progress;
  const auto record = [&](int percent) { progress.push_back(percent); };
  const std::wstring base = plat::FromUtf8(http.Address());
  EXPECT_EQ(plat::HttpDownloadFile(base + L"short", path, record, nullptr), plat::kHttpFailed);
  EXPECT_EQ(plat::HttpDownloadFile(base + L"gone", path, record, nullptr), plat::kHttpFailed);
  EXPECT_THAT(FilesBelow(temp.Path()), IsEmpty());
  // Failed transfers never report above 99, so a listener never sees completion for them.
  EXPECT_THAT(progress, ::testing::Each(::testing::Le(99)));  // never "done" for a failed transfer

  progress.clear();
  EXPECT_EQ(plat::HttpDownloadFile(base + L"whole", path, record, nullptr), plat::kHttpDone);
  EXPECT_EQ(testing_support::ReadFileBytes(plat::ToUtf8(path)), body);
  // A whole transfer reports 2 first and ends at 100.
  EXPECT_EQ(progress.front(), 2);
  EXPECT_EQ(progress.back(), 100);
  // Stopped from outside: ends at once with its own result.
  std::atomic<bool> keepGoing{false};
  // keepGoing is false before the transfer starts, so it returns kHttpStopped at once and leaves
  // no file, even with an empty progress callback.
  EXPECT_EQ(plat::HttpDownloadFile(base + L"whole", temp.Folder() + L"other", {}, &keepGoing), plat::kHttpStopped);
  EXPECT_FALSE(fs::exists(temp.Path() / "other"));
}

TEST(PackageArchive, EntryNames) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Plain relative names are accepted, a trailing slash for a folder included. Any ".." component,
  // a leading slash, backslash paths, a drive prefix, an empty name and an empty component are
  // refused.
  const Case cases[] = {
      {"mouse_1.0.12_fota.fwpkg", true}, {"docs/readme.txt", true}, {"docs/", true},
      {"../x", false},  {"a/../../x", false}, {"a/..", false}, {"/etc/x", false}, {"a\\..\\x", false},
      {"C:x", false},   {"", false},          {"a//b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PackageArchive::IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(PackageArchive, OneBadEntryFailsTheWholePackage) {
  testing_support::TempDir temp;
  const std::string zip = testing_support::MakeZip({{"a.txt", "a"}, {"sub/b.txt", "b"}});
  // A byte of the second entry's data changed: its CRC no longer matches.
  std::string damaged = zip;
  // Points just past the second entry's name; the byte one further on is flipped.
  const std::size_t second = damaged.find("sub/b.txt") + 9;
  damaged[second + 1] ^= 0x55;
  temp.Write("good.zip", zip);
  temp.Write("damaged.zip", damaged);
  const std::wstring out = temp.Folder() + L"out/";
  std::vector<std::wstring> written;
  // One bad entry fails the whole archive, and the out folder ends up with no files, a.txt
  // included.
  EXPECT_EQ(PackageArchive::ExtractAll(temp.Folder() + L"damaged.zip", out, &written),
            PackageArchive::Result::BadEntry);
  EXPECT_THAT(FilesBelow(temp.Path() / "out"), IsEmpty());
  EXPECT_EQ(PackageArchive::ExtractAll(temp.Folder() + L"missing.zip", out), PackageArchive::Result::CannotOpen);
  // The good archive extracts both entries, including the one in a subfolder, and lists two
  // written paths.
  EXPECT_EQ(PackageArchive::ExtractAll(temp.Folder() + L"good.zip", out, &written), PackageArchive::Result::Extracted);
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(testing_support::ReadFileBytes(temp.Path() / "out/sub/b.txt"), "b");
}

}  // namespace
}  // namespace device_test
