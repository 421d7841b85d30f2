/*
 * Holds the skin's image table as a constant array and gives read access to it: SkinManifest
 * returns the whole array in its declared order, and FindSkinImage looks up one entry by name.
 * Each row gives the file's full size, its frame count, a description and the painter for one
 * frame. The GIF and ICO rows also give the format, and the GIFs give their picture count, delay
 * per picture and matte colour; rows that stop after the painter keep the SkinImage defaults, a
 * PNG strip. Several painters serve more than one row, such as the busy ring at two sizes and the
 * close button for two windows, because each painter is handed the frame's size in Frame. The
 * table is built at compile time with static storage, so the returned span and pointers stay valid
 * for the whole run.
 */
#include "tools/skingen/SkinManifest.h"

#include <algorithm>
#include <string>

#include "tools/skingen/BrandSkins.h"
#include "tools/skingen/ControlSkins.h"
#include "tools/skingen/IconSkins.h"
#include "tools/skingen/MouseSkins.h"
#include "tools/skingen/PanelSkins.h"

namespace skin {

namespace {

using F = SkinFormat;

// Sizes: single pictures at the size they are shown (or, for nine-grids, small sources whose
// corners the drawing keeps); strips at one frame's size times the frame count.  "nine-grid k"
// names the corner the control or window draws the picture with.
constexpr SkinImage kSkin[] = {
    // The main window's frame.
    {"main_bkg.png", 1280, 780, 1, "window background, the size of the standard window", PaintWindowBackground},
    {"img_caption.png", 40, 49, 1, "caption and footer strips, nine-grid 6", PaintCaptionStrip},
    {"img_tab_bkg.png", 200, 120, 1, "tab column, nine-grid 12", PaintTabColumn},
    {"logo/logo.png", 196, 64, 1, "emblem and word mark: main window top left, about page", PaintLogo},
    {"sysbtn_close.png", 120, 30, 4, "caption button close", PaintCaptionClose},
    {"sysbtn_min.png", 120, 30, 4, "caption button minimise", PaintCaptionMinimize},
    {"sysbtn_maximize.png", 120, 30, 4, "caption button maximise", PaintCaptionMaximize},
    {"sysbtn_restore.png", 120, 30, 4, "caption button restore (window zoomed)", PaintCaptionRestore},
    {"sysbtn_setting.png", 120, 30, 4, "caption button settings", PaintCaptionSettings},
    {"icon/icon_battery_bkg.png", 49, 22, 1, "battery body; level segments go from (4, 4) at a pitch of 8",
     PaintBatteryBody},
    {"icon/icon_batteryvalue.png", 36, 14, 1, "battery level, cut into segments 6 wide", PaintBatteryLevel},
    {"icon/icon_charge.png", 12, 20, 1, "charging bolt beside the battery", PaintChargingBolt},
    {"img_area.png", 480, 30, 4, "connection state label, nine-grid 6", PaintStateLabel},
    {"img_button.png", 240, 30, 4, "push button, nine-grid 8", PaintButton},
    {"icon/icon_arrow_up.png", 64, 16, 4, "profile button icon", PaintArrowUpIcon},
    {"img_tabitem_bkg.png", 760, 60, 4, "page tab item: normal, hover, selected, disabled", PaintTabItem},
    {"icon/tab_home.png", 96, 24, 4, "tab icon home: normal, hover, selected, disabled", PaintTabHome},
    {"icon/tab_key.png", 96, 24, 4, "tab icon buttons", PaintTabKeys},
    {"icon/tab_dpi.png", 96, 24, 4, "tab icon performance", PaintTabPerformance},
    {"icon/tab_macro.png", 96, 24, 4, "tab icon macros", PaintTabMacro},
    {"icon/tab_text.png", 96, 24, 4, "tab icon texts", PaintTabText},
    {"icon/tab_light.png", 96, 24, 4, "tab icon lighting", PaintTabLighting},
    {"icon/tab_set.png", 96, 24, 4, "tab icon device settings", PaintTabSettings},

    // Home page.
    {"area_device.png", 60, 60, 1, "device list background, nine-grid 12", PaintDeviceArea},
    {"device_mode.png", 48, 24, 2, "connection mode: by cable, through the receiver", PaintModeIcons},
    {"img_area3.png", 40, 40, 1, "waiting notice, nine-grid 10", PaintNoticeArea},

    // Pages.
    {"img_area_bkg.png", 520, 650, 1, "page panel with a 50-pixel title band; margins 10, 50, 260, 10", PaintPagePanel},
    {"img_area_caption.png", 400, 50, 1, "page title band", PaintPanelCaption},
    {"img_area_content.png", 40, 40, 1, "content area on a page, nine-grid 10", PaintContentArea},
    {"img_area2.png", 40, 40, 1, "inset well (lists, DPI slider), nine-grid 10", PaintWell},
    {"icon/keytype_0.png", 48, 24, 2, "function type default: normal, selected", PaintKeyTypeDefault},
    {"icon/keytype_1.png", 48, 24, 2, "function type mouse button", PaintKeyTypeMouse},
    {"icon/keytype_2.png", 48, 24, 2, "function type keyboard key", PaintKeyTypeKeyboard},
    {"icon/keytype_4.png", 48, 24, 2, "function type macro", PaintKeyTypeMacro},
    {"icon/keytype_6.png", 48, 24, 2, "function type multimedia", PaintKeyTypeMedia},
    {"icon/keytype_7.png", 48, 24, 2, "function type shortcut", PaintKeyTypeShortcut},
    {"icon/keytype_9.png", 48, 24, 2, "function type disabled", PaintKeyTypeDisabled},
    {"icon/keytype_10.png", 48, 24, 2, "function type launch a program", PaintKeyTypeProgram},
    {"icon/keytype_11.png", 48, 24, 2, "function type open a web page", PaintKeyTypeWebPage},
    {"icon/keytype_12.png", 48, 24, 2, "function type send a text", PaintKeyTypeText},
    {"img_combobox.png", 240, 30, 4, "combo box field; margins 6, 6, 26, 6 (drop button at the right)",
     PaintComboField},
    {"img_edit.png", 160, 30, 4, "edit field: normal, hover, focused, disabled; nine-grid 6", PaintEditField},
    {"img_button2.png", 360, 28, 8, "toggle button: four states unchecked, four checked; nine-grid 8",
     PaintToggleButton},
    {"img_key_bkg.png", 132, 26, 2, "button callout box: normal, selected; nine-grid 6", PaintCalloutBox},
    {"btn_openfile.png", 120, 30, 4, "choose a program", PaintOpenFileButton},
    {"btn_radiobox.png", 160, 20, 8, "radio button: four states unchecked, four checked", PaintRadioBox},
    {"btn_checkbox.png", 160, 20, 8, "check box: four states unchecked, four checked", PaintCheckBox},
    {"img_help.png", 64, 16, 4, "help button", PaintHelpButton},
    {"btn_reset.png", 80, 20, 4, "restore defaults", PaintResetButton},
    {"img_dpi_bar.png", 16, 13, 1, "DPI slider thumb, pointing up at the scale", PaintDpiThumb},
    {"img_switch_btn_off.png", 100, 30, 2, "switch off: normal, hover", PaintSwitchOff},
    {"img_switch_btn_on.png", 100, 30, 2, "switch on: normal, hover", PaintSwitchOn},
    {"img_slider_bar.png", 80, 30, 2, "slider: track, filled part; nine-grid 8", PaintSliderBar},
    {"img_slider_thumb.png", 30, 30, 1, "slider thumb", PaintSliderThumb},
    {"img_list_bkg.png", 500, 36, 2, "list row, stretched: normal, hovered or selected", PaintListRow},
    {"btn_more.png", 60, 20, 3, "row button: normal, hovered, selected", PaintMoreButton},
    {"img_eventcaption.png", 360, 30, 1, "macro event list header", PaintEventCaption},
    {"icon/icon_record.png", 80, 20, 4, "macro events: key, key selected, mouse button, mouse button selected",
     PaintEventIcons},
    {"icon/icon_rec.png", 64, 16, 4, "record button icon", PaintRecordIcon},
    {"icon/icon_stop_rec.png", 64, 16, 4, "record button icon while recording", PaintStopRecordIcon},
    {"img_btn_abc.png", 120, 30, 4, "open the character map", PaintCharacterMapButton},

    // Dialogs, balloons, menus.
    {"bk_prompt.png", 430, 230, 1, "message box, nine-grid 30", PaintPromptBackground},
    {"loading.gif", 100, 100, 1, "wait dialog busy ring", PaintBusyRing, F::Gif, 12, 6, 0x333333},
    {"loading/loading.gif", 64, 64, 1, "loading window busy ring", PaintBusyRing, F::Gif, 12, 6, 0x13171B},
    {"logo/logo_loading.png", 160, 48, 1, "loading window logo", PaintLoadingLogo},
    {"img_sys_close.png", 96, 24, 4, "loading window close button", PaintCaptionClose},
    {"Cindral.ico", 48, 48, 1, "tray icon", PaintTrayIcon, F::Ico},
    {"img_tip_bk.png", 40, 30, 1, "balloon, nine-grid 6", PaintTipBackground},
    {"img_tip_arrow_left.png", 7, 12, 1, "balloon arrow to the left", PaintTipArrowLeft},
    {"img_tip_arrow_right.png", 7, 12, 1, "balloon arrow to the right", PaintTipArrowRight},
    {"img_tip_arrow_top.png", 12, 7, 1, "balloon arrow upwards", PaintTipArrowTop},
    {"img_menu_bkg.png", 60, 60, 1, "context menu (near-black item text), nine-grid 8", PaintMenuBackground},
    {"img_menu_hover.png", 40, 25, 1, "context menu highlight, stretched over the item", PaintMenuHighlight},
    {"img_shadow.png", 64, 64, 1, "dialog shadow, corners 20", PaintDialogShadow},

    // Model pictures: the key page's top views and the device list's pictures.
    {"device/kestrel_top.png", 200, 300, 1, "Kestrel top view with its buttons at the layout's callouts",
     PaintKestrelTop},
    {"device/merlin_top.png", 180, 300, 1, "Merlin top view", PaintMerlinTop},
    {"device/merlin2_top.png", 190, 300, 1, "Merlin 2 top view", PaintMerlin2Top},
    {"device/hobby_top.png", 210, 300, 1, "Hobby top view", PaintHobbyTop},
    {"device/kestrel.png", 360, 510, 1, "Kestrel in the device list", PaintKestrelHero},
    {"device/merlin.png", 330, 510, 1, "Merlin in the device list", PaintMerlinHero},
    {"device/merlin2.png", 345, 510, 1, "Merlin 2 in the device list", PaintMerlin2Hero},
    {"device/hobby.png", 375, 510, 1, "Hobby in the device list", PaintHobbyHero},
};

}  // namespace

// The span covers every row of kSkin in table order. A strip's frame width is the row's width
// divided by its frames: sysbtn_close.png is 120 wide with 4 frames, so 30 pixels each, and
// img_button2.png gives 360 / 8 = 45.
std::span<const SkinImage> SkinManifest() {
  return kSkin;
}

const SkinImage* FindSkinImage(std::string_view name) {
  // The name is copied because a string_view cannot be edited in place. Backslashes become slashes
  // so that "icon\tab_home.png" matches the row "icon/tab_home.png"; case and every other
  // character must match exactly.
  std::string normal(name);
  std::replace(normal.begin(), normal.end(), '\\', '/');
  // A linear scan over the table; if two rows had the same name, the first one would be returned.
  for (const SkinImage& image : kSkin)
    if (image.name == normal) return &image;
  // Null for any name not in the table, so callers that may pass unknown names must check the
  // result.
  return nullptr;
}

}  // namespace skin
