/*
 * Checks plat::SingleInstance. One object takes a named lock in a folder with Acquire, and other
 * objects with the same name and folder then see it held and send the holder show or text
 * requests, which its handlers answer. Each test uses its own TempDir, so names never collide
 * between tests. Senders need no Acquire of their own. A failed Acquire tells through LockError
 * whether another holder has the lock (error 0) or the file system refused it.
 */
#include "platform/os/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <atomic>
#include <cstring>

#include "platform/os/Clock.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

TEST(SingleInstance, SecondInstanceAsksTheFirstToShow) {
  TempDir dir;
  // The name holds full-width parentheses, so a name with non-ASCII characters must still map to
  // working lock and socket files.
  plat::SingleInstance first(L"ORVEK Driver\uFF08Q3\uFF09", dir.Folder());
  ASSERT_TRUE(first.Acquire());
  std::atomic<int> shown{0};
  first.SetShowHandler([&] { ++shown; });

  plat::SingleInstance second(L"ORVEK Driver\uFF08Q3\uFF09", dir.Folder());
  EXPECT_FALSE(second.Acquire());
  EXPECT_FALSE(second.IsOwner());
  // Two requests in a row from the same sender object: each must reach the holder, not just the
  // first.
  EXPECT_TRUE(second.RequestShow());
  EXPECT_TRUE(second.RequestShow());
  EXPECT_EQ(shown.load(), 2);  // the reply comes after the handler ran
}

TEST(SingleInstance, CommandLineRequestsAreAnsweredByTheHolder) {
  TempDir dir;
  plat::SingleInstance client(L"app", dir.Folder());
  EXPECT_FALSE(client.IsHeldElsewhere());  // nobody runs
  // With no holder, SendRequest returns no value at all, which is different from an empty answer.
  EXPECT_FALSE(client.SendRequest("anything", 100).has_value());

  plat::SingleInstance first(L"app", dir.Folder());
  ASSERT_TRUE(first.Acquire());
  EXPECT_TRUE(client.IsHeldElsewhere());
  EXPECT_FALSE(first.IsHeldElsewhere());
  EXPECT_EQ(client.SendRequest("x", 2000), std::string());  // no handler yet: an empty answer
  // A payload larger than one read, and the show requests still work beside it.
  const std::string payload(100000, 'p');
  first.SetRequestHandler([](const std::string& text) { return "got " + std::to_string(text.size()); });
  // All 100000 bytes must arrive, since the handler reports the full size, so the holder reads
  // until the request ends rather than once.
  EXPECT_EQ(client.SendRequest(payload, 2000), "got 100000");
  std::atomic<int> shown{0};
  first.SetShowHandler([&] { ++shown; });
  EXPECT_TRUE(client.RequestShow());
  EXPECT_EQ(shown.load(), 1);
  // Checking does not take the lock: the holder keeps it.
  EXPECT_TRUE(client.IsHeldElsewhere());
  // A temporary third object fails to Acquire, which shows the holder kept the lock through the
  // IsHeldElsewhere probes.
  EXPECT_FALSE(plat::SingleInstance(L"app", dir.Folder()).Acquire());
}

TEST(SingleInstance, RequestBeforeTheHandlerIsKeptForIt) {
  TempDir dir;
  plat::SingleInstance first(L"app", dir.Folder());
  ASSERT_TRUE(first.Acquire());
  // The holder has no show handler yet, but RequestShow still succeeds, so the request must wait
  // on the holder's side for a handler.
  EXPECT_TRUE(plat::SingleInstance(L"app", dir.Folder()).RequestShow());
  int shown = 0;
  first.SetShowHandler([&] { ++shown; });  // delivered here, on this thread
  EXPECT_EQ(shown, 1);
}

