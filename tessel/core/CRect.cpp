/*
 * Implements the CRect helpers that take more than one expression: normalizing, intersecting,
 * uniting and testing for overlap.
 */
#include "tessel/core/CRect.h"

#include <algorithm>
#include <utility>

namespace Tessel {

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

// The overlap runs from the larger left and top edges to the smaller right and bottom edges. For
// example, (0,0,10,10) and (5,5,20,20) give (5,5,10,10), while disjoint inputs leave right below
// left, which counts as empty.
bool CRect::IntersectRect(const plat::RECT& a, const plat::RECT& b) {
  CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
  if (r.IsRectEmpty()) {
    SetRectEmpty();
    return false;
  }
  *this = r;
  return true;
}

bool CRect::UnionRect(const plat::RECT& a, const plat::RECT& b) {
  const bool emptyA = CRect(a).IsRectEmpty();
  const bool emptyB = CRect(b).IsRectEmpty();
  if (emptyA && emptyB) {
    SetRectEmpty();
    return false;
  }
  if (emptyA) {
    *this = CRect(b);
  } else if (emptyB) {
    *this = CRect(a);
  } else {
    *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
  }
  return true;
}

bool CRect::Intersects(const plat::RECT& r) const {
  // The comparisons are strict, so a rectangle ending at x 10 and one starting at x 10 only touch
  // and do not intersect.
  return std::max(left, r.left) < std::min(right, r.right) && std::max(top, r.top) < std::min(bottom, r.bottom);
}

}  // namespace Tessel
