// Unpacking a downloaded update package (a zip archive) into a folder, with minizip.  The archive
// comes from the network, so every entry is checked before anything is written: a name that is
// absolute, climbs out with "..", uses backslashes or a drive letter fails the whole package, as
// does an entry that cannot be read back whole (bad CRC, short data) or is too large.  A package
// that fails leaves none of its files behind.
#pragma once

#include <string>
#include <vector>

class PackageArchive {
 public:
  enum class Result { Extracted, CannotOpen, BadEntry, WriteFailed };

  // What one entry of an unpacked package may be at most, and all of them together.
  static constexpr unsigned long long kLargestEntry = 64ull * 1024 * 1024;
  static constexpr unsigned long long kLargestTotal = 256ull * 1024 * 1024;

  // Unpacks every entry of zipPath below folder (ends with "/"), creating subfolders.  written
  // receives the files written (empty unless the result is Extracted).
  static Result ExtractAll(const std::wstring& zipPath, const std::wstring& folder,
                           std::vector<std::wstring>* written = nullptr);

  // Whether an entry name stays inside the folder it is unpacked into.
  static bool IsSafeEntryName(const std::string& name);
};
