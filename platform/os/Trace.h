// The diagnostic trace: with ORVEK_DEBUG=1 in the environment (or --verbose) the program writes
// to stderr what it needs to be debugged in the field: every report sent to and read from a
// device in hex, open failures with their errno, retries, store failures and catalog problems.
// Off by default; a trace point then costs one relaxed load and a branch, nothing is formatted.
#pragma once

#include <atomic>
#include <cstddef>

namespace plat {

namespace detail {
extern std::atomic<bool> g_traceOn;
}  // namespace detail

inline bool TraceEnabled() { return detail::g_traceOn.load(std::memory_order_relaxed); }
void SetTraceEnabled(bool on);

// One line "orvek: <text>" on stderr, written whole (lines of threads do not interleave).
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line "orvek: <label> <hex bytes>".
void TraceBytes(const char* label, const unsigned char* data, std::size_t length);

}  // namespace plat

// A trace point: the arguments are evaluated only while the trace is on.
#define ORVEK_TRACE(...)                                  \
  do {                                                    \
    if (::plat::TraceEnabled()) ::plat::TraceLine(__VA_ARGS__); \
  } while (0)
