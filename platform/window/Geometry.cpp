/*
 * Implements the rectangle functions declared in the header over plain RECT values, where a
 * rectangle is empty when right <= left or bottom <= top. Every function except IsRectEmpty
 * returns 0 when given a null pointer, and IsRectEmpty reports null as empty. IntersectRect and
 * UnionRect build on IsRectEmpty, and both write an all-zero rectangle and return 0 when the
 * result has no area.
 */
#include "platform/window/Geometry.h"

#include <algorithm>

namespace plat {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return 0;
  *rect = RECT{left, top, right, bottom};
  return 1;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return 0;
  *dst = *src;
  return 1;
}

BOOL IsRectEmpty(const RECT* rect) { return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return 0;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT pt) {
  // Half-open test: the right and bottom edges are outside. For {0,0,10,10}, the point (9,9) is
  // inside and (10,5) is not.
  return rect != nullptr && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return 0;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return 1;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return 0;
  // A positive dx or dy grows every side outward and a negative one shrinks it. For example
  // {10,10,20,20} with dx 2 and dy 0 becomes {8,10,22,20}.
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return 1;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return 0;
  // The overlap is the larger start and the smaller end on each axis. {0,0,10,10} and {5,5,20,20}
  // give {5,5,10,10}, while disjoint inputs give right <= left and count as empty.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *dst = RECT{};
    return 0;
  }
  *dst = r;
  return 1;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return 0;
  const bool emptyA = IsRectEmpty(a);
  const bool emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    *dst = RECT{};
    return 0;
  }
  // An empty input adds nothing, so the other one is copied as it is rather than widening the
  // bounds toward the empty one's coordinates.
  if (emptyA) {
    *dst = *b;
  } else if (emptyB) {
    *dst = *a;
  } else {
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return 1;
}

}  // namespace plat
