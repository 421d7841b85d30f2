/*
 * Draws the battery body, the level segments and a charging bolt into a one-slot cache, and
 * animates the segments while charging. SetBatteryInfo stores the level and charge state, restarts
 * the sweep and runs the timer only while charging. OnControlTimer advances m_animation once every
 * kTicksPerStep ticks, and GetShownSegments turns it into the segment limit that Render passes to
 * BatteryGauge. Each setter clears the update flag, so the next DrawControl re-renders the cache.
 */
#include "tessel/controls/BatteryCtrl.h"

#include <algorithm>

#include "tessel/controls/BatteryGauge.h"
#include "tessel/core/ControlFactory.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(BatteryCtrl);

BatteryCtrl::BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
  m_fontSize = 14;
}

void BatteryCtrl::InitControl(PaintManager* manager) {
  MControlFont::InitControl(manager);
  // SetBatteryInfo switches the timer registered here on and off.
  AddMTimer();
}

int BatteryCtrl::SetImage(const wchar_t* file, int) {
  std::unique_ptr<gfx::Image> image = LoadSkinImage(file);
  if (!image) return 0;
  m_bodyWidth = static_cast<int>(image->GetWidth());
  m_bodyHeight = static_cast<int>(image->GetHeight());
  m_body = std::move(image);
  SetUpdate(0, 0);
  UpdateControl(1);
  return 1;
}

int BatteryCtrl::SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile) {
  int ok = 1;
  if (std::unique_ptr<gfx::Image> level = LoadSkinImage(levelFile)) {
    m_levelWidth = static_cast<int>(level->GetWidth());
    m_levelHeight = static_cast<int>(level->GetHeight());
    m_levelImage = std::move(level);
  } else {
    ok = 0;
  }
  if (std::unique_ptr<gfx::Image> charging = LoadSkinImage(chargingFile)) {
    m_chargingWidth = static_cast<int>(charging->GetWidth());
    m_chargingHeight = static_cast<int>(charging->GetHeight());
    m_chargingImage = std::move(charging);
  } else {
    ok = 0;
  }
  SetUpdate(0, 0);
  UpdateControl(1);
  return ok;
}

void BatteryCtrl::SetBatteryInfo(int level, int charging) {
  if (level == m_level && charging == m_charging) return;
  m_level = level;
  m_charging = charging;
  // Restarting from zero makes each new charging sweep begin at one segment.
  m_animation = 0;
  m_ticks = 0;
  // Only the charging sweep animates.
  SetRunTimer(charging ? 1 : 0);
  SetUpdate(0, 0);
  UpdateControl(1);
}

int BatteryCtrl::GetShownSegments() const {
  const int count = BatteryGauge::SegmentCount(m_level);
  if (!m_charging || count <= 1) return count;
  // The sweep: one segment more for every fifth of the way to the level, at least one.
  const int level = std::max(m_level, 1);
  // At level 80 (four segments), m_animation runs 0, 2, ... 78. It shows one segment at 0, two at
  // 20, three at 40 and four at 60.
  return std::clamp(1 + m_animation * count / level, 1, count);
}

int BatteryCtrl::OnControlTimer() {
  if (!m_charging || !IsVisible()) return 0;
  // Ticks that do not advance the sweep still return 1 while charging and visible.
  if (++m_ticks < kTicksPerStep) return 1;
  m_ticks = 0;
  m_animation += 2;
  // The sweep moves in steps of 2 up to the level, so at level 100 it takes 50 steps, or 250
  // ticks.
  if (m_animation >= m_level) m_animation = 0;
  SetUpdate(0, 0);
  UpdateControl(1);
  return 1;
}

void BatteryCtrl::Render(gfx::Graphics& g) {
  if (m_body) g.DrawImage(m_body.get(), 0, 0, m_bodyWidth, m_bodyHeight);
  BatteryGauge::Draw(g, m_levelImage.get(), BatteryGauge::SegmentWidthFor(m_levelWidth), 4, 4, m_level,
                     GetShownSegments());
  if (m_charging && m_chargingImage) {
    // The bolt sits 1 pixel right of the body, centred vertically in the control's height.
    g.DrawImage(m_chargingImage.get(), m_bodyWidth + 1, (m_rect.Height() - m_chargingHeight) / 2, m_chargingWidth,
                m_chargingHeight);
  }
}

void BatteryCtrl::DrawControl(HDC& hdc, CRect) {
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    if (GetMemDC() != nullptr) {
      gfx::Graphics g(GetMemDC());
      Render(g);
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
