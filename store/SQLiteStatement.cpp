/*
 * Wraps one sqlite3_stmt that SQLiteDB::Prepare fills through friendship. Every method here first
 * checks for a missing handle, so a failed Prepare shows up as SQLITE_MISUSE from the next bind or
 * step rather than as a crash.
 */
#include "store/SQLiteStatement.h"

#include <sqlite3.h>

#include "platform/os/Trace.h"

SQLiteStatement::~SQLiteStatement() {
  Finalize();
}

int SQLiteStatement::BindInt(int index, int value) {
  if (m_stmt == nullptr) return SQLITE_MISUSE;
  return sqlite3_bind_int(m_stmt, index, value);
}

int SQLiteStatement::BindText(int index, const char* utf8, int byteLength) {
  if (m_stmt == nullptr) return SQLITE_MISUSE;
  // A copy, so that a temporary UTF-8 conversion may die before the step.
  return sqlite3_bind_text(m_stmt, index, utf8 != nullptr ? utf8 : "", byteLength, SQLITE_TRANSIENT);
}

int SQLiteStatement::Step() {
  if (m_stmt == nullptr) return SQLITE_MISUSE;
  int rc = sqlite3_step(m_stmt);
  // A row or an error leaves the flag as it was; only running to the end sets it.
  if (rc == SQLITE_DONE) m_finished = true;
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    ORVEK_TRACE("store: \"%s\" failed: %s", sqlite3_sql(m_stmt), sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
  }
  return rc;
}

int SQLiteStatement::GetInt(int column) const {
  if (m_stmt == nullptr) return 0;
  return sqlite3_column_int(m_stmt, column);
}

const char* SQLiteStatement::GetText(int column) const {
  if (m_stmt == nullptr) return nullptr;
  return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
}

int SQLiteStatement::Reset() {
  if (m_stmt == nullptr) return SQLITE_MISUSE;
  // sqlite3_reset reports the error of the previous step, if there was one. The bindings are
  // cleared regardless, so any parameter left unbound on the next run is NULL.
  int rc = sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  return rc;
}

int SQLiteStatement::Finalize() {
  // sqlite3_finalize of null is a no-op returning SQLITE_OK.
  int rc = sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
  m_finished = true;
  return rc;
}
