/*
 * Opens a database file straight through SQLite on each call, runs the statements with
 * sqlite3_exec and flattens every result row into one string. Query and QueryOne open the file
 * read-only, and Exec opens it read-write, creating it if needed. All three go through Run, which
 * closes the connection before it returns. Failures come back as a single row starting with
 * "error: ", never as an exception.
 */
#include "tests/store/StoreTestUtil.h"

#include <sqlite3.h>

namespace store_test {

namespace {

// Callback of sqlite3_exec, called once per result row, and returning 0 lets the query go on; a
// row (1, NULL, "x") becomes "1|NULL|x".
int Collect(void* argument, int columns, char** values, char** /*names*/) {
  auto* rows = static_cast<std::vector<std::string>*>(argument);
  std::string row;
  for (int i = 0; i < columns; ++i) {
    if (i > 0) row += '|';
    row += values[i] != nullptr ? values[i] : "NULL";
  }
  rows->push_back(row);
  return 0;
}

std::vector<std::string> Run(const std::filesystem::path& file, const std::string& sql, int flags) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // sqlite3_open_v2 can hand back a handle even when it fails, so the message is read from it and
  // the handle is still closed.
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return rows;
  }
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), Collect, &rows, &message) != SQLITE_OK) {
    // assign drops any rows collected before the failing statement, so the caller sees only the
    // error row.
    rows.assign(1, std::string("error: ") + (message != nullptr ? message : "?"));
  }
  sqlite3_free(message);
  sqlite3_close(db);
  return rows;
}

}  // namespace

std::vector<std::string> Query(const std::filesystem::path& file, const std::string& sql) {
  return Run(file, sql, SQLITE_OPEN_READONLY);
}

std::string QueryOne(const std::filesystem::path& file, const std::string& sql) {
  auto rows = Query(file, sql);
  if (rows.empty()) return "";
  std::string first = rows.front();
  // Error rows are returned whole, because cutting at '|' could shorten the message.
  if (first.starts_with("error: ")) return first;
  // A row "5400|x" gives "5400"; a row without '|' is returned as it is.
  return first.substr(0, first.find('|'));
}

bool Exec(const std::filesystem::path& file, const std::string& sql) {
  auto rows = Run(file, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // A statement that yields no rows leaves the vector empty, which counts as success.
  return rows.empty() || !rows.front().starts_with("error: ");
}

}  // namespace store_test
