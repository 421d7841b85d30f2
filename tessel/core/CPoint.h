// A point in window client coordinates, over the platform's POINT so it passes wherever a POINT
// or a POINT* is asked for.
#pragma once

#include "platform/Types.h"

namespace Tessel {

class CPoint : public plat::POINT {
 public:
  constexpr CPoint() = default;
  constexpr CPoint(int x0, int y0) : plat::POINT{x0, y0} {}
  constexpr CPoint(const plat::POINT& p) : plat::POINT(p) {}  // NOLINT(google-explicit-constructor)

  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void SetPoint(int x0, int y0) {
    x = x0;
    y = y0;
  }
  constexpr bool operator==(const CPoint&) const = default;
  CPoint operator+(const plat::POINT& p) const { return CPoint(x + p.x, y + p.y); }
  CPoint operator-(const plat::POINT& p) const { return CPoint(x - p.x, y - p.y); }
  CPoint& operator+=(const plat::POINT& p) {
    Offset(p.x, p.y);
    return *this;
  }
  CPoint& operator-=(const plat::POINT& p) {
    Offset(-p.x, -p.y);
    return *this;
  }
  operator plat::POINT*() { return this; }              // NOLINT(google-explicit-constructor)
  operator const plat::POINT*() const { return this; }  // NOLINT(google-explicit-constructor)
};

}  // namespace Tessel
