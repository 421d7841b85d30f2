// Writing a whole file so that readers and crashes see either the old content or the new one,
// never a part: the bytes go to a temporary file in the same folder, are flushed to disk, and
// the temporary file is renamed over the target.
#pragma once

#include <string>
#include <sys/types.h>

namespace plat {

// path is UTF-8.  False (and the target untouched) when any step fails.  A link is followed and
// its target written; an existing file keeps its mode (mode applies to a new file).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, mode_t mode = 0644);

}  // namespace plat
