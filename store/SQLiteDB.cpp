#include "store/SQLiteDB.h"

#include <sqlite3.h>

#include "platform/os/Trace.h"
#include "store/SQLiteStatement.h"

SQLiteDB::~SQLiteDB() {
  if (m_db != nullptr && !Close()) {
    // Statements are still open somewhere: let SQLite free the connection after the last of them.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

bool SQLiteDB::OpenConnection(const char* path, int flags) {
  if (m_db != nullptr && !Close()) {
    // A statement outlives the old connection.  Hand the connection to SQLite to free once that
    // statement is finalised rather than losing track of it.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
  if (path == nullptr) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path, &db, flags, nullptr) != SQLITE_OK) {
    ORVEK_TRACE("store: cannot open %s: %s (errno %d)", path, db != nullptr ? sqlite3_errmsg(db) : "out of memory",
                db != nullptr ? sqlite3_system_errno(db) : 0);
    sqlite3_close(db);  // a half-opened handle still needs closing; null is fine
    return false;
  }
  m_db = db;
  // Settings are written on every control change.  A write-ahead log with NORMAL synchronisation
  // costs an append per write (no fsync until a checkpoint) and keeps the file whole through a
  // crash or a power loss; without it (synchronous OFF) either could corrupt the file.  A file
  // in a folder where the log cannot be made keeps its rollback journal.
  Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; ", nullptr, nullptr);
  return true;
}

bool SQLiteDB::Close() {
  if (m_db == nullptr) return true;
  sqlite3_interrupt(m_db);
  if (sqlite3_close(m_db) != SQLITE_OK) return false;
  m_db = nullptr;
  return true;
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql, int length) {
  if (statement.m_stmt != nullptr) statement.Finalize();
  if (m_db == nullptr || sql == nullptr) return SQLITE_MISUSE;
  // SQLite takes a byte count that may include the terminator; any negative value means "up to
  // the terminator" to it as well.
  int rc = sqlite3_prepare_v2(m_db, sql, length, &statement.m_stmt, nullptr);
  if (statement.m_stmt != nullptr) statement.m_finished = false;
  return rc;
}

int SQLiteDB::Execute(const char* sql, ExecCallback callback, void* argument) {
  if (m_db == nullptr || sql == nullptr) return SQLITE_MISUSE;
  const int rc = sqlite3_exec(m_db, sql, callback, argument, nullptr);
  if (rc != SQLITE_OK) ORVEK_TRACE("store: \"%s\" failed: %s", sql, sqlite3_errmsg(m_db));
  return rc;
}

bool SQLiteDB::IsReadOnly() const {
  return m_db != nullptr && sqlite3_db_readonly(m_db, "main") == 1;
}

std::int64_t SQLiteDB::LastInsertRowId() const {
  if (m_db == nullptr) return -1;
  return sqlite3_last_insert_rowid(m_db);
}

bool SQLiteDB::InTransaction() const {
  return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}
