/*
 * Holds layout settings for text; each setter rejects an enum value outside its declared range
 * with InvalidParameter and keeps the old value, while SetFormatFlags accepts any bits.
 */
#include "platform/gfx/StringFormat.h"

namespace gfx {

const StringFormat* StringFormat::GenericDefault() {
  // The function-local static is built once, on first call and thread-safely, and lives for the
  // process, so callers may keep the pointer.
  static const StringFormat format;
  return &format;
}

const StringFormat* StringFormat::GenericTypographic() {
  static const StringFormat format = [] {
    // Starts from the NoClip, LineLimit and NoFitBlackBox flags and turns off the default
    // Character trimming.
    StringFormat f(StringFormatFlagsNoClip | StringFormatFlagsLineLimit | StringFormatFlagsNoFitBlackBox);
    f.SetTrimming(StringTrimmingNone);
    return f;
  }();
  return &format;
}

Status StringFormat::SetAlignment(StringAlignment align) {
  if (align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
  m_align = align;
  return Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment align) {
  if (align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
  m_lineAlign = align;
  return Ok;
}

Status StringFormat::SetFormatFlags(INT flags) {
  m_flags = flags;
  return Ok;
}

Status StringFormat::SetTrimming(StringTrimming trimming) {
  if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return InvalidParameter;
  m_trimming = trimming;
  return Ok;
}

Status StringFormat::SetHotkeyPrefix(HotkeyPrefix prefix) {
  if (prefix < HotkeyPrefixNone || prefix > HotkeyPrefixHide) return InvalidParameter;
  m_prefix = prefix;
  return Ok;
}

}  // namespace gfx
