/*
 * Drives the lighting page. Refresh fills the mode list from the profile's stored lighting rows,
 * creating defaults when there are none. ApplyMode shows only the brightness, speed and colour
 * controls that the selected row's config_func enables, loads their values and resizes the
 * background. Slider, preset, hue bar and RGB edit notifications each rewrite the active row in
 * the store and queue the lighting device task. m_filling_edits screens out the edits' own
 * notifications while the page writes into them, and m_config_func keeps the shown mode for later
 * layout passes.
 */
#include "app/pages/LightingPage.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "app/MainWindowLayout.h"
#include "app/pages/LightingPageIds.h"
#include "platform/os/Language.h"
#include "store/SettingsStore.h"
#include "tessel/controls/CArea.h"
#include "tessel/controls/CColorButton.h"
#include "tessel/controls/MComboBox.h"
#include "tessel/controls/MEdit.h"
#include "tessel/controls/MSlider.h"
#include "tessel/controls/PaletteBar.h"
#include "tessel/core/Notifications.h"

using namespace light_id;

namespace {

// Brightness and speed sliders run 0..255 and start at 200 until a row's stored values are loaded.
constexpr int kSliderMax = 255;
constexpr int kSliderStart = 200;
constexpr int kSaturationMax = 200;
constexpr int kChannelMax = 255;
constexpr int kChannelDigits = 3;
constexpr int kBackgroundWidth = 510;
// Keeps the low 24 bits, laid out 0x00BBGGRR, with red in the lowest byte.
constexpr unsigned kColourMask = 0xFFFFFF;
constexpr const wchar_t* kSliderThumb = L"img_slider_thumb.png";

constexpr unsigned kBrightnessIds[] = {kValuesArea, kValuesLabel, kBrightnessLabel, kBrightness};
constexpr unsigned kSpeedIds[] = {kSpeedLabel, kSpeed};
// The literals 188..195 are the preset colour buttons; they are hidden and shown together with the
// other colour controls.
constexpr unsigned kColourIds[] = {kColourArea, kColourLabel, 188,      189,        190,         191,   192,
                                   193,         194,          195,      kHueBar,    kHueLabel,   kSaturationLabel,
                                   kSaturation, kPreview,     kRedLabel, kGreenLabel, kBlueLabel, kRed,
                                   kGreen,      kBlue};
// Index i is the channel stored at bit 8*i, so this order must stay red, green, blue to match
// 0x00BBGGRR.
constexpr unsigned kChannelEdits[] = {kRed, kGreen, kBlue};

// Empty or non-digit text parses as 0, so a cleared edit counts as channel 0.
int ParseNumber(const std::wstring& text) {
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

}  // namespace

// The colour bit is tested first, so config_func 0x13 gives 590, 0x01 gives 330 and 0x02 gives
// 150.
int LightingPage::BackgroundHeight(int configFunc) {
  if ((configFunc & kHasColour) != 0) return 590;
  if ((configFunc & kHasBrightness) != 0) return 330;
  return 150;
}

void LightingPage::InitControls() {
  // Each preset's colour is kPresetColours[id - kFirstPreset], so the preset id range must not be
  // longer than that array's 8 entries.
  for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
    // The dynamic_cast skips any id whose control is missing or of another kind.
    if (auto* preset = dynamic_cast<Tessel::CColorButton*>(m_host.Control(id))) {
      preset->SetColor(kPresetColours[id - kFirstPreset]);
    }
  }
  for (unsigned id : {kBrightness, kSpeed}) {
    if (auto* slider = dynamic_cast<Tessel::MSlider*>(m_host.Control(id))) {
      slider->SetRange(0, kSliderMax);
      slider->SetProgress(kSliderStart);
      slider->SetThumbImage(kSliderThumb);
    }
  }
  // The saturation slider is not shown; its full position keeps every hue saturated.
  if (auto* saturation = dynamic_cast<Tessel::MSlider*>(m_host.Control(kSaturation))) {
    saturation->SetRange(0, kSaturationMax);
    saturation->SetProgress(kSaturationMax);
  }
  if (auto* preview = dynamic_cast<Tessel::CArea*>(m_host.Control(kPreview))) {
    preview->SetTransparent(0, 0, kInitialPreview);
  }
  // Number-only with a 3-character limit lets each edit hold at most 999; OnColourEdit clamps
  // anything above 255.
  for (unsigned id : kChannelEdits) {
    if (auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(id))) {
      edit->SetNumberOnly(1);
      edit->SetLimitText(kChannelDigits);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Refresh and the mode

void LightingPage::Refresh() {
  SettingsStore& store = m_host.Store();
  const int profile = m_host.GetProfileId();
  // Creates the default rows first, so the list below is not empty for a new profile.
  if (store.CountLights(profile) < 1) store.EnsureDefaultLights(profile);
  auto* modes = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kMode));
  if (modes == nullptr) return;
  modes->DelAllItems();
  std::vector<LightData> rows;
  store.ListLights(profile, rows);
  // Item data is the row's mode, which SelectData and GetCurData use later; the label comes from
  // row.reserved as a language text id.
  for (const LightData& row : rows) modes->AddItem(plat::LanText(row.reserved).c_str(), row.mode);
  // The stored active mode is copied to the host before it is selected, and ApplyMode then reads
  // the selection back.
  m_host.SetLightMode(store.GetActiveLightMode(profile));
  modes->SelectData(m_host.GetLightMode());
  ApplyMode();
}

