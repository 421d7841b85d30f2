// One compiled SQLite statement, finalised when the object goes.  Every operation on a statement
// that holds no compiled code returns SQLITE_MISUSE (21), 0 or null without touching a database.
#pragma once

struct sqlite3_stmt;

class SQLiteStatement {
 public:
  SQLiteStatement() = default;
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;
  virtual ~SQLiteStatement();

  int BindInt(int index, int value);
  // Binds byteLength bytes of UTF-8 text (no terminator counted).  SQLite keeps its own copy, so
  // the buffer may go away right after the call.
  int BindText(int index, const char* utf8, int byteLength);

  // Result code of the step; SQLITE_DONE (101) marks the statement finished.
  int Step();
  int GetInt(int column) const;
  // UTF-8 text of the column, valid until the next step or finalisation; null without compiled
  // code and for a NULL column.
  const char* GetText(int column) const;

  // Rewinds the statement for another run and clears its bindings.
  int Reset();

  // Releases the compiled code.  The handle is gone afterwards whatever the result: SQLite frees
  // the statement even when it reports the error of an earlier step here.
  int Finalize();

  bool HasStatement() const { return m_stmt != nullptr; }
  // True until code is compiled into the statement, and again once a step reported
  // SQLITE_DONE or the code was finalised.
  bool IsFinished() const { return m_finished; }

 private:
  friend class SQLiteDB;

  bool m_finished = true;
  sqlite3_stmt* m_stmt = nullptr;
};
