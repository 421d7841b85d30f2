/*
 * Holds the table of rows from which the main window's controls and its tab items are built, and
 * turns each row's rect rule into pixels. The rows come from small constexpr helpers that fill a
 * LayoutRow for each control class, and MainWindowRows and MainWindowTabs hand the two tables out
 * as spans. A caller gets the frame scale from FrameScale and, for the key page's buttons, a row
 * offset from KeyButtonRowTop, then passes both to LayoutRectOf with the client size and device
 * model. LayoutRectOf picks the geometry by the row's rule: anchored to client edges, scaled about
 * the page origin, centred, chosen by model, or shifted with the key function.
 */
#include "app/MainWindowLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Tessel::CRect;

// Images used by many rows.
constexpr const wchar_t* kBackground = L"img_area_bkg.png";
constexpr const wchar_t* kCaption = L"img_area_caption.png";
constexpr const wchar_t* kContent = L"img_area_content.png";
constexpr const wchar_t* kArea2 = L"img_area2.png";
// The plain button skin, used by every Button row and by the icon buttons with four frames.
constexpr const wchar_t* kButton = L"img_button.png";
constexpr const wchar_t* kButton2 = L"img_button2.png";
constexpr const wchar_t* kCombo = L"img_combobox.png";
constexpr const wchar_t* kEdit = L"img_edit.png";
constexpr const wchar_t* kRadio = L"btn_radiobox.png";
constexpr const wchar_t* kCheck = L"btn_checkbox.png";
constexpr const wchar_t* kHelp = L"img_help.png";
constexpr const wchar_t* kReset = L"btn_reset.png";
constexpr const wchar_t* kListBkg = L"img_list_bkg.png";
constexpr const wchar_t* kMore = L"btn_more.png";

// Page container ids, the same values as frame_id::kWindow and the page ids in MainWindowIds.h; a
// row's page says which container it is placed in.
constexpr unsigned kWindow = 0, kHome = 49, kKeys = 50, kPerf = 51, kMacro = 52, kLight = 53, kText = 54, kSet = 55;

// Shorthands for the common kinds of rows.
constexpr LayoutRow Picture(unsigned id, unsigned page, const wchar_t* skin, LayoutRect rect, int mode = -1,
                            int value = 0) {
  // The mode defaults to -1 and the value to 0, and both are stored in the row's showMode and
  // showValue. Every picture row is flagged as an area.
  return {.id = id,
          .cls = L"MPicture",
          .page = page,
          .skin = skin,
          .flags = kArea,
          .rect = rect,
          .showMode = mode,
          .showValue = value};
}
// The text is a language text id, such as 1 for frame_text::kTitle on the title row.
constexpr LayoutRow Text(unsigned id, unsigned page, int text, LayoutRect rect, int font = 0, unsigned flags = 0) {
  return {.id = id, .cls = L"MText", .page = page, .text = text, .font = font, .flags = flags, .rect = rect};
}
// Carries a fixed string in literal instead of a language text id, as in the R, G and B labels of
// the lighting page.
constexpr LayoutRow Literal(unsigned id, unsigned page, const wchar_t* title, LayoutRect rect) {
  return {.id = id, .cls = L"MText", .page = page, .rect = rect, .literal = title};
}
// Buttons always use the plain button skin with four frames. The text is a language text id.
constexpr LayoutRow Button(unsigned id, unsigned page, int text, LayoutRect rect, int font = 0, unsigned flags = 0) {
  return {.id = id,
          .cls = L"MButton",
          .page = page,
          .skin = kButton,
          .frames = 4,
          .text = text,
          .font = font,
          .flags = flags,
          .rect = rect};
}
// The tooltip is a language text id, for example 5 (frame_text::kCloseTooltip) on the close
// button.
constexpr LayoutRow ImageButton(unsigned id, unsigned page, const wchar_t* skin, int tooltip, LayoutRect rect) {
  return {.id = id, .cls = L"CImageButton", .page = page, .skin = skin, .frames = 4, .tooltip = tooltip, .rect = rect};
}
constexpr LayoutRow Help(unsigned id, unsigned page, int tooltip, LayoutRect rect) {
  return {.id = id, .cls = L"CHelpButton", .page = page, .skin = kHelp, .frames = 4, .tooltip = tooltip, .rect = rect};
}
// Radios with the same group string form one group, and a null group leaves the group unset. They
// use eight frames where buttons use four. A literal, when given, stands beside the text id: rows
// 213 and 214 pass text 0 with "1.0mm" and "2.0mm".
constexpr LayoutRow Radio(unsigned id, unsigned page, int text, const wchar_t* group, LayoutRect rect,
                          unsigned flags = 0, const wchar_t* literal = nullptr) {
  return {.id = id,
          .cls = L"CRadioButton",
          .page = page,
          .skin = kRadio,
          .frames = 8,
          .text = text,
          .flags = flags,
          .rect = rect,
          .literal = literal,
          .group = group};
}
// Check buttons use the check skin with eight frames. kChecked in flags starts them checked.
constexpr LayoutRow Check(unsigned id, unsigned page, int text, LayoutRect rect, unsigned flags = 0) {
  return {.id = id,
          .cls = L"CCheckButton",
          .page = page,
          .skin = kCheck,
          .frames = 8,
          .text = text,
          .flags = flags,
          .rect = rect};
}
constexpr LayoutRow Combo(unsigned id, unsigned page, LayoutRect rect, int font = 0, unsigned flags = 0) {
  return {.id = id,
          .cls = L"MComboBox",
          .page = page,
          .skin = kCombo,
          .frames = 4,
          .font = font,
          .flags = flags,
          .rect = rect};
}
// A non-zero cue goes into text and also sets kTitleIsCue, so the text id is shown as the edit's
// cue rather than its content. With cue 0, the flags pass through unchanged.
constexpr LayoutRow Edit(unsigned id, unsigned page, LayoutRect rect, int cue = 0, unsigned flags = 0) {
  return {.id = id,
          .cls = L"MEdit",
          .page = page,
          .skin = kEdit,
          .frames = 4,
          .text = cue,
          .flags = flags | (cue != 0 ? kTitleIsCue : 0u),
          .rect = rect};
}
// Builds a row of any control class by name. skin2 is the optional second image, such as the DPI
// slider's area image or the macro list's "more" button.
constexpr LayoutRow Control(unsigned id, const wchar_t* cls, unsigned page, LayoutRect rect,
                            const wchar_t* skin = nullptr, int frames = 1, const wchar_t* skin2 = nullptr) {
  return {.id = id, .cls = cls, .page = page, .skin = skin, .frames = frames, .rect = rect, .skin2 = skin2};
}
// Every page container is an MTabLayout placed on the window itself. Only its flags (for example
// kHiddenAtBuild) and its rect vary.
constexpr LayoutRow Page(unsigned id, LayoutRect rect, unsigned flags) {
  return {.id = id, .cls = L"MTabLayout", .page = kWindow, .flags = flags, .rect = rect};
}

