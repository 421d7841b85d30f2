// The file dialogs: the desktop portal (a stand-in portal on a private session bus), the zenity
// fallback (a stand-in zenity on PATH), the scripted answer, and file addresses.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/os/FileChooser.h"
#include "platform/os/TextConvert.h"
#include "tests/platform/os/PrivateBus.h"
#include "tests/support/TempDir.h"

namespace {

using platform_test::PrivateBus;
using testing::ElementsAre;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// A stand-in for the desktop portal's FileChooser: it answers every request with the uri it
// was given (response 0) or with a cancel (response 1), and remembers what was asked.
class FakePortal {
 public:
  // One entry per portal call, with the values that Choose pulls out of the request.
  struct Asked {
    std::string method, title, filterLabel, pattern, currentName;
  };

  // Connects as a plain client to the given bus, exports the FileChooser interface and takes the
  // portal's well-known name; m_ok is true only if all three steps succeed.
  FakePortal(const std::string& address, std::string uri, uint32_t response)
      : m_uri(std::move(uri)), m_response(response) {
    sd_bus_new(&m_bus);
    sd_bus_set_address(m_bus, address.c_str());
    sd_bus_set_bus_client(m_bus, 1);
    m_ok = sd_bus_start(m_bus) >= 0 &&
           sd_bus_add_object_vtable(m_bus, nullptr, "/org/freedesktop/portal/desktop",
                                    "org.freedesktop.portal.FileChooser", kVtable, this) >= 0 &&
           sd_bus_request_name(m_bus, "org.freedesktop.portal.Desktop", 0) >= 0;
    // The bus thread handles every queued message, then waits at most 20 ms (sd_bus_wait counts
    // microseconds) before checking m_stop again, so the destructor's join returns soon after it
    // is called.
    m_thread = std::thread([this] {
      while (!m_stop) {
        while (sd_bus_process(m_bus, nullptr) > 0) {
        }
        sd_bus_wait(m_bus, 20000);
      }
    });
  }
  ~FakePortal() {
    // m_stop is set and the thread joined before the bus is released, because the thread keeps
    // using m_bus until it ends.
    m_stop = true;
    m_thread.join();
    sd_bus_flush_close_unref(m_bus);
  }
  bool Ok() const { return m_ok; }
  // Returns a copy under the lock, because Choose fills m_asked on the bus thread.
  std::vector<Asked> AskedFor() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_asked;
  }