void LightingPage::ApplyLanguage() {
  auto* modes = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kMode));
  if (modes == nullptr) return;
  std::vector<LightData> rows;
  m_host.Store().ListLights(m_host.GetProfileId(), rows);
  // Relabels items in place by matching their data to row.mode, so the selection is kept; an item
  // with no matching row keeps its text.
  for (int i = 0; i < modes->GetItemCount(); ++i) {
    const long mode = modes->GetItemData(i);
    for (const LightData& row : rows) {
      if (row.mode == mode) modes->SetItemText(i, plat::LanText(row.reserved).c_str());
    }
  }
}

void LightingPage::ApplyMode() {
  auto* modes = dynamic_cast<Tessel::MComboBox*>(m_host.Control(kMode));
  // With nothing selected, or with no stored row for the mode, nothing is shown or stored and
  // m_config_func keeps its previous value.
  if (modes == nullptr || modes->GetCurSel() < 0) return;
  const int mode = static_cast<int>(modes->GetCurData());
  m_host.SetLightMode(mode);
  SettingsStore& store = m_host.Store();
  const int profile = m_host.GetProfileId();
  LightData row;
  if (!store.GetLight(profile, mode, row)) return;
  store.SetActiveLight(profile, mode);
  m_config_func = row.config_func;

  auto show = [this](unsigned id, bool visible) {
    if (Tessel::MControl* control = m_host.Control(id)) control->SetVisible(visible ? 1 : 0);
  };
  // Each group is shown or hidden from its bit. A slider gets the stored value only when its group
  // is visible, so a hidden slider keeps its old position.
  const bool brightness = (row.config_func & kHasBrightness) != 0;
  for (unsigned id : kBrightnessIds) show(id, brightness);
  if (auto* slider = dynamic_cast<Tessel::MSlider*>(m_host.Control(kBrightness)); slider && brightness) {
    slider->SetProgress(row.brightness);
  }
  const bool speed = (row.config_func & kHasSpeed) != 0;
  for (unsigned id : kSpeedIds) show(id, speed);
  if (auto* slider = dynamic_cast<Tessel::MSlider*>(m_host.Control(kSpeed)); slider && speed) {
    slider->SetProgress(row.speed);
  }
  const bool colour = (row.config_func & kHasColour) != 0;
  for (unsigned id : kColourIds) show(id, colour);
  if (colour) {
    FillColourEdits(static_cast<unsigned>(row.color_value) & kColourMask);
    if (auto* preview = dynamic_cast<Tessel::CArea*>(m_host.Control(kPreview))) {
      preview->SetTransparent(0, 0, static_cast<unsigned>(row.color_value) & kColourMask);
    }
  }
  // Runs after the visibility changes, so the background height follows the mode just applied.
  PlaceBackground();
}

void LightingPage::Relayout() {
  PlaceBackground();
}

// The layout gives the background its tallest size; the mode shown decides how much of it is
// used, after every layout pass.
void LightingPage::PlaceBackground() {
  // Before the first successful ApplyMode the background keeps the size the layout gave it.
  if (m_config_func < 0) return;
  Tessel::MControl* background = m_host.Control(kBackground);
  if (background == nullptr) return;
  // The layout placed it (at the page origin, enlarged with the window): only its size changes.
  const float s = m_host.GetScale();
  const Tessel::CRect placed = background->GetRect();
  background->SetRect(Tessel::CRect(placed.left, placed.top, placed.left + ScaleTerm(kBackgroundWidth, s),
                                    placed.top + ScaleTerm(BackgroundHeight(m_config_func), s)));
}

bool LightingPage::ActiveRow(LightData& row) {
  return m_host.Store().GetLight(m_host.GetProfileId(), m_host.GetLightMode(), row);
}

// ---------------------------------------------------------------------------------------------
// Notifications