TEST(SingleInstance, StaleFilesOfACrashedProcessDoNotBlock) {
  TempDir dir;
  // A leftover lock file with content in it must not stop a new Acquire.
  dir.Write("app.lock", "12345");
  {
    // A socket file nobody listens on any more, as a killed process leaves it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = (dir.Path() / "app.sock").string();
    std::strcpy(address.sun_path, path.c_str());
    // Binding creates the socket file on disk, and closing without unlinking leaves a file that
    // nobody accepts connections on.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  plat::SingleInstance first(L"app", dir.Folder());
  ASSERT_TRUE(first.Acquire());
  std::atomic<int> shown{0};
  first.SetShowHandler([&] { ++shown; });
  // The request reaches the new holder's handler, so the stale socket file did not stand in its
  // way.
  EXPECT_TRUE(plat::SingleInstance(L"app", dir.Folder()).RequestShow());
  EXPECT_EQ(shown.load(), 1);
}

TEST(SingleInstance, LockIsFreeAgainWhenTheFirstEnds) {
  TempDir dir;
  {
    plat::SingleInstance first(L"app", dir.Folder());
    ASSERT_TRUE(first.Acquire());
  }
  // Leaving the scope destroyed the first object, which must release the lock so that a new object
  // can take it.
  plat::SingleInstance next(L"app", dir.Folder());
  EXPECT_TRUE(next.Acquire());
}

// A lock that cannot be created is no sign of another instance.
TEST(SingleInstance, ALockThatCannotBeCreatedIsNotHeldElsewhere) {
  TempDir dir;
  // A directory sits where the lock for the name "folder/app" goes, and a FIFO where the lock for
  // "fifo" goes; neither can serve as a lock.
  std::filesystem::create_directories(dir.Path() / "folder" / "app.lock");
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo.lock").c_str(), 0600), 0);
  const struct {
    const wchar_t* name;
    int error;
  } cases[] = {{L"folder/app", EISDIR}, {L"fifo", ENODEV}};
  for (const auto& c : cases) {
    plat::SingleInstance instance(c.name, dir.Folder());
    EXPECT_FALSE(instance.Acquire());
    EXPECT_FALSE(instance.HeldElsewhere());
    // LockError carries the errno of the failed lock, so a broken lock can be told apart from a
    // live holder.
    EXPECT_EQ(instance.LockError(), c.error);
  }
  plat::SingleInstance first(L"app", dir.Folder());
  ASSERT_TRUE(first.Acquire());
  plat::SingleInstance second(L"app", dir.Folder());
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.HeldElsewhere());
  // A lock held by another instance is not an error, so LockError stays 0.
  EXPECT_EQ(second.LockError(), 0);
}

TEST(SingleInstance, AnUnwritableFolderIsNotHeldElsewhere) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in any folder; run as a normal user";
  TempDir dir;
  const auto locked = dir.Path() / "locked";
  // The folder is then made read and execute only, so creating the lock inside it fails with
  // EACCES.
  std::filesystem::create_directories(locked);
  ::chmod(locked.c_str(), 0500);
  plat::SingleInstance instance(L"app", dir.Folder() + L"locked/");
  EXPECT_FALSE(instance.Acquire());
  EXPECT_FALSE(instance.HeldElsewhere());
  EXPECT_EQ(instance.LockError(), EACCES);
  ::chmod(locked.c_str(), 0700);
}

TEST(SingleInstance, NobodyListeningGivesUpAfterAboutASecond) {
  TempDir dir;
  plat::ManualClock clock;
  // ScopedClock installs the manual clock while in scope, so waits advance it instead of sleeping.
  // With no holder, RequestShow gives up after exactly 950 ms of clock time.
  plat::ScopedClock scoped(clock);
  EXPECT_FALSE(plat::SingleInstance(L"app", dir.Folder()).RequestShow());
  EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(19 * 50));
}

TEST(SingleInstance, FolderTooLongForASocketPathStillWorks) {
  TempDir dir;
  // 120 extra characters push the path beyond what sockaddr_un's sun_path holds, so the socket
  // path starts with '@' instead of naming a file in the folder.
  std::wstring deep = dir.Folder() + std::wstring(120, L'x') + L"/";
  plat::SingleInstance first(L"app", deep);
  ASSERT_TRUE(first.Acquire());
  EXPECT_EQ(first.SocketPath()[0], '@');
  std::atomic<int> shown{0};
  first.SetShowHandler([&] { ++shown; });
  plat::SingleInstance second(L"app", deep);
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.RequestShow());
  EXPECT_EQ(shown.load(), 1);
}

}  // namespace