 private:
  // Serves both OpenFile and SaveFile; which one was called comes from the message's member name.
  static int Choose(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<FakePortal*>(userdata);
    Asked asked;
    asked.method = sd_bus_message_get_member(m);
    const char* parent = nullptr;
    const char* title = nullptr;
    // The parent window string is read only to move past it.
    sd_bus_message_read(m, "ss", &parent, &title);
    asked.title = title;
    std::string token;
    sd_bus_message_enter_container(m, 'a', "{sv}");
    // Walks the options dictionary entry by entry; only handle_token, current_name and filters are
    // kept.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(m, "s", &key);
      const std::string k = key;
      if (k == "handle_token" || k == "current_name") {
        const char* value = nullptr;
        sd_bus_message_read(m, "v", "s", &value);
        (k == "handle_token" ? token : asked.currentName) = value;
      } else if (k == "filters") {
        sd_bus_message_enter_container(m, 'v', "a(sa(us))");
        sd_bus_message_enter_container(m, 'a', "(sa(us))");
        const char* label = nullptr;
        const char* pattern = nullptr;
        // kind starts at 9, so a pattern entry that fails to read never passes the kind == 0
        // check.
        uint32_t kind = 9;
        sd_bus_message_enter_container(m, 'r', "sa(us)");
        sd_bus_message_read(m, "s", &label);
        // Only the first filter and its first pattern are read; the pattern is kept only when kind
        // is 0.
        sd_bus_message_read(m, "a(us)", 1, &kind, &pattern);
        asked.filterLabel = label;
        asked.pattern = kind == 0 ? pattern : "";
        sd_bus_message_exit_container(m);
        sd_bus_message_exit_container(m);
        sd_bus_message_exit_container(m);
      } else {
        // Any other option is skipped so that the loop reaches the next entry.
        sd_bus_message_skip(m, "v");
      }
      sd_bus_message_exit_container(m);
    }
    // The request path is built from the caller's unique name without its leading ':' and with
    // dots made underscores, e.g. ":1.42" with token t gives .../request/1_42/t.
    std::string sender = sd_bus_message_get_sender(m) + 1;
    for (char& c : sender) {
      if (c == '.') c = '_';
    }
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    {
      std::lock_guard<std::mutex> hold(self->m_lock);
      self->m_asked.push_back(asked);
    }
    // The request path is returned before the Response signal is sent, so the client knows which
    // object's signal to listen for.
    sd_bus_reply_method_return(m, "o", handle.c_str());
    // The answer comes later as a signal of the request object, as the real portal sends it.
    if (self->m_response == 0) {
      // Response 0 carries one uri under "uris"; any other response carries an empty dictionary.
      sd_bus_emit_signal(self->m_bus, handle.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}", 0u, 1,
                         "uris", "as", 1, self->m_uri.c_str());
    } else {
      sd_bus_emit_signal(self->m_bus, handle.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                         self->m_response, 0);
    }
    return 1;
  }

  // Both methods take parent, title and options and return the request path, and both go to
  // Choose.
  static constexpr sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0), SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", Choose, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", Choose, SD_BUS_VTABLE_UNPRIVILEGED), SD_BUS_VTABLE_END};

  sd_bus* m_bus = nullptr;
  bool m_ok = false;
  std::string m_uri;
  uint32_t m_response;
  // Atomic because the destructor writes it while the bus thread reads it.
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  // Guards m_asked between the bus thread and AskedFor.
  std::mutex m_lock;
  std::vector<Asked> m_asked;
};

// A choice that fills every field the portal and zenity are checked for; only save varies.
plat::FileChoice MacroChoice(bool save) {
  plat::FileChoice choice;
  choice.save = save;
  choice.title = L"Export";
  choice.filterLabel = L"Macros (*.xml)";
  choice.pattern = L"*.xml";
  choice.suggestedName = L"macro.xml";
  return choice;
}

// A zenity that records its arguments and answers with a path, or ends with a code.
std::filesystem::path FakeZenity(const TempDir& dir, const std::string& answer, int code) {
  // The script writes each argument on its own line to "args", prints the answer and exits with
  // the code; the args file exists only once the script has run.
  const std::filesystem::path program = dir.Path() / "zenity";
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (dir.Path() / "args").string()
                         << "\"\nprintf '%s\\n' '" << answer << "'\nexit " << code << "\n";
  ::chmod(program.c_str(), 0755);
  return dir.Path() / "args";
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileChooserTest, FileAddressesBecomePaths) {
  const struct {
    const char* uri;
    const char* path;
  } cases[] = {{"file:///home/ana/m.xml", "/home/ana/m.xml"},
               {"file:///home/ana/My%20Macros/%E5%AE%8F.xml", "/home/ana/My Macros/宏.xml"},
               {"file://localhost/tmp/a.xml", "/tmp/a.xml"},
               {"file://otherhost/tmp/a.xml", ""},
               {"https://example.org/a.xml", ""},
               {"file:///tmp/100%", "/tmp/100%"}};
  for (const auto& c : cases) EXPECT_EQ(plat::PathOfFileUri(c.uri), c.path) << c.uri;
}