long LightingPage::OnControlMessage(unsigned id, unsigned code, unsigned, long) {
  // Checked before the click test because these edits report through NOTIFY_EDIT_CHANGED; any
  // notification from them is answered 1.
  if (id == kRed || id == kGreen || id == kBlue) {
    if (code == Tessel::NOTIFY_EDIT_CHANGED) OnColourEdit(id);
    return 1;
  }
  if (code != Tessel::NOTIFY_CLICKED) return 0;
  if (id >= kFirstPreset && id <= kLastPreset) {
    OnPreset(id);
    return 1;
  }
  switch (id) {
    case kMode:
      // ApplyMode also stores the new active mode before the lighting task is queued.
      ApplyMode();
      m_host.QueueDeviceTask(DeviceTask::Lighting);
      return 1;
    case kBrightness:
    case kSpeed:
      OnValueSlider(id);
      return 1;
    case kHueBar:
    case kSaturation:
      OnHue();
      return 1;
    case kReread:
      OnReread();
      return 1;
    default:
      return 0;
  }
}

void LightingPage::OnValueSlider(unsigned id) {
  const auto* slider = dynamic_cast<Tessel::MSlider*>(m_host.Control(id));
  LightData row;
  if (slider == nullptr || !ActiveRow(row)) return;
  (id == kBrightness ? row.brightness : row.speed) = slider->GetProgress();
  m_host.Store().UpdateLight(m_host.GetProfileId(), row.mode, row);
  m_host.QueueDeviceTask(DeviceTask::Lighting);
}

void LightingPage::OnPreset(unsigned id) {
  const auto* preset = dynamic_cast<Tessel::CColorButton*>(m_host.Control(id));
  if (preset == nullptr) return;
  const unsigned colour = preset->GetColor() & kColourMask;
  FillColourEdits(colour);
  SetColour(colour);
}

void LightingPage::OnHue() {
  // Using the hue bar unchecks every preset button, because the colour then comes from the bar and
  // not from a preset.
  for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
    if (auto* preset = dynamic_cast<Tessel::CColorButton*>(m_host.Control(id))) preset->SetCheck(0);
  }
  auto* bar = dynamic_cast<Tessel::PaletteBar*>(m_host.Control(kHueBar));
  const auto* saturation = dynamic_cast<Tessel::MSlider*>(m_host.Control(kSaturation));
  if (bar == nullptr) return;
  // The bar's colour carries an alpha byte; the stored colour is the 24-bit value alone.
  const unsigned colour =
      bar->PaletteHSLToRGB(saturation != nullptr ? saturation->GetProgress() : kSaturationMax) & kColourMask;
  FillColourEdits(colour);
  SetColour(colour);
}

void LightingPage::FillColourEdits(unsigned colour) {
  // Set while the page writes the edits, so any change notification those writes raise is ignored
  // by OnColourEdit instead of storing half-written colours.
  m_filling_edits = true;
  for (int i = 0; i < 3; ++i) {
    if (auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kChannelEdits[i]))) {
      // Example: preset 0x0048FF gives red 255, green 72 (0x48) and blue 0.
      edit->SetEditText(std::to_wstring((colour >> (8 * i)) & 0xFF).c_str());
    }
  }
  m_filling_edits = false;
}

void LightingPage::OnColourEdit(unsigned id) {
  if (m_filling_edits) return;
  auto* changed = dynamic_cast<Tessel::MEdit*>(m_host.Control(id));
  if (changed == nullptr) return;
  const std::wstring text = changed->GetEditText();
  // Out-of-range text is clamped and written back under the flag: "300" becomes 255 in the edit.
  const int value = std::clamp(ParseNumber(text), 0, kChannelMax);
  if (ParseNumber(text) != value) {
    m_filling_edits = true;
    changed->SetEditText(std::to_wstring(value).c_str());
    m_filling_edits = false;
  }
  unsigned colour = 0;
  // The colour is rebuilt from all three edits, and a missing edit adds 0 for its channel.
  for (int i = 0; i < 3; ++i) {
    auto* edit = dynamic_cast<Tessel::MEdit*>(m_host.Control(kChannelEdits[i]));
    const int channel = edit != nullptr ? std::clamp(ParseNumber(edit->GetEditText()), 0, kChannelMax) : 0;
    colour |= static_cast<unsigned>(channel) << (8 * i);
  }
  SetColour(colour);
}

void LightingPage::SetColour(unsigned colour) {
  // The preview always changes, but the store and the device task change only when the active
  // mode's row exists.
  if (auto* preview = dynamic_cast<Tessel::CArea*>(m_host.Control(kPreview))) preview->SetTransparent(0, 0, colour);
  LightData row;
  if (!ActiveRow(row)) return;
  row.color_value = static_cast<int>(colour);
  m_host.Store().UpdateLight(m_host.GetProfileId(), row.mode, row);
  m_host.QueueDeviceTask(DeviceTask::Lighting);
}

void LightingPage::OnReread() {
  // Only an answer of 1 continues; the refresh flags are set before the restore task is queued.
  if (m_host.AskMessageBox(light_text::kRereadTitle, light_text::kRereadAsk, 4) != 1) return;
  m_host.SetRefreshFlags(4);
  m_host.QueueDeviceTask(DeviceTask::RestoreDefaults);
}
