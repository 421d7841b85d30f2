/*
 * Keeps a list of devices looked up by an int key and draws every device whose state is not 0 as a
 * card, the cards in one row centred in the control. m_lock, a recursive mutex, guards the
 * devices, the hover and selection indices and the images. The setters change these under the lock
 * and then call Redraw, which sets the atomic m_dirty flag. DrawControl holds the lock, lays the
 * cards out and renders them into a single cached slot when that flag is set or the cache is
 * stale. A click on a card selects it and, when the device's state is above 0, sends
 * NOTIFY_CLICKED.
 */
#include "tessel/controls/CDeviceList.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/ImageCache.h"
#include "tessel/controls/BatteryGauge.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(CDeviceList);

namespace {

gfx::RectF ToRectF(int x, int y, int w, int h) {
  return gfx::RectF(static_cast<gfx::REAL>(x), static_cast<gfx::REAL>(y), static_cast<gfx::REAL>(w),
                    static_cast<gfx::REAL>(h));
}

}  // namespace

CDeviceList::CDeviceList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {
  m_enableScroll = 0;
}

CDeviceList::~CDeviceList() = default;

int CDeviceList::AddDevice(CString name, int key, CString picturePath) {
  Device device;
  device.name = std::move(name);
  device.key = key;
  // Pictures come from the shared image cache; their size is read once here for the fitting in
  // Render.
  if (!picturePath.empty()) device.picture = gfx::ImageCache::Shared().Open(picturePath);
  if (device.picture) {
    device.pictureWidth = static_cast<int>(device.picture->GetWidth());
    device.pictureHeight = static_cast<int>(device.picture->GetHeight());
  }
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_devices.push_back(std::move(device));
    index = static_cast<int>(m_devices.size()) - 1;
  }
  Redraw();
  // The index is the position in m_devices, not the key.
  return index;
}

void CDeviceList::ClearList() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_devices.clear();
    m_hover = -1;
    m_select = -1;
  }
  Redraw();
}

// Callers hold m_lock; with duplicate keys the first device wins.
CDeviceList::Device* CDeviceList::FindLocked(int key) {
  for (Device& d : m_devices) {
    if (d.key == key) return &d;
  }
  return nullptr;
}

void CDeviceList::SetDeviceState(int key, int mode, int state) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Device* d = FindLocked(key);
    if (d == nullptr) return;
    // While a device's state is 1, only a call with mode 0 changes it; other calls leave both mode
    // and state as they are.
    if (d->state == 1 && mode != 0) return;
    d->mode = mode;
    d->state = state;
  }
  Redraw();
}

void CDeviceList::SetAllDeviceState(int state) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only states change; modes stay.
    for (Device& d : m_devices) d.state = state;
  }
  Redraw();
}

int CDeviceList::GetDeviceState(int key) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const Device* d = FindLocked(key);
  // An unknown key reads as 0, the same as a device whose state is 0.
  return d != nullptr ? d->state : 0;
}

void CDeviceList::SetDeviceBattery(int key, int charging, int level) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Device* d = FindLocked(key);
    if (d == nullptr) return;
    d->charging = charging;
    d->battery = level;
  }
  Redraw();
}

void CDeviceList::SetDeviceVersion(int key, int version) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Device* d = FindLocked(key);
    if (d == nullptr) return;
    d->version = version;
  }
  Redraw();
}

int CDeviceList::GetDeviceVersion(int key) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const Device* d = FindLocked(key);
  return d != nullptr ? d->version : 0;
}

int CDeviceList::GetDeviceBattery(int key) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const Device* d = FindLocked(key);
  return d != nullptr ? d->battery : 0;
}

void CDeviceList::SetSelectDevice(int key) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    int firstOnline = -1, wanted = -1;
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
      // Only devices with state above 0 count: the wanted key is taken if it is online, otherwise
      // the first online device, and -1 when none is online.
      if (m_devices[i].state <= 0) continue;
      if (firstOnline < 0) firstOnline = static_cast<int>(i);
      if (m_devices[i].key == key) {
        wanted = static_cast<int>(i);
        break;
      }
    }
    m_select = wanted >= 0 ? wanted : firstOnline;
  }
  Redraw();
}

