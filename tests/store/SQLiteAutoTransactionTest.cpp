/*
 * Checks SQLiteAutoTransaction against a database file in a temporary folder. SetUp opens the
 * connection and creates table t, and Rows counts t through the file on a separate connection, so
 * it sees only committed rows. The tests show that constructing the guard on an open database
 * begins a transaction, that leaving scope or End commits it, even after a failed statement, and
 * when Begin and End return false.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/SQLiteAutoTransaction.h"
#include "store/SQLiteDB.h"
#include "tests/store/StoreTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

class SQLiteAutoTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        m_db.OpenConnection(m_file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX));
    ASSERT_EQ(m_db.Execute("CREATE TABLE t(n INTEGER)", nullptr, nullptr), SQLITE_OK);
  }
  std::string Rows() { return store_test::QueryOne(m_file, "SELECT count(*) FROM t"); }

  TempDir m_dir;
  std::filesystem::path m_file = m_dir.Path() / "t.db";
  SQLiteDB m_db;
};

TEST_F(SQLiteAutoTransactionTest, LeavingTheScopeCommits) {
  {
    SQLiteAutoTransaction transaction(&m_db);
    EXPECT_TRUE(transaction.IsActive());
    EXPECT_TRUE(m_db.InTransaction());
    m_db.Execute("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);", nullptr, nullptr);
    // Another connection does not see the rows before the commit.
    EXPECT_EQ(Rows(), "0");
  }
  EXPECT_FALSE(m_db.InTransaction());
  EXPECT_EQ(Rows(), "2");
}

TEST_F(SQLiteAutoTransactionTest, EndCommitsEvenAfterAFailingStatement) {
  SQLiteAutoTransaction transaction(&m_db);
  m_db.Execute("INSERT INTO t VALUES (1)", nullptr, nullptr);
  EXPECT_NE(m_db.Execute("INSERT INTO missing VALUES (1)", nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(transaction.End());
  EXPECT_FALSE(transaction.IsActive());
  EXPECT_EQ(Rows(), "1");
  EXPECT_FALSE(transaction.End());  // nothing left to end
}

TEST_F(SQLiteAutoTransactionTest, BeginAndEndRules) {
  SQLiteAutoTransaction none(nullptr);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.Begin());
  EXPECT_FALSE(none.End());

  SQLiteAutoTransaction running(&m_db);
  // Begin on an active guard is refused, and after End the same guard can begin again.
  EXPECT_FALSE(running.Begin());  // already active
  EXPECT_TRUE(running.End());
  EXPECT_TRUE(running.Begin());
  EXPECT_TRUE(m_db.InTransaction());
  EXPECT_TRUE(running.End());

  // A database never opened still makes the guard report active, yet End fails, and Begin then
  // fails while the guard stays active.
  SQLiteDB closed;
  SQLiteAutoTransaction onClosed(&closed);
  EXPECT_TRUE(onClosed.IsActive());
  EXPECT_FALSE(onClosed.End());
  EXPECT_FALSE(onClosed.Begin());  // becomes active, but nothing began
  EXPECT_TRUE(onClosed.IsActive());
}

}  // namespace
