// Macro files: the exact text of an export, the round trip, event order, and files that are
// partial or not macro files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/MacroFile.h"
#include "platform/os/TextConvert.h"
#include "tests/exchange/ExchangeTestUtil.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using exchange_test::StoreFixture;
using testing_support::ReadFileBytes;

// macro_id is left unset here; AddMacro stamps it on every event.
MacroItem Event(int index, int type, int value, int delay, const std::wstring& desc) {
  MacroItem event;
  event.record_index = index;
  event.type = type;
  event.value = value;
  event.delay_time = delay;
  event.desc = desc;
  return event;
}

// The CRLF line ends and the XML declaration match the exact text an export writes.
std::string MacroText(const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n" + inside + "\r\n</macro>";
}

class MacroFileTest : public StoreFixture {
 protected:
  // A macro with its events stored in the given order.
  int AddMacro(const MacroData& macro, std::vector<MacroItem> events) {
    // The macro is added first so that its id exists to stamp on the events, which AddMacroItems
    // then stores in vector order.
    const int id = m_store.AddMacro(macro);
    EXPECT_GT(id, 0);
    for (MacroItem& event : events) event.macro_id = id;
    EXPECT_TRUE(m_store.AddMacroItems(events));
    return id;
  }
  // "type|index|value|delay|desc" of every event, in the store's order.
  std::vector<std::string> Events(int macro_id) {
    std::vector<MacroItem> events;
    m_store.ListMacroItems(macro_id, events);
    std::vector<std::string> rows;
    for (const MacroItem& e : events) {
      // macro_id is not part of a row, so a copy's events compare equal to the original's.
      rows.push_back(std::to_string(e.type) + "|" + std::to_string(e.record_index) + "|" + std::to_string(e.value) +
                     "|" + std::to_string(e.delay_time) + "|" + plat::ToUtf8(e.desc));
    }
    return rows;
  }
  MacroData Macro(int macro_id) {
    MacroData macro;
    EXPECT_TRUE(m_store.GetMacro(macro_id, macro));
    return macro;
  }
};

TEST_F(MacroFileTest, ExportWritesTheExpectedFile) {
  // The events are stored out of index order (2, 0, 1), so a byte-for-byte match with the golden
  // file also checks the order in which the export writes stored events.
  const int id = AddMacro({0, L"宏 1", 0, 1, 2, 50},
                          {Event(2, 4, 1, 0, L"↓  LB"), Event(0, 2, 65, 50, L"↓  A"), Event(1, 3, 65, 10, L"↑  A")});
  const std::wstring path = PathOf("macro.xml");
  ASSERT_TRUE(MacroFile(m_store).Export(id, path));
  const std::string expected = ReadFileBytes(std::string(ORVEK_SOURCE_DIR) + "tests/exchange/golden/macro.xml");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFileBytes(plat::ToUtf8(path)), expected);
}

TEST_F(MacroFileTest, ExportOfAMacroWithoutEventsWritesAnEmptyList) {
  // The name holds a quote, an ampersand and angle brackets, which must come out escaped; with no
  // events the list is written as a self-closing <macroitems/>.
  const int id = AddMacro({0, L"a \"b\" & <c>", 1, 2, 0, 10}, {});
  const std::wstring path = PathOf("m.xml");
  ASSERT_TRUE(MacroFile(m_store).Export(id, path));
  EXPECT_EQ(ReadFileBytes(plat::ToUtf8(path)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n<macroinfo macro_name=\"a &quot;b&quot; &amp; "
            "&lt;c&gt;\" macro_type=\"1\" play_times=\"2\" delay_type=\"0\" delay_time=\"10\"/>\r\n<macroitems/>\r\n"
            "</macro>");
}

TEST_F(MacroFileTest, ExportOfAMissingMacroFails) {
  // No macro has been added, so id 12 is absent, and a failed export must leave no file behind.
  EXPECT_FALSE(MacroFile(m_store).Export(12, PathOf("m.xml")));
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "m.xml"));
}