TEST(FileChooserTest, ThePortalShowsTheDialogWithTheFilterAndGivesThePath) {
  PrivateBus bus;
  if (!bus.Ok()) GTEST_SKIP() << "dbus-daemon is not available";
  FakePortal portal(bus.Address(), "file:///tmp/My%20Macros/combo.xml", 0);
  ASSERT_TRUE(portal.Ok());
  std::wstring path;
  // A save choice goes to SaveFile and sends the suggested name as current_name.
  ASSERT_TRUE(plat::ChooseFileWithPortal(MacroChoice(true), path));
  EXPECT_EQ(path, L"/tmp/My Macros/combo.xml");
  // An open choice goes to OpenFile with no current_name.
  ASSERT_TRUE(plat::ChooseFileWithPortal(MacroChoice(false), path));
  const auto asked = portal.AskedFor();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].method, "SaveFile");
  EXPECT_EQ(asked[0].title, "Export");
  EXPECT_EQ(asked[0].filterLabel, "Macros (*.xml)");
  EXPECT_EQ(asked[0].pattern, "*.xml");
  EXPECT_EQ(asked[0].currentName, "macro.xml");
  EXPECT_EQ(asked[1].method, "OpenFile");
  EXPECT_EQ(asked[1].currentName, "");
}

TEST(FileChooserTest, ACancelledPortalDialogIsAnAnswerAndNoPortalFallsBackToZenity) {
  PrivateBus bus;
  if (!bus.Ok()) GTEST_SKIP() << "dbus-daemon is not available";
  TempDir bin;
  // PATH holds only this folder, so the zenity found is the script written below.
  ScopedEnv path("PATH", bin.Path().string());
  const auto args = FakeZenity(bin, "/tmp/from zenity.xml", 0);
  {
    // Response 1 is a cancel: ChooseFile gives an empty path and does not try zenity.
    FakePortal portal(bus.Address(), "", 1);
    ASSERT_TRUE(portal.Ok());
    EXPECT_EQ(plat::ChooseFile(MacroChoice(false)), L"");
    EXPECT_FALSE(std::filesystem::exists(args));  // zenity was not asked
  }
  // Without a portal on the bus, zenity shows the dialog.
  EXPECT_EQ(plat::ChooseFile(MacroChoice(true)), L"/tmp/from zenity.xml");
  // The arguments for a save choice, in the order they are passed.
  EXPECT_THAT(Lines(args), ElementsAre("--file-selection", "--title=Export", "--save", "--confirm-overwrite",
                                       "--filename=macro.xml", "--file-filter=Macros (*.xml) | *.xml"));
}

TEST(FileChooserTest, ZenityCancelledOrMissingGivesNoPath) {
  // The session bus address names a socket that does not exist, so no portal can answer.
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  TempDir bin;
  ScopedEnv path("PATH", bin.Path().string());
  // chosen starts as "x" so that the cancel below visibly clears it.
  std::wstring chosen = L"x";
  // With no zenity on PATH the call fails and ChooseFile gives an empty path.
  EXPECT_FALSE(plat::ChooseFileWithZenity(MacroChoice(false), chosen));  // not installed
  EXPECT_EQ(plat::ChooseFile(MacroChoice(false)), L"");
  FakeZenity(bin, "", 1);
  // Exit code 1 is a cancel: the call succeeds with an empty path.
  EXPECT_TRUE(plat::ChooseFileWithZenity(MacroChoice(false), chosen));
  EXPECT_EQ(chosen, L"");
  FakeZenity(bin, "", 255);  // it could not show a dialog at all
  EXPECT_FALSE(plat::ChooseFileWithZenity(MacroChoice(false), chosen));
}

TEST(FileChooserTest, AScriptedAnswerReplacesTheDialogs) {
  std::vector<bool> asked;
  // The script answers instead of any dialog; it is removed again below so later tests reach the
  // real dialogs.
  plat::SetFileChooserScript([&](const plat::FileChoice& choice) {
    asked.push_back(choice.save);
    return std::wstring(L"/scripted.xml");
  });
  EXPECT_TRUE(plat::HasFileChooserScript());
  EXPECT_EQ(plat::ChooseFile(MacroChoice(true)), L"/scripted.xml");
  plat::SetFileChooserScript(nullptr);
  EXPECT_FALSE(plat::HasFileChooserScript());
  EXPECT_THAT(asked, ElementsAre(true));
}

}  // namespace