// ORs a routing flag into the row's flags and keeps the flags it already has.
constexpr LayoutRow Routed(LayoutRow row, unsigned how) {
  row.flags |= how;
  return row;
}
// Marks a row with kRouteAnyCode, the way edits, lists and sliders below are wrapped.
constexpr LayoutRow AnyCode(LayoutRow row) {
  return Routed(row, kRouteAnyCode);
}

constexpr LayoutRect S(int l, int t, int r, int b) {
  return Scaled(l, t, r, b);
}
// The full rect is used on models that have the full performance options, and other is used on the
// rest. Other defaults to an empty rect, so such a row gets no place there.
constexpr LayoutRect OptionRect(CRect full, CRect other = {}) {
  return ByModel(full, other);
}

// One row per control, grouped by the page it sits on. Rows with NotPlaced get an empty rect from
// LayoutRectOf. Of the page containers, only the home page (49) and the key page (50) lack
// kHiddenAtBuild. The home page's container starts at x 10 and reaches the client bottom, while
// the other pages start at x 200 and stop 50 above it.
const LayoutRow kRows[] = {
    // ---- the frame ----
    Picture(30, kWindow, L"main_bkg.png", Anchored(At(0), At(0), FromW(0), FromH(0)), 2, 4),
    {.id = 31, .cls = L"MPicture", .page = kWindow, .flags = kArea | kHiddenAtBuild, .rect = NotPlaced()},
    Picture(32, kWindow, L"img_caption.png", Anchored(At(1), At(1), FromW(-1), At(50)), 3, 6),
    Picture(33, kWindow, L"img_caption.png", Anchored(At(1), FromH(-50), FromW(-1), FromH(-1)), 3, 6),
    Picture(47, kWindow, L"img_tab_bkg.png", Anchored(At(1), At(1), At(201), FromH(-1)), 3, 12),
    Picture(34, kWindow, L"logo/logo.png", NotPlaced()),  // placed at its image size
    Text(36, kWindow, 1, Anchored(CentreW(260, 0), At(10), CentreW(260, 260), At(40)), 18,
         kCentred | kCaptionColour | kBoldFace | kKaiFont),
    Text(37, kWindow, 0, Anchored(At(25), FromH(-38), At(185), FromH(-12)), 0, kCaptionColour),
    Text(38, kWindow, 2, Anchored(HalfW(-275), FromH(-38), HalfW(275), FromH(-12)), 0, kCentred | kCaptionColour),
    ImageButton(39, kWindow, L"sysbtn_close.png", 5, Anchored(FromW(-50), At(10), FromW(-20), At(40))),
    ImageButton(41, kWindow, L"sysbtn_maximize.png", 7, NotPlaced()),
    ImageButton(40, kWindow, L"sysbtn_min.png", 6, Anchored(FromW(-81), At(10), FromW(-51), At(40))),
    ImageButton(42, kWindow, L"sysbtn_setting.png", 11, Anchored(FromW(-112), At(10), FromW(-82), At(40))),
    {.id = 44,
     .cls = L"BatteryCtrl",
     .page = kWindow,
     .skin = L"icon/icon_battery_bkg.png",
     .rect = Anchored(FromW(-110), At(50), FromW(-15), At(80)),
     .skin2 = L"icon/icon_batteryvalue.png"},
    {.id = 45,
     .cls = L"CDeviceState",
     .page = kWindow,
     .skin = L"img_area.png",
     .frames = 4,
     .text = 50,
     .font = 14,
     .rect = NotPlaced()},
    {.id = 46,
     .cls = L"CIconButton",
     .page = kWindow,
     .skin = kButton,
     .frames = 4,
     .text = 61,
     .font = 18,
     .rect = Anchored(FromW(-150), FromH(-38), FromW(-20), FromH(-12)),
     .skin2 = L"icon/icon_arrow_up.png"},
    {.id = 48,
     .cls = L"MTabCtrl",
     .page = kWindow,
     .skin = L"img_tabitem_bkg.png",
     .frames = 4,
     .rect = Fixed(1, 120, 191, 480)},
    Page(49, Anchored(At(10), At(75), FromW(-10), FromH(-1)), 0),
    Page(50, Anchored(At(200), At(75), FromW(-1), FromH(-50)), 0),
    Page(51, Anchored(At(200), At(75), FromW(-1), FromH(-50)), kHiddenAtBuild),
    Page(52, Anchored(At(200), At(75), FromW(-1), FromH(-50)), kHiddenAtBuild),
    Page(53, Anchored(At(200), At(75), FromW(-1), FromH(-50)), kHiddenAtBuild),
    Page(54, Anchored(At(200), At(75), FromW(-1), FromH(-50)), kHiddenAtBuild),
    Page(55, Anchored(At(200), At(75), FromW(-1), FromH(-50)), kHiddenAtBuild),
    Page(56, Anchored(At(200), At(75), FromW(-1), FromH(-50)), kHiddenAtBuild),

    // ---- the home page ----
    {.id = 57,
     .cls = L"CDeviceList",
     .page = kHome,
     .skin = L"area_device.png",
     .flags = kHiddenAtBuild,
     .rect = Anchored(At(90), At(130), FromW(-60), FromH(-100)),
     .skin2 = L"device_mode.png"},
    Picture(58, kHome, L"img_area3.png", CentredScaled(390, 200, 890, 280), 3, 10),
    Text(59, kHome, 56, CentredScaled(390, 200, 890, 280), 20, kCentred | kMultiLine),
    Button(60, kHome, 723, Anchored(FromW(-170), FromH(-40), FromW(-20), FromH(-10)), 14, kCaptionColour),

    // ---- the key page ----
    Picture(64, kKeys, kBackground, S(230, 75, 725, 725)),
    Picture(65, kKeys, kCaption, NotPlaced()),
    Text(68, kKeys, 100, S(255, 80, 515, 120)),
    Control(66, L"CRoundArea", kKeys, S(230, 140, 725, 141)),
    Control(67, L"CRoundArea", kKeys, Anchored(At(470), At(140), At(471), FromH(-50))),
    Control(69, L"KeyFuncType", kKeys, S(255, 150, 475, 650)),
    Text(70, kKeys, 0, S(500, 150, 700, 180)),
    Combo(71, kKeys, S(500, 190, 700, 220)),
    Edit(73, kKeys, S(500, 190, 700, 220)),
    Combo(72, kKeys, S(500, 226, 700, 256)),
    Control(74, L"KeyFuncValue", kKeys, S(500, 190, 700, 550)),
    Button(76, kKeys, 21, KeyButtons(500, 590, 30)),
    Button(75, kKeys, 38, KeyButtons(610, 700, 30)),
    AnyCode(Edit(77, kKeys, S(500, 230, 700, 260), 162)),
    Control(78, L"MButton3", kKeys, S(500, 270, 545, 298), kButton2, 8),
    Control(79, L"MButton3", kKeys, S(551, 270, 596, 298), kButton2, 8),
    Control(80, L"MButton3", kKeys, S(602, 270, 647, 298), kButton2, 8),
    Control(81, L"MButton3", kKeys, S(653, 270, 698, 298), kButton2, 8),
    Text(83, kKeys, 215, NotPlaced()),
    Control(84, L"MButton2", kKeys, NotPlaced(), kButton2, 8),
    {.id = 82,
     .cls = L"MouseCtrl",
     .page = kKeys,
     .skin = L"img_key_bkg.png",
     .frames = 2,
     .text = 216,
     .rect = Anchored(FromW(-510), HalfH(-230), FromW(-10), HalfH(130))},
    {.id = 88, .cls = L"CTextButton", .page = kKeys, .text = 217, .rect = S(500, 440, 620, 470)},
    ImageButton(95, kKeys, L"btn_openfile.png", 0, S(670, 150, 700, 180)),
    Text(89, kKeys, 218, S(500, 250, 620, 280)),
    Radio(90, kKeys, 601, L"IDC_MACRO_RADIO_LOOP1", S(500, 285, 700, 315)),
    Radio(91, kKeys, 602, L"IDC_MACRO_RADIO_LOOP1", S(500, 320, 700, 350)),
    Radio(92, kKeys, 603, L"IDC_MACRO_RADIO_LOOP1", NotPlaced()),
    Radio(93, kKeys, 604, L"IDC_MACRO_RADIO_LOOP1", S(500, 355, 605, 385)),
    AnyCode(Edit(94, kKeys, S(640, 355, 700, 385))),
    {.id = 96, .cls = L"CTextButton", .page = kKeys, .text = 224, .rect = NotPlaced()},

    // ---- the performance page ----
    {.id = 97,
     .cls = L"MPicture",
     .page = kPerf,
     .skin = kBackground,
     .flags = kArea,
     .rect = S(230, 75, 1230, 725),
     .showMode = 4,
     .showValue = 10},
    Text(98, kPerf, 250, S(245, 75, 430, 115), 18),
    Picture(99, kPerf, kContent, S(245, 125, 1215, 385), 3, 10),
    Text(100, kPerf, 251, S(255, 135, 405, 171), 16),
    Help(101, kPerf, 252, S(495, 145, 511, 163)),
    ImageButton(102, kPerf, kReset, 253, S(1145, 143, 1165, 165)),
    Text(106, kPerf, 260, S(945, 135, 1040, 165)),
    Combo(107, kPerf, S(1045, 135, 1125, 165)),
    AnyCode(Control(103, L"DPIControl", kPerf, S(260, 175, 1190, 255))),
    AnyCode(Control(104, L"DPISlider", kPerf, S(260, 275, 1190, 355), L"img_dpi_bar.png", 1, kArea2)),
    Button(105, kPerf, 41, NotPlaced()),
    Picture(108, kPerf, kContent, S(245, 395, 1215, 490)),
    Text(109, kPerf, 255, S(255, 405, 405, 441), 16),
    Help(110, kPerf, 256, S(495, 415, 511, 431)),
    ImageButton(111, kPerf, kReset, 257, NotPlaced()),
    Control(112, L"ReporteCtrl", kPerf, S(245, 445, 1175, 481)),

    // ---- the lighting page ----
    Picture(173, kLight, kBackground, S(230, 75, 740, 665)),
    Picture(174, kLight, kCaption, NotPlaced()),
    Text(175, kLight, 265, S(245, 75, 485, 115)),
    Picture(176, kLight, kContent, S(255, 125, 725, 205)),
    Text(177, kLight, 266, S(270, 125, 440, 161)),
    ImageButton(182, kLight, kReset, 0, S(694, 134, 712, 152)),
    Combo(178, kLight, S(270, 161, 710, 191)),
    Picture(179, kLight, kContent, S(255, 215, 725, 390)),
    Text(183, kLight, 268, S(270, 235, 440, 265)),
    Control(184, L"MSlider", kLight, S(270, 265, 700, 295), L"img_slider_bar.png", 2),
    Text(185, kLight, 269, S(270, 315, 440, 345)),
    Control(186, L"MSlider", kLight, S(270, 345, 700, 375), L"img_slider_bar.png", 2),
    Text(181, kLight, 267, NotPlaced()),
    Picture(180, kLight, kContent, S(255, 400, 725, 650)),
    Text(187, kLight, 270, S(270, 420, 440, 450)),
    {.id = 188, .cls = L"CColorButton", .page = kLight, .rect = S(270, 450, 296, 476), .group = L"DEFAULTCOLOR"},
    {.id = 189, .cls = L"CColorButton", .page = kLight, .rect = S(308, 450, 334, 476), .group = L"DEFAULTCOLOR"},
    {.id = 190, .cls = L"CColorButton", .page = kLight, .rect = S(346, 450, 372, 476), .group = L"DEFAULTCOLOR"},
    {.id = 191, .cls = L"CColorButton", .page = kLight, .rect = S(384, 450, 410, 476), .group = L"DEFAULTCOLOR"},
    {.id = 192, .cls = L"CColorButton", .page = kLight, .rect = S(422, 450, 448, 476), .group = L"DEFAULTCOLOR"},
    {.id = 193, .cls = L"CColorButton", .page = kLight, .rect = S(460, 450, 486, 476), .group = L"DEFAULTCOLOR"},
    {.id = 194, .cls = L"CColorButton", .page = kLight, .rect = S(498, 450, 524, 476), .group = L"DEFAULTCOLOR"},
    {.id = 195, .cls = L"CColorButton", .page = kLight, .rect = S(536, 450, 562, 476), .group = L"DEFAULTCOLOR"},
    Text(196, kLight, 271, S(270, 500, 420, 520)),
    Literal(201, kLight, L"R", S(420, 500, 438, 520)),
    Literal(202, kLight, L"G", S(485, 500, 503, 520)),
    Literal(203, kLight, L"B", S(550, 500, 568, 520)),
    AnyCode(Edit(204, kLight, S(438, 500, 483, 520))),
    AnyCode(Edit(205, kLight, S(503, 500, 548, 520))),
    AnyCode(Edit(206, kLight, S(568, 500, 613, 520))),
    Control(197, L"PaletteBar", kLight, S(270, 536, 620, 566)),
    Control(198, L"CArea", kLight, S(625, 505, 683, 563)),
    Text(199, kLight, 272, NotPlaced()),
    Control(200, L"MSlider", kLight, NotPlaced(), L"img_slider_bar.png", 2),

    // ---- the macro page ----
    Picture(113, kMacro, kBackground, S(230, 75, 1260, 725)),
    Picture(114, kMacro, kCaption, NotPlaced()),
    Text(115, kMacro, 350, S(245, 75, 430, 115)),
    Picture(116, kMacro, kContent, S(245, 125, 540, 715)),
    Text(117, kMacro, 352, S(265, 125, 415, 161)),
    Picture(118, kMacro, kArea2, S(265, 161, 520, 651)),
    AnyCode(Control(119, L"MacroList", kMacro, S(267, 163, 518, 649), kListBkg, 2, kMore)),
    Button(120, kMacro, 353, S(265, 666, 345, 696)),
    Button(121, kMacro, 26, S(355, 666, 435, 696)),
    Button(122, kMacro, 27, S(445, 666, 525, 696)),
    Picture(123, kMacro, kContent, S(550, 125, 950, 715)),
    Text(124, kMacro, 355, S(560, 125, 700, 161)),
    Picture(125, kMacro, kArea2, S(570, 161, 930, 651)),
    Picture(126, kMacro, L"img_eventcaption.png", S(570, 161, 930, 191)),
    Text(127, kMacro, 388, S(580, 161, 650, 191)),
    Text(128, kMacro, 389, S(640, 161, 700, 191)),
    Text(129, kMacro, 390, S(700, 161, 790, 191)),
    Text(130, kMacro, 418, S(790, 161, 890, 191)),
    // The event list's menus open from its rows (right button) and their "more" buttons.
    AnyCode(Control(131, L"CRecordList", kMacro, S(572, 192, 928, 649), L"icon/icon_record.png", 4, kListBkg)),
    Button(132, kMacro, 39, NotPlaced()),
    Button(133, kMacro, 357, S(850, 666, 930, 694)),
    Button(134, kMacro, 404, S(760, 666, 840, 694)),
    Text(135, kMacro, 0, S(570, 666, 650, 694)),
    Picture(136, kMacro, kContent, S(960, 125, 1240, 715)),
    {.id = 138,
     .cls = L"CIconButton",
     .page = kMacro,
     .skin = kButton,
     .frames = 4,
     .text = 358,
     .rect = S(980, 161, 1140, 189),
     .skin2 = L"icon/icon_rec.png"},
    Text(139, kMacro, 360, S(980, 211, 1080, 241)),
    Radio(140, kMacro, 361, L"IDC_MACRO_STC_DELAYSET", NotPlaced()),
    Radio(141, kMacro, 362, L"IDC_MACRO_STC_DELAYSET", S(980, 241, 1140, 271)),
    Radio(142, kMacro, 363, L"IDC_MACRO_STC_DELAYSET", S(980, 271, 1105, 301)),
    Control(143, L"CArea", kMacro, S(1120, 273, 1231, 299)),
    AnyCode(Edit(144, kMacro, S(1120, 273, 1200, 299))),
    Text(145, kMacro, 0, S(1200, 273, 1231, 299)),
    Text(146, kMacro, 410, S(980, 425, 1180, 455)),
    Combo(147, kMacro, S(980, 455, 1180, 485)),
    Radio(148, kMacro, 415, nullptr, S(980, 495, 1160, 525)),
    Radio(149, kMacro, 416, nullptr, S(980, 531, 1160, 561)),
    Radio(150, kMacro, 417, nullptr, NotPlaced()),
    Radio(151, kMacro, 418, nullptr, NotPlaced()),
    AnyCode(Edit(152, kMacro, S(980, 595, 1180, 625))),
    AnyCode(Edit(153, kMacro, S(980, 595, 1180, 625))),
    Combo(154, kMacro, S(980, 595, 1180, 625)),
    Button(155, kMacro, 39, S(980, 645, 1090, 675)),

    // ---- the text page ----
    Picture(156, kText, kBackground, S(230, 75, 1260, 725)),
    Picture(157, kText, kCaption, NotPlaced()),
    Text(158, kText, 450, S(245, 75, 430, 115)),
    Picture(159, kText, kContent, S(245, 125, 540, 715)),
    Text(160, kText, 451, S(265, 125, 415, 161)),
    Picture(161, kText, kArea2, S(265, 161, 520, 651)),
    AnyCode(Control(162, L"MacroList", kText, S(267, 163, 518, 649), kListBkg, 2, kMore)),
    Button(163, kText, 353, S(265, 666, 345, 696)),
    Button(164, kText, 354, S(355, 666, 435, 696)),
    Picture(165, kText, kContent, S(550, 125, 950, 715)),
    Text(166, kText, 452, S(560, 125, 700, 161)),
    Picture(167, kText, kArea2, S(570, 161, 930, 651)),
    AnyCode(Edit(168, kText, S(580, 161, 928, 649), 0, kMultiLine)),
    ImageButton(169, kText, L"img_btn_abc.png", 453, S(570, 666, 600, 696)),
    Text(172, kText, 0, S(620, 666, 770, 696)),
    Button(170, kText, 404, S(760, 666, 840, 696)),
    Button(171, kText, 38, S(850, 666, 930, 696)),

    // ---- the performance options (on the performance page; placed by the model) ----
    Picture(210, kPerf, kContent, OptionRect({245, 500, 565, 600})),
    Text(211, kPerf, 501, OptionRect({255, 510, 505, 546}), 16),
    Help(212, kPerf, 502, OptionRect({495, 520, 511, 536})),
    Radio(213, kPerf, 0, L"IDC_PER_STC_LOD", OptionRect({260, 550, 370, 580}), kChecked, L"1.0mm"),
    Radio(214, kPerf, 0, L"IDC_PER_STC_LOD", OptionRect({385, 550, 495, 580}), 0, L"2.0mm"),
    Picture(221, kPerf, kContent, OptionRect({245, 610, 565, 710}, {245, 500, 565, 710})),
    Text(222, kPerf, 520, OptionRect({255, 620, 445, 656}, {255, 510, 445, 546}), 16),
    Radio(223, kPerf, 521, L"IDC_SYS_STC_SROLL", OptionRect({260, 660, 370, 690}, {260, 550, 370, 580}), kChecked),
    Radio(224, kPerf, 522, L"IDC_SYS_STC_SROLL", OptionRect({385, 660, 495, 690}, {385, 550, 495, 580})),
    Picture(225, kPerf, kContent, OptionRect({575, 500, 885, 600})),
    Text(226, kPerf, 526, OptionRect({585, 517, 785, 553}), 16),
    {.id = 227,
     .cls = L"CSwitchButton",
     .page = kPerf,
     .skin = L"img_switch_btn_off.png",
     .frames = 2,
     .flags = kChecked,
     .rect = OptionRect({725, 520, 775, 550}),
     .skin2 = L"img_switch_btn_on.png"},
    Text(228, kPerf, 527, OptionRect({585, 550, 785, 600}), 10),
    Picture(233, kPerf, kContent, OptionRect({575, 610, 885, 710}, {575, 500, 885, 710})),
    Text(234, kPerf, 530, OptionRect({585, 625, 775, 650}, {585, 515, 775, 540}), 16),
    Button(234, kPerf, 531, OptionRect({585, 660, 745, 690}, {585, 550, 745, 580}), 14),
    Picture(215, kPerf, kContent, OptionRect({895, 500, 1215, 630}, {895, 500, 1215, 630})),
    Text(216, kPerf, 503, OptionRect({905, 510, 1125, 546}, {905, 510, 1125, 546}), 16),
    Help(217, kPerf, 505, NotPlaced()),
    Check(218, kPerf, 515, OptionRect({910, 550, 1025, 580}, {910, 550, 1025, 580})),
    Check(218, kPerf, 516, OptionRect({1040, 550, 1155, 580}, {1040, 550, 1155, 580})),
    Check(218, kPerf, 517, OptionRect({910, 586, 1095, 616}, {910, 586, 1095, 616}), kChecked),
    Picture(229, kPerf, kContent, OptionRect({895, 640, 1215, 710}, {895, 640, 1215, 710})),
    Text(230, kPerf, 525, OptionRect({905, 660, 1095, 690}, {905, 660, 1095, 690}), 16),
    {.id = 231,
     .cls = L"NumberEdit",
     .page = kPerf,
     .skin = kEdit,
     .frames = 4,
     .font = 14,
     .flags = kRouteAnyCode,
     .rect = OptionRect({1095, 660, 1155, 690}, {1095, 660, 1155, 690})},

    // ---- the device settings page ----
    {.id = 207,
     .cls = L"MPicture",
     .page = kSet,
     .skin = kBackground,
     .flags = kArea,
     .rect = S(230, 75, 680, 670),
     .showMode = 4,
     .showValue = 10},
    Picture(208, kSet, kCaption, NotPlaced()),
    Text(209, kSet, 500, S(245, 75, 485, 115), 18),
    Picture(238, kSet, kContent, S(255, 125, 655, 205)),
    Picture(242, kSet, kContent, S(255, 215, 655, 295)),
    Picture(246, kSet, kContent, S(255, 305, 655, 385)),
    Picture(252, kSet, kContent, S(255, 395, 655, 475)),
    Picture(249, kSet, kContent, S(255, 485, 655, 565)),
    Text(239, kSet, 551, S(270, 147, 450, 183), 14),
    Text(240, kSet, 580, NotPlaced()),
    Button(241, kSet, 672, S(500, 147, 630, 183)),
    Text(243, kSet, 552, S(270, 237, 450, 273)),
    Text(244, kSet, 580, NotPlaced()),
    Button(245, kSet, 672, S(500, 237, 630, 273)),
    Text(247, kSet, 720, S(270, 327, 450, 363)),
    Button(248, kSet, 721, S(500, 327, 630, 363)),
    Text(253, kSet, 535, S(270, 417, 450, 453)),
    Combo(254, kSet, S(500, 417, 630, 453), 14, kCentred),
    Text(250, kSet, 558, S(270, 507, 450, 543)),
    Button(251, kSet, 559, S(500, 507, 630, 543)),
};

