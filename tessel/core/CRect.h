// A rectangle in window client coordinates (left, top, right, bottom; right and bottom lie
// outside), over the platform's RECT so it passes wherever a RECT or a RECT* is asked for.  The
// helpers are those of the MFC class the toolkit's code was written against.
#pragma once

#include "platform/Types.h"
#include "tessel/core/CPoint.h"
#include "tessel/core/CSize.h"

namespace Tessel {

class CRect : public plat::RECT {
 public:
  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : plat::RECT{l, t, r, b} {}
  constexpr CRect(const plat::RECT& r) : plat::RECT(r) {}  // NOLINT(google-explicit-constructor)
  constexpr CRect(const plat::POINT& topLeft, const plat::SIZE& size)
      : plat::RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return CSize(Width(), Height()); }
  constexpr CPoint TopLeft() const { return CPoint(left, top); }
  constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
  constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // No area: right <= left or bottom <= top.
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // All four edges 0.
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool PtInRect(const plat::POINT& p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr bool EqualRect(const plat::RECT& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }

  void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
  void SetRectEmpty() { *this = CRect(); }
  void CopyRect(const plat::RECT& r) { *this = CRect(r); }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(const plat::POINT& p) { OffsetRect(p.x, p.y); }
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void NormalizeRect();
  void MoveToX(int x) {
    right += x - left;
    left = x;
  }
  void MoveToY(int y) {
    bottom += y - top;
    top = y;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  // Both store the result in this rectangle and return false when it is empty (then the
  // rectangle is all zeros).  UnionRect ignores an empty operand.
  bool IntersectRect(const plat::RECT& a, const plat::RECT& b);
  bool UnionRect(const plat::RECT& a, const plat::RECT& b);
  // True when the two rectangles share at least one pixel.
  bool Intersects(const plat::RECT& r) const;

  constexpr bool operator==(const CRect& r) const { return EqualRect(r); }
  CRect operator&(const plat::RECT& r) const {
    CRect out;
    out.IntersectRect(*this, r);
    return out;
  }
  CRect operator|(const plat::RECT& r) const {
    CRect out;
    out.UnionRect(*this, r);
    return out;
  }
  CRect& operator&=(const plat::RECT& r) {
    IntersectRect(CRect(*this), r);
    return *this;
  }
  CRect& operator|=(const plat::RECT& r) {
    UnionRect(CRect(*this), r);
    return *this;
  }

  operator plat::RECT*() { return this; }              // NOLINT(google-explicit-constructor)
  operator const plat::RECT*() const { return this; }  // NOLINT(google-explicit-constructor)
};

}  // namespace Tessel