TEST_F(MacroFileTest, RoundTripAddsACopyNamedImported) {
  std::vector<MacroItem> events;
  for (int i = 0; i < 250; ++i) {  // beyond the editor's 200: an import keeps them all
    // Types cycle through 2 to 7, values run from 1000 and delays go 0, 3, 6 and so on, so any
    // reordered or dropped event changes the list.
    events.push_back(Event(i, 2 + i % 6, 1000 + i, i * 3, L"事件 " + std::to_wstring(i)));
  }
  const int id = AddMacro({0, L"宏 1", 3, 7, 2, 35}, events);
  // A second macro shows that the import leaves existing macros and their events alone.
  AddMacro({0, L"other", 0, 1, 1, 0}, {Event(0, 2, 66, 10, L"↓  B")});
  const std::vector<std::string> before = Snapshot();

  const std::wstring path = PathOf("m.xml");
  MacroFile file(m_store);
  ASSERT_TRUE(file.Export(id, path));
  const MacroFile::ImportResult result = file.Import(path, m_tasks);
  EXPECT_TRUE(result.read);
  ASSERT_GT(result.macro_id, 0);
  EXPECT_EQ(result.name, L"宏 1 导入");
  // One import queues exactly one macro write.
  EXPECT_EQ(m_tasks.codes, std::vector<std::string>{"macros"});

  const MacroData copy = Macro(result.macro_id);
  EXPECT_EQ(copy.name, L"宏 1 导入");
  EXPECT_EQ(copy.play_type, 3);
  EXPECT_EQ(copy.play_times, 7);
  EXPECT_EQ(copy.delay_type, 2);
  EXPECT_EQ(copy.delay_time, 35);
  EXPECT_EQ(Events(result.macro_id), Events(id));
  EXPECT_EQ(Events(result.macro_id).size(), 250u);

  // Every row that was there is unchanged; the new macro and its 250 events are all that is new.
  std::vector<std::string> after = Snapshot(), was = before;
  std::sort(after.begin(), after.end());
  std::sort(was.begin(), was.end());
  // Inclusion proves that no earlier row changed or vanished; the size check allows only 1 macro
  // row plus 250 event rows as new.
  EXPECT_TRUE(std::includes(after.begin(), after.end(), was.begin(), was.end()));
  EXPECT_EQ(after.size(), was.size() + 1 + 250);
}

TEST_F(MacroFileTest, EventsFollowTheirIndexWhateverTheFileOrder) {
  const std::wstring path =
      WriteFile("m.xml", MacroText("<macroitems>\r\n"
                                   "<item desc=\"c\" index=\"7\" type=\"3\" value=\"3\" timestamp=\"30\"/>\r\n"
                                   "<item desc=\"a\" index=\"-2\" type=\"2\" value=\"1\" timestamp=\"10\"/>\r\n"
                                   "<item desc=\"b1\" index=\"4\" type=\"4\" value=\"2\" timestamp=\"20\"/>\r\n"
                                   "<item desc=\"b2\" index=\"4\" type=\"5\" value=\"2\" timestamp=\"21\"/>\r\n"
                                   "</macroitems>\r\n"
                                   // After the events: the order of the two sections does not matter.
                                   "<macroinfo macro_name=\"late\" macro_type=\"1\" play_times=\"1\" delay_type=\"0\" "
                                   "delay_time=\"10\"/>"));
  const MacroFile::ImportResult result = MacroFile(m_store).Import(path, m_tasks);
  ASSERT_GT(result.macro_id, 0);
  // The macroinfo section comes after the items here and is still read.
  EXPECT_EQ(Macro(result.macro_id).name, L"late 导入");
  // Equal indexes keep their file order; positions are stored from 0.
  EXPECT_EQ(Events(result.macro_id),
            (std::vector<std::string>{"2|0|1|10|a", "4|1|2|20|b1", "5|2|2|21|b2", "3|3|3|30|c"}));
}