// Each entry gives a tab's item id, its language text id, its icon and the page container it
// shows. There are seven entries, the count that FitTabStrip's comment is about. The text tab
// (item 8) comes between macro and lighting, so item ids do not follow array order.
const TabItemRow kTabs[] = {
    {1, 71, L"icon/tab_home.png", 49},  {2, 72, L"icon/tab_key.png", 50},  {3, 73, L"icon/tab_dpi.png", 51},
    {4, 74, L"icon/tab_macro.png", 52}, {8, 77, L"icon/tab_text.png", 54}, {5, 75, L"icon/tab_light.png", 53},
    {6, 76, L"icon/tab_set.png", 55},
};

}  // namespace

// Both tables have static storage, so the returned spans stay valid for the whole program.
std::span<const LayoutRow> MainWindowRows() {
  return kRows;
}

std::span<const TabItemRow> MainWindowTabs() {
  return kTabs;
}

// Gives the offset added to the top of KeyButtons rows for a key function type. For example, types
// 0 and 8 put the rows 210 lower and types 1 and 4 put them 570 lower. Types 3 and 6, and any
// value not listed, give -1.
int KeyButtonRowTop(int functionType) {
  switch (functionType) {
    case 0:
    case 8:
      return 210;
    case 1:
    case 4:
      return 570;
    case 2:
      return 330;
    case 5:
      return 400;
    case 7:
      return 270;
    case 9:
    case 10:
    case 11:
      return 240;
    default:
      return -1;
  }
}

