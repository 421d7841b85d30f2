// A width and height, over the platform's SIZE.
#pragma once

#include "platform/Types.h"

namespace Tessel {

class CSize : public plat::SIZE {
 public:
  constexpr CSize() = default;
  constexpr CSize(int width, int height) : plat::SIZE{width, height} {}
  constexpr CSize(const plat::SIZE& s) : plat::SIZE(s) {}  // NOLINT(google-explicit-constructor)
  constexpr bool operator==(const CSize&) const = default;
};

}  // namespace Tessel
