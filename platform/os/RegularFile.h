// Reading a whole file that must be a plain file.  The program reads files a user can replace
// (config.xml, model layouts, imported profiles and macros, skins, language files, the values
// file): a FIFO or a device in their place must not block the program, so the file is opened
// without waiting, its type checked, and only then read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace plat {

// The bytes of the regular file at path (UTF-8).  Empty optional when the file cannot be opened
// (errno in *error), is not a regular file, or holds more than maxBytes
// (EFBIG).  A FIFO, socket, device or folder gives ENODEV (a folder EISDIR) without blocking.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, int* error = nullptr);

// True when path names a regular file (following links); false for a FIFO, a device, a folder.
bool IsRegularFile(const std::string& path);

}  // namespace plat
