// A progress bar: a track in 0xFF333333 and, from the left, the bar in the accent colour for
// progress ÷ maximum of the width (maximum 100 unless SetMaxProgress says otherwise).  A title,
// when set, is drawn centred over both.
#pragma once

#include "tessel/core/MControlFont.h"

namespace Tessel {

class MProgress : public MControlFont {
 public:
  static constexpr std::uint32_t kTrackColor = 0xFF333333u;
  static constexpr std::uint32_t kBarColor = 0xFF49FFE6u;

  MProgress(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);

  void DrawControl(HDC& hdc, CRect clip) override;

  // Clamped to 0 ... maximum; redraws when it changed.
  void SetProgress(int progress);
  int GetProgress() const { return m_progress; }
  // At least 1.
  void SetMaxProgress(int maximum);
  int GetMaxProgress() const { return m_max; }
  void SetColors(gfx::Color track, gfx::Color bar);
  // The bar's width in pixels for the current progress.
  int GetBarWidth() const;

 private:
  int m_progress = 0;
  int m_max = 100;
  gfx::Color m_track{kTrackColor};
  gfx::Color m_bar{kBarColor};
};

}  // namespace Tessel
