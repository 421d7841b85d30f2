// GDI+-style ImageAttributes: the colour matrix Graphics::DrawImage applies to an image's
// straight colours.  The common use — an identity matrix with m[3][3] = a — draws the image with
// constant alpha a and costs no more than a plain draw; any other matrix is applied pixel by
// pixel.
#pragma once

#include "platform/gfx/GdiplusTypes.h"

namespace gfx {

class ImageAttributes {
 public:
  ImageAttributes() = default;
  ImageAttributes* Clone() const { return new ImageAttributes(*this); }

  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);

  bool HasColorMatrix() const { return m_hasMatrix; }
  const ColorMatrix& GetColorMatrix() const { return m_matrix; }
  // True when the matrix only scales alpha (or there is none); *alpha gets the factor.
  bool IsConstantAlpha(double* alpha) const;

 private:
  bool m_hasMatrix = false;
  ColorMatrix m_matrix;
};

}  // namespace gfx
