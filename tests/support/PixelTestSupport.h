// Helpers of the drawing tests: pixel channels, ink (non-background) bounds, and comparison
// with expected images kept beside the tests (a golden/ folder per test folder).  With
// ORVEK_UPDATE_GOLDEN=1 in the environment the comparison writes the expected image instead
// (look at it before committing it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/Types.h"
#include "platform/gfx/Surface.h"

namespace plat {
inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace plat

namespace gfx_test {

inline int A(std::uint32_t p) { return static_cast<int>(p >> 24); }
inline int R(std::uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
inline int G(std::uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
inline int B(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
// True when every channel of a and b differs by at most tolerance.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 1);
std::string Hex(std::uint32_t pixel);

// The bounding rectangle of the pixels that differ from background; empty when none.
plat::RECT InkBounds(const gfx::Surface& surface, std::uint32_t background);

// Compares with <folder>/<name>.png (folder relative to the source tree); on a mismatch the actual image is written
// beside the test executable as <name>.actual.png and the message says where and how large the difference is.
::testing::AssertionResult MatchesGolden(const gfx::Surface& surface, const std::string& folder,
                                         const std::string& name, int tolerance = 2);

}  // namespace gfx_test
