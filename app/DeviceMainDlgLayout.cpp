// The main window's controls: created from the layout rows (InitUI), placed (UISize) and given
// their texts again when the language changes (ApplyLanguage).
#include "app/DeviceMainDlg.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowIds.h"
#include "app/pages/DeviceSettingsPageIds.h"
#include "app/pages/PerformancePageIds.h"
#include "platform/os/Format.h"
#include "platform/os/Language.h"
#include "platform/window/DesktopScale.h"
#include "store/ProfileNames.h"
#include "store/SettingsStore.h"
#include "tessel/core/MControlFont.h"
#include "tessel/core/MPanel.h"

using Tessel::CRect;
using Tessel::MControl;
using Tessel::MControlFont;

namespace {

using namespace frame_id;
using devset_id::kMouseVersion;
using devset_id::kReceiverVersion;

// The bottom strip (33) starts this far above the window's bottom edge.
constexpr int kBottomStripHeight = 50;
// Text ids used by ApplyRowAppearance and ApplyLanguage for texts built at run time rather than
// taken from a row.
constexpr int kVersionLabelText = device_text::kVersionLabel;
constexpr int kMouseFirmwareText = device_text::kMouseFirmware;
constexpr int kReceiverFirmwareText = device_text::kReceiverFirmware;
constexpr int kWiredModeText = frame_text::kWiredMode;
constexpr int kWirelessModeText = frame_text::kWirelessMode;
constexpr unsigned kBatteryColour = 0xFF3E556Du;
constexpr const wchar_t* kKaiFace = L"楷体";

// These rules give rects that follow the page, not the frame. LayoutPages rescales fonts only for
// rows with one of these four rules.
bool IsPageRule(RectRule rule) {
  return rule == RectRule::Scaled || rule == RectRule::CentredScaled || rule == RectRule::ByModel ||
         rule == RectRule::KeyButtons;
}

// A literal wins over a language text. A row whose text is a cue gets an empty title, because
// ApplyRowAppearance hands that text to SetCueText instead. A text id of 0 also gives an empty
// title.
std::wstring RowTitle(const LayoutRow& row) {
  if (row.literal != nullptr) return row.literal;
  if (row.text != 0 && (row.flags & kTitleIsCue) == 0) return plat::LanText(row.text);
  return std::wstring();
}

}  // namespace

// The order matters. The paint manager gets the scale before any control exists. Rows come before
// tabs because BuildTabs looks up each tab's page control. The page handlers initialise only once
// their controls exist. UISize runs last, so everything is placed once after it is built.
void DeviceMainDlg::InitUI(CRect client) {
  // The scale the window was opened at holds for its life: its images are loaded at it, and
  // text sizes below are given at 100 %.
  m_frame_scale = FrameScale(plat::GetWindowScale(), client.bottom - client.top);
  GetPaintManager().SetScale(m_frame_scale);
  BuildRows();
  BuildTabs();
  for (auto& [page, handler] : m_pages) handler->InitControls();
  SelectTabIndex(0);
  UISize(client);
}

// Controls are created with an empty rect, and UISize places them later. A row with page 0 goes on
// the window itself. Any other row goes inside the MPanel with id row.page, which an earlier row
// must already have created. If that panel is missing or is not an MPanel, the row gets no control
// and is skipped.
void DeviceMainDlg::BuildRows() {
  for (const LayoutRow& row : MainWindowRows()) {
    const std::wstring title = RowTitle(row);
    const int visible = (row.flags & kHiddenAtBuild) != 0 ? 0 : 1;
    MControl* control = nullptr;
    if (row.page == 0) {
      control = (row.flags & kArea) != 0 ? CreateArea(row.cls, row.id, CRect(), title.c_str(), visible, 1)
                                         : CreateControl(row.cls, row.id, CRect(), title.c_str(), visible, 1);
    } else if (auto* page = dynamic_cast<Tessel::MPanel*>(Control(row.page))) {
      control = (row.flags & kArea) != 0 ? page->CreateArea(row.cls, row.id, CRect(), title.c_str(), visible, 1)
                                         : page->CreateControl(row.cls, row.id, CRect(), title.c_str(), visible, 1);
    }
    if (control == nullptr) continue;
    // Three lookups: row to control for layout, id to control, and id to row.
    m_row_controls[&row] = control;
    m_controls.emplace(row.id, control);
    m_id_rows.emplace(row.id, &row);
    ApplyRowAppearance(row, control);
  }
}