int CDeviceList::GetSelectDevice() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_devices.empty()) return 0;
  // With no valid selection the first device's key is returned, and 0 for an empty list.
  const int index = m_select >= 0 && m_select < static_cast<int>(m_devices.size()) ? m_select : 0;
  return m_devices[static_cast<std::size_t>(index)].key;
}

int CDeviceList::GetOnlineDevCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return static_cast<int>(
      std::count_if(m_devices.begin(), m_devices.end(), [](const Device& d) { return d.state > 0; }));
}

int CDeviceList::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return static_cast<int>(m_devices.size());
}

int CDeviceList::GetSelectItem() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_select;
}

int CDeviceList::GetHoverItem() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_hover;
}

CRect CDeviceList::GetItemRect(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The cards are laid out first, so the rect matches the current size and states.
  LayoutLocked();
  if (index < 0 || index >= static_cast<int>(m_devices.size())) return CRect();
  return m_devices[static_cast<std::size_t>(index)].rect;
}

int CDeviceList::SetBatteryBkg(const wchar_t* file) {
  // The image is loaded outside the lock; a failed load keeps the previous background.
  std::unique_ptr<gfx::Image> image = LoadSkinImage(file);
  if (!image) return 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_batteryBkg = std::move(image);
  }
  Redraw();
  return 1;
}

int CDeviceList::SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile) {
  std::unique_ptr<gfx::Image> level = LoadSkinImage(levelFile);
  std::unique_ptr<gfx::Image> charging = LoadSkinImage(chargingFile);
  // Each image is replaced only when it loads, but 1 is returned only when both do.
  const int ok = level && charging ? 1 : 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (level) m_batteryLevel = std::move(level);
    if (charging) m_batteryCharging = std::move(charging);
  }
  Redraw();
  return ok;
}

int CDeviceList::SetDevModeImage(CString file) {
  std::unique_ptr<gfx::Image> image = LoadSkinImage(file.c_str());
  if (!image) return 0;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_modeImage = std::move(image);
  return 1;
}

void CDeviceList::SetDevModeDesc(CString wired, CString wireless) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_modeDesc[0] = std::move(wired);
    // Slot 0 is shown for mode 0, slot 1 for every other mode.
    m_modeDesc[1] = std::move(wireless);
  }
  Redraw();
}

void CDeviceList::Redraw() {
  m_dirty = true;
  // UpdateControl(0) only repaints; the flag makes DrawControl lay out and render again.
  UpdateControl(0);
}

void CDeviceList::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  // A new size makes the cached picture stale.
  SetUpdate(0, 0);
}

void CDeviceList::LayoutLocked() {
  int drawn = 0;
  // Every state other than 0 is drawn, negative ones included.
  for (const Device& d : m_devices) drawn += d.state != 0 ? 1 : 0;
  // A single card (or none) uses the large size; several use the small one.
  const bool large = drawn < 2;
  // The cards are measured at 100 % and placed at the window's scale.
  const float s = DrawScale();
  auto scaled = [s](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * s)); };
  const int w = scaled(large ? kLargeWidth : kSmallWidth);
  const int h = scaled(large ? kLargeHeight : kSmallHeight);
  // The row is centred after 60 scaled pixels are taken off: two cards 300 wide at scale 1 in a
  // 1000-pixel control start (1000 − 600 − 60) / 2 = 170 pixels from the left edge.
  int left = m_rect.left + (m_rect.Width() - drawn * w - scaled(60)) / 2;
  const int top = m_rect.top + (m_rect.Height() - h) / 2;
  for (Device& d : m_devices) {
    if (d.state == 0) {
      // Hidden devices get an empty rect, so hit tests and drawing skip them.
      d.rect.SetRectEmpty();
      continue;
    }
    d.rect = CRect(left, top, left + w, top + h);
    left += w + scaled(kCardGap);
  }
}

int CDeviceList::HitLocked(CPoint pt) const {
  for (std::size_t i = 0; i < m_devices.size(); ++i) {
    if (m_devices[i].state != 0 && m_devices[i].rect.PtInRect(pt)) return static_cast<int>(i);
  }
  return -1;
}

