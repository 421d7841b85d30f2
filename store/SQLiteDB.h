// One SQLite connection.  A thin layer over the SQLite C interface: failures come back as SQLite
// result codes or false, never as exceptions.  Not thread-safe by itself: the settings store
// serialises every use of its connection with the store lock.
#pragma once

#include <cstdint>

struct sqlite3;

class SQLiteStatement;

class SQLiteDB {
 public:
  using ExecCallback = int (*)(void* argument, int columns, char** values, char** names);

  SQLiteDB() = default;
  SQLiteDB(const SQLiteDB&) = delete;
  SQLiteDB& operator=(const SQLiteDB&) = delete;
  // Interrupts and closes the connection if one is held.
  virtual ~SQLiteDB();

  // Closes any connection held, then opens the file (UTF-8 path) with the given SQLITE_OPEN_*
  // flags and sets it to a write-ahead log with NORMAL synchronisation (crash-safe, no fsync per
  // write).  False when the path is null or the open fails; a
  // failed open leaves no connection.
  bool OpenConnection(const char* path, int flags);

  // Interrupts a running statement and closes the connection.  True when no connection is left;
  // when the close fails (statements still open) the connection stays and false is returned.
  bool Close();
  bool IsOpen() const { return m_db != nullptr; }
  // True when the connection can only read (SQLite opened the file read-only).
  bool IsReadOnly() const;

  // Compiles sql into the statement, first finalising whatever the statement held.  A negative
  // length means the whole text including its terminator.  SQLITE_MISUSE (21) without a
  // connection or without text.
  int Prepare(SQLiteStatement& statement, const char* sql, int length);

  // Runs one or more statements.  SQLITE_MISUSE without a connection or without text.
  int Execute(const char* sql, ExecCallback callback, void* argument);

  // Row id of the last insert on this connection; -1 without a connection.
  std::int64_t LastInsertRowId() const;

  // True while an explicit transaction (BEGIN ... END) is open on the connection.
  bool InTransaction() const;

 private:
  sqlite3* m_db = nullptr;
};
