/*
 * Checks SQLiteStatement with and without compiled code. Every call on an empty or failed
 * statement returns SQLITE_MISUSE or an empty value, bound text is copied, and NULL columns read
 * as null pointers. Finalize releases the handle even after a failed step, and Reset lets one
 * prepared insert run again with new values. The fixture opens a fresh database for each test,
 * with a table whose n column is UNIQUE, which the constraint test relies on.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "store/SQLiteDB.h"
#include "store/SQLiteStatement.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

class SQLiteStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_db.OpenConnection((m_dir.Path() / "s.db").c_str(),
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX));
    ASSERT_EQ(m_db.Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, n INTEGER UNIQUE, s TEXT)", nullptr, nullptr),
              SQLITE_OK);
  }
  TempDir m_dir;
  SQLiteDB m_db;
};

TEST_F(SQLiteStatementTest, WithoutCompiledCodeEverythingIsMisuse) {
  SQLiteStatement st;
  // An empty statement counts as finished, so a loop that steps until finished ends at once.
  EXPECT_TRUE(st.IsFinished());
  EXPECT_EQ(st.BindInt(1, 1), SQLITE_MISUSE);
  EXPECT_EQ(st.BindText(1, "x", 1), SQLITE_MISUSE);
  EXPECT_EQ(st.Step(), SQLITE_MISUSE);
  EXPECT_EQ(st.Reset(), SQLITE_MISUSE);
  // Column reads without a statement give 0 and nullptr instead of failing.
  EXPECT_EQ(st.GetInt(0), 0);
  EXPECT_EQ(st.GetText(0), nullptr);
  // Finalizing when nothing is held is not an error, so callers and the destructor can finalize in
  // any state.
  EXPECT_EQ(st.Finalize(), SQLITE_OK);

  // A statement whose preparation failed (misspelt table) behaves the same.
  EXPECT_NE(m_db.Prepare(st, "INSERT INTO tt(n) VALUES (?)", -1), SQLITE_OK);
  EXPECT_EQ(st.BindInt(1, 5), SQLITE_MISUSE);
  EXPECT_EQ(st.Step(), SQLITE_MISUSE);
}

TEST_F(SQLiteStatementTest, TextIsCopiedAtBindTime) {
  SQLiteStatement st;
  ASSERT_EQ(m_db.Prepare(st, "INSERT INTO t(n, s) VALUES (1, ?)", -1), SQLITE_OK);
  {
    std::string utf8 = "\xE9\x85\x8D\xE7\xBD\xAE text";  // goes away before the step
    ASSERT_EQ(st.BindText(1, utf8.data(), static_cast<int>(utf8.size())), SQLITE_OK);
    // Overwriting the buffer after binding shows the statement kept its own copy: the row read
    // back below still has the original bytes.
    utf8.assign(utf8.size(), 'X');
  }
  EXPECT_FALSE(st.IsFinished());
  EXPECT_EQ(st.Step(), SQLITE_DONE);
  // After SQLITE_DONE the statement reports that it is finished.
  EXPECT_TRUE(st.IsFinished());

  // Preparing into the same object replaces the finished insert.
  ASSERT_EQ(m_db.Prepare(st, "SELECT s, n FROM t", -1), SQLITE_OK);
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_STREQ(st.GetText(0), "\xE9\x85\x8D\xE7\xBD\xAE text");
  EXPECT_EQ(st.GetInt(1), 1);
  EXPECT_EQ(st.Step(), SQLITE_DONE);
}

TEST_F(SQLiteStatementTest, NullColumnReadsAsNullText) {
  ASSERT_EQ(m_db.Execute("INSERT INTO t(n) VALUES (3)", nullptr, nullptr), SQLITE_OK);
  SQLiteStatement st;
  ASSERT_EQ(m_db.Prepare(st, "SELECT s FROM t", -1), SQLITE_OK);
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_EQ(st.GetText(0), nullptr);
}

TEST_F(SQLiteStatementTest, FinalizeAfterAFailedStepReleasesTheStatement) {
  ASSERT_EQ(m_db.Execute("INSERT INTO t(n) VALUES (1)", nullptr, nullptr), SQLITE_OK);
  SQLiteStatement st;
  // The row with n = 1 already exists, so this insert breaks the UNIQUE constraint.
  ASSERT_EQ(m_db.Prepare(st, "INSERT INTO t(n) VALUES (1)", -1), SQLITE_OK);
  // Step can return an extended result code; masking the low byte leaves the primary code
  // SQLITE_CONSTRAINT.
  EXPECT_EQ(st.Step() & 0xFF, SQLITE_CONSTRAINT);
  // SQLite reports the step's error again here but frees the statement all the same; holding on
  // to the handle would free it twice in the destructor.
  EXPECT_NE(st.Finalize(), SQLITE_OK);
  EXPECT_FALSE(st.HasStatement());
  // Close succeeding shows that no statement is left open on the connection.
  EXPECT_TRUE(m_db.Close());
}

TEST_F(SQLiteStatementTest, ResetRunsTheStatementAgainWithNewValues) {
  SQLiteStatement st;
  ASSERT_EQ(m_db.Prepare(st, "INSERT INTO t(n) VALUES (?)", -1), SQLITE_OK);
  for (int n : {10, 11, 12}) {
    // Reset before each step rewinds the statement; the values 10, 11 and 12 add up to the 33
    // checked below.
    st.Reset();
    st.BindInt(1, n);
    EXPECT_EQ(st.Step(), SQLITE_DONE);
  }
  ASSERT_EQ(m_db.Prepare(st, "SELECT sum(n) FROM t", -1), SQLITE_OK);
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_EQ(st.GetInt(0), 33);
}

}  // namespace
