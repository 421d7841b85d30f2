// The battery gauge of the main window: the battery body, the level as segments cut from the
// level image (BatteryGauge), and while charging a bolt right of the body.  While charging and
// visible the window's animation tick sweeps the segments up to the level.
#pragma once

#include <memory>

#include "tessel/core/MControlFont.h"

namespace Tessel {

class BatteryCtrl : public MControlFont {
 public:
  static constexpr int kTicksPerStep = 5;

  BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  // The body image from the skin folder (the frame count is not used); 1 on success, 0 when it
  // cannot be read (the previous image stays).
  using MControlFont::SetImage;
  int SetImage(const wchar_t* file, int frameCount) override;
  // The level-segment and charging images; 1 when both were read, else 0 (what was read is
  // kept).
  int SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile);
  // Nothing when both are unchanged; otherwise stores them and redraws.
  void SetBatteryInfo(int level, int charging);

  int GetLevel() const { return m_level; }
  int GetCharging() const { return m_charging; }
  int GetAnimationCounter() const { return m_animation; }
  // The segments shown now (the charging sweep limits them).
  int GetShownSegments() const;

  void InitControl(PaintManager* manager) override;
  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlTimer() override;

 private:
  void Render(gfx::Graphics& g);

  std::unique_ptr<gfx::Image> m_body;
  int m_bodyWidth = 0, m_bodyHeight = 0;
  std::unique_ptr<gfx::Image> m_levelImage;
  int m_levelWidth = 0, m_levelHeight = 0;
  std::unique_ptr<gfx::Image> m_chargingImage;
  int m_chargingWidth = 0, m_chargingHeight = 0;
  int m_level = 100;
  int m_charging = 0;
  int m_animation = 0;
  int m_ticks = 0;
};

}  // namespace Tessel
