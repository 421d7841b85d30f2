// Basic types of the platform layer, under the names the calling code uses.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using LONG = std::int32_t;
using INT = int;

// Geometry in the Win32 layouts: 32-bit signed, rectangles as left, top, right, bottom with the
// right and bottom edges outside the rectangle.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  bool operator==(const RECT&) const = default;
};
struct POINT {
  LONG x = 0;
  LONG y = 0;
  bool operator==(const POINT&) const = default;
};
struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  bool operator==(const SIZE&) const = default;
};

// Opaque handles.  Only the platform layer knows what they point to.
struct InstanceHandle;
using HINSTANCE = InstanceHandle*;

// Text in memory is wide; UTF-8 at every boundary (see TextConvert.h).
using CString = std::wstring;

}  // namespace plat