void DeviceMainDlg::ApplyRowAppearance(const LayoutRow& row, MControl* control) {
  // Copied to a wstring so the class can be compared with literals by ==.
  const std::wstring cls = row.cls;
  auto* font = dynamic_cast<MControlFont*>(control);
  // The named classes get their own image setup. Any other class loads row.skin only when it has a
  // skin and the control is an MControlFont.
  if (cls == L"BatteryCtrl") {
    main_controls::SetUpBattery(control, row.skin, row.skin2, L"icon/icon_charge.png", kBatteryColour);
  } else if (cls == L"CDeviceList") {
    main_controls::SetDeviceListImages(control, L"icon/icon_battery_bkg.png", L"icon/icon_batteryvalue.png",
                                       L"icon/icon_charge.png", row.skin2);
    main_controls::SetDevModeDesc(control, plat::LanText(kWiredModeText), plat::LanText(kWirelessModeText));
  } else if (cls == L"CSwitchButton") {
    main_controls::SetSwitchImages(control, row.skin, row.skin2, row.frames);
  } else if (row.skin != nullptr && font != nullptr) {
    font->SetImage(row.skin, row.frames);
  }
  // An icon is set in addition to whatever image setup a CIconButton received above.
  if (cls == L"CIconButton" && row.skin2 != nullptr) main_controls::SetIconImage(control, row.skin2, 4);
  if (row.showMode >= 0) main_controls::SetShowMode(control, row.showMode, row.showValue);
  // The two page backgrounds share the same four margins.
  if (row.id == perf_id::kBackground || row.id == devset_id::kBackground) {
    main_controls::SetShowModeMID(control, 10, 50, 260, 10);
  }
  if (row.tooltip != 0) control->SetTooltip(plat::LanText(row.tooltip).c_str());
  if ((row.flags & kTitleIsCue) != 0) main_controls::SetCueText(control, plat::LanText(row.text));
  if (row.group != nullptr) main_controls::SetGroupName(control, row.group);
  if ((row.flags & kChecked) != 0) main_controls::SetCheck(control, true);
  if ((row.flags & kMultiLine) != 0) main_controls::SetMultiLine(control);
  if (font != nullptr) {
    // A font is set only when the size is positive; otherwise the control keeps the font it was
    // created with.
    if (row.font > 0) {
      const wchar_t* face = (row.flags & kKaiFont) != 0 ? kKaiFace : m_font_name.c_str();
      font->SetFont(face, row.font, (row.flags & kBoldFace) != 0 ? gfx::FontStyleBold : gfx::FontStyleRegular);
    }
    if ((row.flags & kCentred) != 0) font->SetAlignment(1);
    if ((row.flags & kCaptionColour) != 0) font->SetTextColor(gfx::Color(m_text_colour));
  }
}

void DeviceMainDlg::BuildTabs() {
  MControl* tabs = Control(kTabs);
  // Without a tab control the pages stay without tabs, and the tab calls elsewhere turn into
  // no-ops.
  if (tabs == nullptr) return;
  main_controls::SetUpTabs(tabs);
  for (const TabItemRow& tab : MainWindowTabs()) {
    main_controls::InsertTab(tabs, tab.item, plat::LanText(tab.text), tab.icon, Control(tab.page));
  }
}

void DeviceMainDlg::SetKeyButtonRow(int functionType) {
  // A negative top means the function type has no key-button row; the current row and layout are
  // then kept.
  const int top = KeyButtonRowTop(functionType);
  if (top < 0) return;
  m_key_row_top = top;
  UISize(GetClientRectCached());
}

void DeviceMainDlg::UISize(CRect client) {
  // Returns early before BuildRows has run (no logo yet) and at zero height (minimised), so
  // m_scale is never 0.
  if (Control(kLogo) == nullptr) return;
  const int height = client.bottom - client.top;
  if (height <= 0) return;
  // A client height twice kLayoutHeight gives m_scale 2.0.
  m_scale = static_cast<float>(height) / static_cast<float>(kLayoutHeight);
  m_layout_type = GetDeviceType();
  LayoutFrame(client);
  LayoutPages(client);
  // The handlers run last so they see their controls already placed.
  for (auto& [page, handler] : m_pages) handler->Relayout();
}

void DeviceMainDlg::LayoutFrame(CRect client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  for (const LayoutRow& row : MainWindowRows()) {
    if (row.page != 0) continue;
    MControl* control = ControlOfRow(&row);
    if (control == nullptr) continue;
    // The logo takes its image's own size, set in from the top-left corner by FrameTerm(2).
    if (row.id == kLogo) {
      const auto* logo = dynamic_cast<MControlFont*>(control);
      const Tessel::CSize size = logo != nullptr ? logo->GetImageSize() : Tessel::CSize();
      // The window's images are loaded at its scale already.
      const int edge = FrameTerm(2);
      control->SetRect(CRect(edge, edge, edge + size.cx, edge + size.cy));
    } else if (row.id == kMousePicture) {
      PlaceMousePicture(width);
    } else {
      control->SetRect(LayoutRectOf(row, width, height, GetDeviceType(), m_key_row_top, m_frame_scale));
    }
  }
  // The tabs are sized before the strip is fitted, because FitTabStrip reads the rect and items
  // set here. The strip must end above the bottom strip.
  main_controls::SetUpTabs(Control(kTabs), m_frame_scale);
  main_controls::FitTabStrip(Control(kTabs), height - FrameTerm(kBottomStripHeight), m_frame_scale);
}

