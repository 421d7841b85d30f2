#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "store/SQLiteDB.h"
#include "store/SQLiteStatement.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

// These flags create the file when it is missing; both sets open in SQLite's serialized threading
// mode (FULLMUTEX).
constexpr int kCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
// Without SQLITE_OPEN_CREATE the open fails when the file is absent, which the second test depends
// on.
constexpr int kExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;

TEST(SQLiteDBTest, ClosedConnectionAnswersMisuse) {
  SQLiteDB db;
  SQLiteStatement st;
  EXPECT_FALSE(db.IsOpen());
  // A connection that was never opened answers SQLITE_MISUSE instead of calling into SQLite, and
  // LastInsertRowId gives -1 for "no row".
  EXPECT_EQ(db.Prepare(st, "SELECT 1", -1), SQLITE_MISUSE);
  EXPECT_EQ(db.Execute("SELECT 1", nullptr, nullptr), SQLITE_MISUSE);
  EXPECT_EQ(db.LastInsertRowId(), -1);
  EXPECT_FALSE(db.InTransaction());
  // Closing with nothing open counts as success, so callers can close without first checking
  // IsOpen.
  EXPECT_TRUE(db.Close());
  // A null file name is refused and the object stays closed.
  EXPECT_FALSE(db.OpenConnection(nullptr, kCreate));
}

TEST(SQLiteDBTest, OpeningWithoutCreateNeedsTheFile) {
  TempDir dir;
  const auto file = dir.Path() / "missing.db";
  SQLiteDB db;
  EXPECT_FALSE(db.OpenConnection(file.c_str(), kExisting));
  EXPECT_FALSE(db.IsOpen());
  // The failed open must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(file));

  ASSERT_TRUE(db.OpenConnection(file.c_str(), kCreate));
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(db.Execute("CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT)", nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(db.Execute(nullptr, nullptr, nullptr), SQLITE_MISUSE);
  // Execute runs every statement in a multi-statement string, so the last insert id is that of the
  // second row, 2.
  EXPECT_EQ(db.Execute("INSERT INTO t(b) VALUES ('x'); INSERT INTO t(b) VALUES ('y');", nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(db.LastInsertRowId(), 2);

  // Every connection writes through a write-ahead log synchronised at NORMAL: a stored value
  // survives a crash or a power loss and the file cannot be left corrupt (OFF could).
  SQLiteStatement st;
  ASSERT_EQ(db.Prepare(st, "PRAGMA synchronous", -1), SQLITE_OK);
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_EQ(st.GetInt(0), 1);
  ASSERT_EQ(db.Prepare(st, "PRAGMA journal_mode", -1), SQLITE_OK);
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_STREQ(st.GetText(0), "wal");
}

TEST(SQLiteDBTest, CloseFailsWhileAStatementIsOpenAndKeepsTheConnection) {
  TempDir dir;
  const auto file = dir.Path() / "a.db";
  SQLiteDB db;
  ASSERT_TRUE(db.OpenConnection(file.c_str(), kCreate));
  SQLiteStatement st;
  ASSERT_EQ(db.Prepare(st, "SELECT 1", -1), SQLITE_OK);
  // Close reports false while a prepared statement still uses the connection, and the object keeps
  // its handle so that statement can still step.
  EXPECT_FALSE(db.Close());
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(st.Step(), SQLITE_ROW);
  st.Finalize();
  // Once the statement is finalised, nothing holds the connection and Close succeeds.
  EXPECT_TRUE(db.Close());
  EXPECT_FALSE(db.IsOpen());
}

TEST(SQLiteDBTest, ReopeningWhileAStatementOutlivesTheOldConnection) {
  TempDir dir;
  const auto first = dir.Path() / "a.db";
  const auto second = dir.Path() / "b.db";
  SQLiteDB db;
  ASSERT_TRUE(db.OpenConnection(first.c_str(), kCreate));
  SQLiteStatement st;
  ASSERT_EQ(db.Prepare(st, "SELECT 7", -1), SQLITE_OK);
  // The old connection cannot close yet; the new one must still open, and the old statement
  // stays usable until it is finalised (the sanitizer build checks nothing leaks or is freed
  // twice).
  ASSERT_TRUE(db.OpenConnection(second.c_str(), kCreate));
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_EQ(st.GetInt(0), 7);
  st.Finalize();
  // Execute now goes to the second file; QueryOne below reads b.db through a separate connection
  // to confirm the table landed there.
  EXPECT_EQ(db.Execute("CREATE TABLE in_b(x)", nullptr, nullptr), SQLITE_OK);
  db.Close();
  EXPECT_EQ(store_test::QueryOne(second, "SELECT count(*) FROM sqlite_master WHERE name = 'in_b'"), "1");
}

TEST(SQLiteDBTest, PrepareReplacesWhatTheStatementHeld) {
  TempDir dir;
  SQLiteDB db;
  ASSERT_TRUE(db.OpenConnection((dir.Path() / "a.db").c_str(), kCreate));
  SQLiteStatement st;
  ASSERT_EQ(db.Prepare(st, "SELECT 1", -1), SQLITE_OK);
  ASSERT_EQ(db.Prepare(st, "SELECT 2", -1), SQLITE_OK);
  ASSERT_EQ(st.Step(), SQLITE_ROW);
  EXPECT_EQ(st.GetInt(0), 2);
  // A failing prepare leaves the statement empty, not holding the earlier code.
  EXPECT_NE(db.Prepare(st, "SELECT nothing FROM no_such_table", -1), SQLITE_OK);
  EXPECT_FALSE(st.HasStatement());
  // A null SQL text is reported as misuse, not passed to SQLite as a prepare error.
  EXPECT_EQ(db.Prepare(st, nullptr, -1), SQLITE_MISUSE);
}

TEST(SQLiteDBTest, TransactionStateIsVisible) {
  TempDir dir;
  SQLiteDB db;
  ASSERT_TRUE(db.OpenConnection((dir.Path() / "a.db").c_str(), kCreate));
  EXPECT_FALSE(db.InTransaction());
  // InTransaction follows the connection's autocommit state: true between BEGIN and END, false
  // otherwise.
  ASSERT_EQ(db.Execute("BEGIN", nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(db.InTransaction());
  ASSERT_EQ(db.Execute("END", nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(db.InTransaction());
}

}  // namespace
