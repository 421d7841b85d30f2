// GDI+-style StringFormat: horizontal alignment (in the reading direction), line (vertical)
// alignment, the NoWrap and NoClip flags, trimming and the '&' prefix.  Text is laid out without
// GDI+'s extra padding of 1/6 em on each side (as StringFormat::GenericTypographic lays it out).
#pragma once

#include "platform/gfx/GdiplusTypes.h"

namespace gfx {

class StringFormat {
 public:
  explicit StringFormat(INT formatFlags = 0, WORD language = 0) : m_flags(formatFlags), m_language(language) {}
  StringFormat* Clone() const { return new StringFormat(*this); }
  // Wraps, trims at characters, clips.
  static const StringFormat* GenericDefault();
  // No trimming, no clipping.
  static const StringFormat* GenericTypographic();

  Status SetAlignment(StringAlignment align);
  StringAlignment GetAlignment() const { return m_align; }
  Status SetLineAlignment(StringAlignment align);
  StringAlignment GetLineAlignment() const { return m_lineAlign; }
  Status SetFormatFlags(INT flags);
  INT GetFormatFlags() const { return m_flags; }
  // EllipsisCharacter and EllipsisWord cut the text with "…" at the end, EllipsisPath in the
  // middle; Character, Word and None cut it at the layout rectangle.
  Status SetTrimming(StringTrimming trimming);
  StringTrimming GetTrimming() const { return m_trimming; }
  Status SetHotkeyPrefix(HotkeyPrefix prefix);
  HotkeyPrefix GetHotkeyPrefix() const { return m_prefix; }
  WORD GetLanguage() const { return m_language; }
  Status GetLastStatus() const { return Ok; }

 private:
  INT m_flags = 0;
  WORD m_language = 0;
  StringAlignment m_align = StringAlignmentNear;
  StringAlignment m_lineAlign = StringAlignmentNear;
  StringTrimming m_trimming = StringTrimmingCharacter;
  HotkeyPrefix m_prefix = HotkeyPrefixNone;
};

}  // namespace gfx