namespace {

// Multiplies in float and rounds to the nearest integer, with halves going away from zero. For
// example, Enlarged(1280, 1/1.5f) is lround(853.33), which gives 853, and Enlarged(100, 1.5f)
// gives 150.
int Enlarged(int value, float f) { return static_cast<int>(std::lround(static_cast<float>(value) * f)); }

// The page origin sits inside the frame, so it moves with the frame's scale f.
CRect ScaleAboutOrigin(const CRect& r, float s, float f) {
  // The page origin is enlarged by the frame scale f, while the row's distance from the origin and
  // its width and height are scaled by the page scale s. A rect therefore keeps its size relative
  // to the page and moves with the frame.
  const int left = Enlarged(kPageOriginX, f) + ScaleTerm(r.left - kPageOriginX, s);
  const int top = Enlarged(kPageOriginY, f) + ScaleTerm(r.top - kPageOriginY, s);
  return CRect(left, top, left + ScaleTerm(r.right - r.left, s), top + ScaleTerm(r.bottom - r.top, s));
}

}  // namespace

// Returns 1 when the window is not enlarged (windowScale at most 1) or the height is not positive,
// which also keeps the division below away from a zero height.
float FrameScale(double windowScale, int height) {
  if (windowScale <= 1.0 || height <= 0) return 1.0f;
  const float fit = static_cast<float>(height) / static_cast<float>(kLayoutHeight);
  // The result is at most the window's own scale, at most what the height allows, and never below
  // 1. For example, windowScale 2.0 with a height fit of 1.2 gives 1.2, and a fit of 0.9 gives
  // 1.0.
  return std::max(1.0f, std::min(static_cast<float>(windowScale), fit));
}