void CDeviceList::Render(HDC dc) {
  gfx::Graphics g(dc);
  g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
  g.SetTextRenderingHint(gfx::TextRenderingHintAntiAlias);
  // Window coordinates to the cache's: the cache holds the control's rect at (0, 0).
  g.TranslateTransform(static_cast<gfx::REAL>(-m_rect.left), static_cast<gfx::REAL>(-m_rect.top));
  if (m_image != nullptr) {
    MRender::DrawImageFrame(g, m_image, m_rect, 0, 0, m_frameWidth, m_frameHeight, 12);
  }
  // Card text uses Arial at fixed pixel sizes, not the control's font. The font is built from the
  // family lookup, or by name when the lookup gives nothing.
  gfx::FontFamily* family = GetFontFamily(L"Arial");
  // Each card is drawn at 100 % under the window's scale.
  const float s = DrawScale();
  const auto regularSize = static_cast<gfx::REAL>(16);
  const auto boldSize = static_cast<gfx::REAL>(20);
  const gfx::Font regular = family != nullptr ? gfx::Font(family, regularSize, gfx::FontStyleRegular, gfx::UnitPixel)
                                              : gfx::Font(L"Arial", regularSize, gfx::FontStyleRegular, gfx::UnitPixel);
  const gfx::Font bold = family != nullptr ? gfx::Font(family, boldSize, gfx::FontStyleBold, gfx::UnitPixel)
                                           : gfx::Font(L"Arial", boldSize, gfx::FontStyleBold, gfx::UnitPixel);
  gfx::SolidBrush white{gfx::Color(0xFFFFFFFFu)};
  gfx::Pen whitePen(gfx::Color(0xFFFFFFFFu), 1.0f);
  const int bkgWidth = m_batteryBkg ? static_cast<int>(m_batteryBkg->GetWidth()) : 0;
  const int bkgHeight = m_batteryBkg ? static_cast<int>(m_batteryBkg->GetHeight()) : 0;
  const int levelWidth = m_batteryLevel ? static_cast<int>(m_batteryLevel->GetWidth()) : 0;
  for (std::size_t i = 0; i < m_devices.size(); ++i) {
    const Device& d = m_devices[i];
    if (d.state == 0) continue;
    // Each card gets its own transform: it is moved to its place in the cache and scaled, so the
    // layout below is in 100 % units.
    g.ResetTransform();
    g.TranslateTransform(static_cast<gfx::REAL>(d.rect.left - m_rect.left), static_cast<gfx::REAL>(d.rect.top - m_rect.top));
    g.ScaleTransform(s, s);
    // r is the card size brought back to 100 %: a 450-pixel card at scale 1.5 is 300 wide.
    const CRect r(0, 0, static_cast<int>(std::lround(d.rect.Width() / s)), static_cast<int>(std::lround(d.rect.Height() / s)));
    // The selected card is filled with the accent colour; the border keeps the card colour.
    const gfx::Color fill = static_cast<int>(i) == m_select ? Manager::GetSelectColor() : gfx::Color(kCardColor);
    MRender::DrawRoundRectange(g, r.left, r.top, r.Width(), r.Height(), 6, fill, 2.0f, gfx::Color(kCardColor));
    // The picture, fitted into the card's inner box keeping its proportions.
    if (d.picture && d.pictureWidth > 0 && d.pictureHeight > 0) {
      const CRect box(r.left + 50, r.top + 50, r.right - 50, r.bottom - 20);
      // The scale has no upper cap, so a small picture is enlarged to fill the box, which is inset
      // 50 pixels at the top and sides and 20 at the bottom.
      const double scale = std::min(static_cast<double>(box.Width()) / d.pictureWidth,
                                    static_cast<double>(box.Height()) / d.pictureHeight);
      const int pw = static_cast<int>(d.pictureWidth * scale), ph = static_cast<int>(d.pictureHeight * scale);
      g.DrawImage(d.picture.get(), box.left + (box.Width() - pw) / 2, box.top + (box.Height() - ph) / 2, pw, ph);
    }
    // The battery is drawn only when both the body image and the level image loaded.
    if (m_batteryBkg && m_batteryLevel) {
      const int bx = r.right - 230, by = r.top + 20;
      g.DrawImage(m_batteryBkg.get(), bx, by, bkgWidth, bkgHeight);
      // The segments are cut as the battery control cuts them: their width comes from the level
      // image, so five of them stay inside the body.
      BatteryGauge::Draw(g, m_batteryLevel.get(), BatteryGauge::SegmentWidthFor(levelWidth), r.right - 260 + 34, by + 4,
                         d.battery);
      // The charging mark appears only in mode 0 and only when its image loaded.
      if (d.charging && d.mode == 0 && m_batteryCharging) {
        g.DrawImage(m_batteryCharging.get(), bx + bkgWidth, r.top + 26, static_cast<int>(m_batteryCharging->GetWidth()),
                    static_cast<int>(m_batteryCharging->GetHeight()));
      }
    }
    // The connection mode box.
    g.DrawRectangle(&whitePen, r.right - 150, r.top + 20, 80, 30);
    gfx::StringFormat centred(gfx::StringFormatFlagsNoWrap);
    centred.SetAlignment(gfx::StringAlignmentCenter);
    centred.SetLineAlignment(gfx::StringAlignmentCenter);
    const CString& desc = m_modeDesc[d.mode == 0 ? 0 : 1];
    g.DrawString(desc.c_str(), -1, &regular, ToRectF(r.right - 150, r.top + 20, 80, 30), &centred, &white);
    // The name line.
    gfx::StringFormat leftAligned(gfx::StringFormatFlagsNoWrap);
    leftAligned.SetAlignment(gfx::StringAlignmentNear);
    leftAligned.SetLineAlignment(gfx::StringAlignmentCenter);
    g.DrawString(d.name.c_str(), -1, &bold, ToRectF(r.left + 20, r.bottom - 40, 200, 30), &leftAligned, &white);
  }
}