TEST_F(MacroFileTest, MissingSectionsAndAttributesReadAsEmpty) {
  const struct {
    const char* what;
    std::string text;
    std::wstring name;
    int play_type, play_times, delay_type, delay_time;
    std::vector<std::string> events;
  } cases[] = {
      {"no macroitems",
       MacroText("<macroinfo macro_name=\"m\" macro_type=\"2\" play_times=\"3\" delay_type=\"1\" delay_time=\"10\"/>"),
       L"m 导入",
       2,
       3,
       1,
       10,
       {}},
      {"empty macroitems", MacroText("<macroinfo macro_name=\"m\"/>\r\n<macroitems/>"), L"m 导入", 0, 0, 0, 0, {}},
      {"no macroinfo", MacroText("<macroitems>\r\n<item desc=\"x\" type=\"2\"/>\r\n</macroitems>"), L" 导入", 0, 0, 0,
       0, std::vector<std::string>{"2|0|0|0|x"}},
      {"not numbers",
       MacroText("<macroinfo macro_name=\"\" macro_type=\"loop\" play_times=\"2x\" delay_type=\" 2\" "
                 "delay_time=\"-5\"/>\r\n<macroitems>\r\n<item desc=\"\" index=\"z\" type=\"key\" value=\"65.5\" "
                 "timestamp=\"\"/>\r\n</macroitems>"),
       L" 导入", 0, 2, 2, -5, std::vector<std::string>{"0|0|65|0|"}},
      {"empty root", "<macro/>", L" 导入", 0, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MacroFile::ImportResult result = MacroFile(m_store).Import(WriteFile("m.xml", c.text), m_tasks);
    // Each case adds its own macro; earlier cases' macros stay in the store but are not looked at.
    EXPECT_TRUE(result.read);
    ASSERT_GT(result.macro_id, 0);
    const MacroData macro = Macro(result.macro_id);
    EXPECT_EQ(macro.name, c.name);
    EXPECT_EQ(macro.play_type, c.play_type);
    EXPECT_EQ(macro.play_times, c.play_times);
    EXPECT_EQ(macro.delay_type, c.delay_type);
    EXPECT_EQ(macro.delay_time, c.delay_time);
    EXPECT_EQ(Events(result.macro_id), c.events);
  }
}

TEST_F(MacroFileTest, BadFilesAddNothing) {
  AddMacro({0, L"宏 1", 0, 1, 1, 0}, {Event(0, 2, 65, 10, L"↓  A")});
  // The declaration is 38 characters plus CRLF, so good.substr(40) below starts at "<macro>" and
  // nests a whole macro under another root.
  const std::string good = MacroText("<macroinfo macro_name=\"m\"/>\r\n<macroitems/>");
  const struct {
    const char* what;
    std::string bytes;
    bool write;  // false: no file at that path
  } cases[] = {
      {"missing file", "", false},
      {"empty file", "", true},
      {"ill-formed", good.substr(0, good.size() - 3), true},
      {"two roots", good + "<macro/>", true},
      {"wrong root", "<profile>\r\n<profileinfo/>\r\n</profile>", true},
      {"macro below another root", "<macros>" + good.substr(40) + "</macros>", true},
      {"case differs", "<Macro/>", true},
  };
  // One snapshot is taken before all the cases, so each bad file must leave the database exactly
  // as it was and queue nothing.
  const std::vector<std::string> before = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring path = c.write ? WriteFile("bad.xml", c.bytes) : PathOf("nothing-here.xml");
    const MacroFile::ImportResult result = MacroFile(m_store).Import(path, m_tasks);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.macro_id, 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_tasks.codes.empty());
    // Removing the file stops any bytes from one case being left for the next.
    std::filesystem::remove(m_dir.Path() / "bad.xml");
  }
}

TEST_F(MacroFileTest, AFailedInsertAddsNothingAndQueuesNothing) {
  const std::wstring path = WriteFile("m.xml", MacroText("<macroinfo macro_name=\"m\"/>"));
  // With the database closed, the file is still read but the insert fails: read is true, the id is
  // 0, and no task is queued, which shows a task is queued only after a successful insert.
  m_store.CloseDatabase();
  const MacroFile::ImportResult result = MacroFile(m_store).Import(path, m_tasks);
  EXPECT_TRUE(result.read);
  EXPECT_EQ(result.macro_id, 0);
  EXPECT_TRUE(m_tasks.codes.empty());
}

}  // namespace
