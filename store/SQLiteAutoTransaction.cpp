/*
 * Runs BEGIN when built over an open connection and END when ended or destroyed while active; End
 * always clears the active flag, so the destructor commits at most once.
 */
#include "store/SQLiteAutoTransaction.h"

#include <sqlite3.h>

#include "store/SQLiteDB.h"

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* db) : m_db(db) {
  if (m_db == nullptr) return;
  if (m_db->IsOpen()) m_db->Execute("BEGIN", nullptr, nullptr);
  m_active = true;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
  if (m_active) End();
}

bool SQLiteAutoTransaction::Begin() {
  if (m_db == nullptr || m_active) return false;
  m_active = true;
  if (!m_db->IsOpen()) return false;
  return m_db->Execute("BEGIN", nullptr, nullptr) == SQLITE_OK;
}

bool SQLiteAutoTransaction::End() {
  bool ok = m_db != nullptr && m_db->IsOpen() && m_db->Execute("END", nullptr, nullptr) == SQLITE_OK;
  m_active = false;
  return ok;
}