void DeviceMainDlg::PlaceMousePicture(int width) {
  auto* picture = dynamic_cast<MControlFont*>(Control(kMousePicture));
  if (picture == nullptr) return;
  const Tessel::CSize size = picture->GetImageSize();
  // An image not loaded (width 0 or 1) leaves the picture where it was.
  if (size.cx > 1) {
    // Anchored by its right edge, so a wider image grows to the left.
    const int right = width - FrameTerm(150), top = FrameTerm(145);
    picture->SetRect(CRect(right - size.cx, top, right, top + size.cy));
  }
}

void DeviceMainDlg::LayoutPages(CRect client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  for (const LayoutRow& row : MainWindowRows()) {
    if (row.page == 0) continue;
    MControl* control = ControlOfRow(&row);
    if (control == nullptr) continue;
    control->SetRect(LayoutRectOf(row, width, height, GetDeviceType(), m_key_row_top, m_frame_scale));
    // Only the extra growth is applied. With frame scale 1.0 and a maximised window at m_scale
    // 1.5, the factor is 1.5. A window at its opening size gives a factor of 1.0.
    if (row.font > 0 && IsPageRule(row.rect.rule)) {
      // Page text grows with the page beyond the frame's scale (a maximised window).
      if (auto* font = dynamic_cast<MControlFont*>(control)) {
        font->SetFontWidth(ScaleTerm(row.font, m_scale / m_frame_scale));
      }
    }
  }
}

void DeviceMainDlg::ApplyLanguage() {
  for (const LayoutRow& row : MainWindowRows()) {
    MControl* control = ControlOfRow(&row);
    if (control == nullptr) continue;
    // Tooltips are refreshed for every row, including rows with a literal title.
    if (row.tooltip != 0) control->SetTooltip(plat::LanText(row.tooltip).c_str());
    // Literal and text-less titles do not depend on the language.
    if (row.literal != nullptr || row.text == 0) continue;
    if ((row.flags & kTitleIsCue) != 0) {
      main_controls::SetCueText(control, plat::LanText(row.text));
    } else if (auto* font = dynamic_cast<MControlFont*>(control)) {
      font->SetTitle(plat::LanText(row.text).c_str());
    }
  }
  // Texts that show run-time values besides their language text.
  if (auto* line = dynamic_cast<MControlFont*>(Control(kVersionLine))) {
    const std::wstring version = m_catalog.SoftwareVersion();
    // With no software version known, the line stays empty instead of showing the label alone.
    line->SetTitle(version.empty()
                       ? L""
                       : plat::FormatW(L"%s: v%s", plat::LanText(kVersionLabelText).c_str(), version.c_str()).c_str());
  }
  if (auto* state = dynamic_cast<MControlFont*>(Control(kDeviceState))) {
    state->SetTitle(plat::LanText(ConnectionViewText(m_connection_view)).c_str());
  }
  // The firmware labels are rewritten only while they are shown, and the receiver label drops the
  // colon part when no version has been read.
  if (m_mouse_version_shown) {
    if (auto* label = dynamic_cast<MControlFont*>(Control(kMouseVersion))) {
      label->SetTitle(
          plat::FormatW(L"%s: %s", plat::LanText(kMouseFirmwareText).c_str(), m_protocol.MouseFirmwareVersion().c_str())
              .c_str());
    }
  }
  if (m_receiver_version_shown) {
    if (auto* label = dynamic_cast<MControlFont*>(Control(kReceiverVersion))) {
      const std::wstring version = m_protocol.ReceiverFirmwareVersion();
      label->SetTitle(
          version.empty()
              ? plat::LanText(kReceiverFirmwareText).c_str()
              : plat::FormatW(L"%s: %s", plat::LanText(kReceiverFirmwareText).c_str(), version.c_str()).c_str());
    }
  }
  // The stored name is localised again for the current language only when a profile name is
  // already shown and the store still has one.
  if (!m_profile_name.empty()) {
    std::wstring stored;
    if (m_store.GetProfileName(m_profile_id, stored)) {
      SetProfileButtonTitle(LocalizeProfileName(stored, plat::CurrentLanguage.load()));
    }
  }
  MControl* tabs = Control(kTabs);
  const auto tabRows = MainWindowTabs();
  // Tab texts are set by index, so they rely on BuildTabs having inserted the tabs in
  // MainWindowTabs order.
  for (std::size_t i = 0; i < tabRows.size(); ++i) {
    main_controls::SetTabText(tabs, static_cast<int>(i), plat::LanText(tabRows[i].text));
  }
  main_controls::SetDevModeDesc(Control(kDeviceList), plat::LanText(kWiredModeText), plat::LanText(kWirelessModeText));
  for (auto& [page, handler] : m_pages) handler->ApplyLanguage();

  // Fonts again, so a language whose texts need another face gets it; then the tabs redraw.
  for (const LayoutRow& row : MainWindowRows()) {
    // Only the face is replaced; the size and style set earlier stay.
    if (row.font <= 0) continue;
    if (auto* font = dynamic_cast<MControlFont*>(ControlOfRow(&row))) {
      font->SetFontName((row.flags & kKaiFont) != 0 ? kKaiFace : m_font_name.c_str());
    }
  }
  // Redraws the tabs so the new texts and faces show.
  if (tabs != nullptr) tabs->UpdateControl(1);
}
