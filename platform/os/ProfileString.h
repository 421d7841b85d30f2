// INI files read with the rules of GetPrivateProfileString: section and key names compare
// without regard to case, blanks around names and values are dropped, one pair of matching
// quotes around a value is removed, the first occurrence of a section or key wins, ';' starts a
// comment line.  Files are UTF-8 (with or without a byte-order mark) or UTF-16 with a
// byte-order mark.  A parsed file is kept until the file on disk changes, so lookups see edits
// at once without re-reading an unchanged file.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Returns the value, or defaultText when the file, section or key is missing; in both cases at
// most bufferChars - 1 characters (the Windows buffer keeps one for the terminator).
std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultText, std::size_t bufferChars,
                                     const std::wstring& path);

// Decodes the bytes of a text file by its byte-order mark (UTF-8 when there is none).
std::wstring DecodeTextFile(const std::string& bytes);

}  // namespace plat
