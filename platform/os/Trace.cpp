// The diagnostic trace on stderr (see Trace.h).
#include "platform/os/Trace.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {
namespace {

bool TraceAskedFor() {
  const char* value = std::getenv("ORVEK_DEBUG");
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void WriteLine(std::string line) {
  line += '\n';
  // One write per line: lines of the worker and of the UI thread do not mix.
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

namespace detail {
std::atomic<bool> g_traceOn{TraceAskedFor()};
}  // namespace detail

void SetTraceEnabled(bool on) { detail::g_traceOn.store(on, std::memory_order_relaxed); }

void TraceLine(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  WriteLine(std::string("orvek: ") + buffer);
}

void TraceBytes(const char* label, const unsigned char* data, std::size_t length) {
  static const char kHex[] = "0123456789abcdef";
  std::string line = std::string("orvek: ") + label;
  for (std::size_t i = 0; i < length; ++i) {
    line += ' ';
    line += kHex[data[i] >> 4];
    line += kHex[data[i] & 15];
  }
  WriteLine(std::move(line));
}

}  // namespace plat
