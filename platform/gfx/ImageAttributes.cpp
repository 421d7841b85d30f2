/*
 * Keeps one optional colour matrix, copied in by SetColorMatrix and dropped by ClearColorMatrix,
 * and tells whether it only scales alpha.
 */
#include "platform/gfx/ImageAttributes.h"

namespace gfx {

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags, ColorAdjustType type) {
  if (matrix == nullptr || flags != ColorMatrixFlagsDefault ||
      (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap))
    return InvalidParameter;
  m_matrix = *matrix;
  m_hasMatrix = true;
  return Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType /*type*/) {
  m_hasMatrix = false;
  return Ok;
}

bool ImageAttributes::IsConstantAlpha(double* alpha) const {
  if (!m_hasMatrix) {
    if (alpha != nullptr) *alpha = 1;
    return true;
  }
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      // Skipping m[3][3] lets any alpha factor pass while every other entry must match the
      // identity, so an identity matrix with m[3][3] = 0.5 gives *alpha = 0.5.
      if (row == 3 && col == 3) continue;
      const REAL expected = row == col && row != 3 ? 1.0f : 0.0f;
      if (m_matrix.m[row][col] != expected) return false;
    }
  if (alpha != nullptr) *alpha = m_matrix.m[3][3];
  return true;
}

}  // namespace gfx
