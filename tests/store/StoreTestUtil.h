// Test helpers of the store tests: direct reads of a database file with the SQLite library
// itself, independent of the layer under test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace store_test {

// Every row of the query's result, each row's columns joined with "|" (NULL as "NULL").  A
// failing query gives a single row starting with "error: ".
std::vector<std::string> Query(const std::filesystem::path& file, const std::string& sql);
// The first column of the first row, or "" without rows.
std::string QueryOne(const std::filesystem::path& file, const std::string& sql);
// Runs statements on the file (opened read-write, created when missing); true on success.
bool Exec(const std::filesystem::path& file, const std::string& sql);

}  // namespace store_test
