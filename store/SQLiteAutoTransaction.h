// A transaction for the life of a scope.  Every way out commits ("END"): there is no rollback.
#pragma once

class SQLiteDB;

class SQLiteAutoTransaction {
 public:
  // Starts a transaction ("BEGIN") when the database is given and open.  The transaction counts
  // as active whenever a database object was given, even a closed one.
  explicit SQLiteAutoTransaction(SQLiteDB* db);
  SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
  SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;
  // Commits when still active.
  virtual ~SQLiteAutoTransaction();

  // False without effect when there is no database object or the transaction is already
  // active.  On a closed connection: becomes active and returns false.  Otherwise runs "BEGIN",
  // becomes active and returns whether it succeeded.
  bool Begin();
  // Runs "END" on an open connection and ends the active state; true when "END" succeeded.
  bool End();

  bool IsActive() const { return m_active; }

 private:
  SQLiteDB* m_db;
  bool m_active = false;
};