void CDeviceList::DrawControl(HDC& hdc, CRect) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // exchange clears the flag as it reads it, so a Redraw that arrives during this render sets it
  // again, and the next draw renders once more.
  if (m_dirty.exchange(false) || !GetUpdate()) {
    LayoutLocked();
    PrepareMemDC(hdc, 1);
    if (GetMemDC() != nullptr) Render(GetMemDC());
  }
  BlitSlot(hdc, 0);
}

int CDeviceList::OnControlMouseMove(unsigned, CPoint pt) {
  int hover = -1;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    LayoutLocked();
    hover = m_rect.PtInRect(pt) ? HitLocked(pt) : -1;
    // Only the hovered index is recorded; Render draws no hover look, so no redraw follows.
    if (hover == m_hover) return hover >= 0 ? 1 : 0;
    m_hover = hover;
  }
  return hover >= 0 ? 1 : 0;
}

int CDeviceList::OnControlSetCursor(unsigned flags, CPoint pt) {
  int hit = -1;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    LayoutLocked();
    hit = m_rect.PtInRect(pt) ? HitLocked(pt) : -1;
  }
  SetCursorEx(hit >= 0 ? L"hand" : L"arrow");
  return MPanel::OnControlSetCursor(flags, pt);
}

int CDeviceList::OnControlLButtonDown(unsigned, CPoint pt) {
  // The press is only claimed; selection happens on release.
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int CDeviceList::OnControlLButtonUp(unsigned flags, CPoint pt) {
  int hit = -1;
  bool online = false;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    LayoutLocked();
    hit = m_rect.PtInRect(pt) ? HitLocked(pt) : -1;
    if (hit >= 0) {
      // Any drawn card is selected, but a notification is sent only for one whose state is above
      // 0.
      m_select = hit;
      online = m_devices[static_cast<std::size_t>(hit)].state > 0;
    }
  }
  // The cursor is reset to the arrow after every release.
  SetCursorEx(L"arrow");
  MPanel::OnControlSetCursor(flags, pt);
  // A release outside every card changes nothing and is not claimed.
  if (hit < 0) return 0;
  Redraw();
  if (online) SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

}  // namespace Tessel