// devType is read only by the ByModel rule and keyRowTop only by KeyButtons. The frame scale f is
// applied by every rule except CentredScaled.
CRect LayoutRectOf(const LayoutRow& row, int width, int height, int devType, int keyRowTop, float f) {
  // The page scale comes from the height alone, so Scaled rects grow by the same factor both ways
  // whatever the width.
  const float s = static_cast<float>(height) / static_cast<float>(kLayoutHeight);
  const LayoutRect& rect = row.rect;
  switch (rect.rule) {
    case RectRule::NotPlaced:
      return CRect();
    case RectRule::Anchored: {
      // Anchored to the edges of the unscaled client area, then enlarged with it.
      const int w = Enlarged(width, 1.0f / f), h = Enlarged(height, 1.0f / f);
      // With f at 1, the anchor values are used as they are and skip the rounding step.
      if (f == 1.0f) return CRect(rect.l.Value(w, h), rect.t.Value(w, h), rect.r.Value(w, h), rect.b.Value(w, h));
      // Each edge is enlarged on its own, so width and height can differ by one pixel from a
      // rounded size.
      return CRect(Enlarged(rect.l.Value(w, h), f), Enlarged(rect.t.Value(w, h), f), Enlarged(rect.r.Value(w, h), f),
                   Enlarged(rect.b.Value(w, h), f));
    }
    case RectRule::Scaled:
      return ScaleAboutOrigin(rect.page, s, f);
    case RectRule::CentredScaled: {
      // Only the width and height of the row's rect are used for its size. Its left and right
      // positions do not matter, because the rect is centred.
      const int w = ScaleTerm(rect.page.right - rect.page.left, s);
      const int h = ScaleTerm(rect.page.bottom - rect.page.top, s);
      // Centres on the full client width with integer division. For example, width 1281 and w 500
      // give left 390. The frame scale is not applied here.
      const int left = (width - w) / 2;
      // The top is scaled from 0 rather than about the page origin. Rows 58 and 59 share one rect,
      // so the waiting text lies exactly over its background picture.
      const int top = ScaleTerm(rect.page.top, s);
      return CRect(left, top, left + w, top + h);
    }
    case RectRule::ByModel: {
      // Rows built with one rect by OptionRect get an empty other, so on models without the full
      // options they get an empty rect and no place.
      const CRect& chosen = HasFullPerformanceOptions(devType) ? rect.page : rect.other;
      if (chosen.IsRectEmpty()) return CRect();
      return ScaleAboutOrigin(chosen, s, f);
    }
    case RectRule::KeyButtons: {
      // Shifts the row down by the offset from KeyButtonRowTop before scaling, so the key page's
      // buttons follow the space that the chosen function's controls take.
      CRect r = rect.page;
      r.top += keyRowTop;
      r.bottom += keyRowTop;
      return ScaleAboutOrigin(r, s, f);
    }
  }
  // Reached only when rule holds a value outside the enumerators handled above; such a row gets an
  // empty rect.
  return CRect();
}
