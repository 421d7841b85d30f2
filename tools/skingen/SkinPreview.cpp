/*
 * Draws mock-ups of the main window from the skin's own images, so the skin can be seen in place.
 * DrawWindowPreview, DrawHomePreview and DrawKeyPagePreview each translate the canvas, build a
 * Preview, draw the shared window frame with one tab selected, then draw one page. Preview renders
 * each manifest image on first use, keeps it by name for the rest of that call, and copies parts
 * of it onto the target canvas as single frames, nine-grids, stretched pictures or cut-outs. Pages
 * mix these copies with Shapes drawing and text at fixed coordinates. The key page also reads a
 * model layout's XML text with two small string scanners to place the model picture and its
 * callouts.
 */
#include "tools/skingen/SkinPreview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/skingen/Shapes.h"
#include "tools/skingen/SkinManifest.h"
#include "tools/skingen/SkinRenderer.h"

namespace skin {

using namespace theme;

namespace {

// Holds references to the target canvas and its Cairo context, so it must not outlive the Draw
// call that creates it. Its picture cache lives and dies with it.
class Preview {
 public:
  explicit Preview(Canvas& canvas) : m_canvas(canvas), m_cr(canvas.Cr()) {}

  // The picture of a manifest entry (drawn once).
  Canvas& Picture(const std::string& name) {
    // operator[] creates an empty slot on the first lookup, and RenderPicture fills it once. The
    // name must be a manifest entry, because FindSkinImage's result is dereferenced without a
    // check.
    auto& slot = m_pictures[name];
    if (!slot) slot = RenderPicture(*FindSkinImage(name), 0);
    return *slot;
  }
  int Frames(const std::string& name) { return FindSkinImage(name)->frames; }

  // Frame `frame` of the entry stretched over the box as a nine-grid with the margins.
  void Nine(const std::string& name, int frame, double x, double y, double w, double h, double l, double t, double r,
            double b) {
    Canvas& picture = Picture(name);
    // The frame width is the whole picture's width divided by its frame count: img_button.png is
    // 240 wide with 4 frames, so sw = 60 and frame 1 starts at sx = 60.
    const double sw = static_cast<double>(picture.Width()) / Frames(name), sh = picture.Height(), sx = frame * sw;
    // Four cuts per axis: the outer edge, inside the near margin, inside the far margin, and the
    // far edge, for both source and destination. Corners are copied at 1:1, edges stretch along
    // one axis and the centre along both. For example, img_area_bkg.png with margins 10 and 260 at
    // x 230, width 1000 maps source columns 10–260 onto 240–970.
    const double srcX[4] = {sx, sx + l, sx + sw - r, sx + sw}, dstX[4] = {x, x + l, x + w - r, x + w};
    const double srcY[4] = {0, t, sh - b, sh}, dstY[4] = {y, y + t, y + h - b, y + h};
    // Nine cells, row by row. When a box is narrower than its margins, some destination widths
    // come out zero or negative, and Part skips those cells.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        Part(picture, srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row], dstX[col], dstY[row],
             dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
  }
  void Nine(const std::string& name, int frame, double x, double y, double w, double h, double corner) {
    Nine(name, frame, x, y, w, h, corner, corner, corner, corner);
  }
  // Frame `frame` at its own size.
  void Put(const std::string& name, int frame, double x, double y) {
    Canvas& picture = Picture(name);
    const double sw = static_cast<double>(picture.Width()) / Frames(name);
    // Copies one frame at 1:1 with its top-left corner at (x, y).
    Part(picture, frame * sw, 0, sw, picture.Height(), x, y, sw, picture.Height());
  }
  void Text(const std::wstring& text, double x, double y, double w, double h, double size, const Rgba& colour,
            Align align = Align::Near, bool bold = false) {
    // Fields not set here keep TextStyle's defaults.
    TextStyle style;
    style.sizePx = size;
    style.colour = colour;
    style.align = align;
    style.bold = bold;
    m_canvas.Text(text, x, y, w, h, style);
  }
  // The whole first frame of the entry scaled into the box.
  void Stretch(const std::string& name, double x, double y, double w, double h) {
    Canvas& picture = Picture(name);
    // Only frame 0 is used, scaled to any aspect; HomePage computes a size that keeps the
    // picture's proportions before calling this.
    Part(picture, 0, 0, static_cast<double>(picture.Width()) / Frames(name), picture.Height(), x, y, w, h);
  }
  // A part of the entry's picture at its own size.
  void Cut(const std::string& name, double sx, double sy, double sw, double sh, double x, double y) {
    // Copies a sub-rectangle at 1:1, for example a single battery segment.
    Part(Picture(name), sx, sy, sw, sh, x, y, sw, sh);
  }
  cairo_t* Cr() const { return m_cr; }

 private:
  void Part(Canvas& picture, double sx, double sy, double sw, double sh, double dx, double dy, double dw, double dh) {
    // Empty or negative rectangles draw nothing; this check also keeps the division by sw and sh
    // below away from zero.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // A view of just that rectangle of the picture, with its own origin at (sx, sy), so sampling
    // cannot reach neighbouring frames.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(picture.CairoSurface(), sx, sy, sw, sh);
    // The clip, transform and source change only inside save/restore, so nothing leaks into later
    // drawing.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, dx, dy, dw, dh);
    cairo_clip(m_cr);
    cairo_translate(m_cr, dx, dy);
    // Maps the sw × sh source onto the dw × dh destination; for example, a 10-pixel edge stretched
    // to 230 scales by 23.
    cairo_scale(m_cr, dw / sw, dh / sh);
    cairo_set_source_surface(m_cr, part, 0, 0);
    // Padding repeats the edge pixels beyond the part, so bilinear filtering at its borders blends
    // with real pixels instead of fading into transparency; the clip keeps the padding outside the
    // box.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    // Cairo's source reference to the sub-surface went with cairo_restore, so this releases the
    // last one held here.
    cairo_surface_destroy(part);
  }

  Canvas& m_canvas;
  cairo_t* m_cr;
  // Owning pointers keyed by manifest name; the canvases stay at fixed addresses, so references
  // returned by Picture remain valid while the Preview lives.
  std::map<std::string, std::unique_ptr<Canvas>> m_pictures;
};

// A check or radio button: its box and its title beside it.
void Choice(Preview& p, const std::string& image, int frame, const std::wstring& title, double x, double y) {
  // The 20-pixel box is placed 5 down so it sits centred in the 30-pixel text row, with the title
  // 26 to the right.
  p.Put(image, frame, x, y + 5);
  p.Text(title, x + 26, y, 120, 30, 14, kText);
}

void Area(Preview& p, const std::wstring& title, double x0, double y0, double x1, double y1) {
  // A content area with 10-pixel corners, with its title inset 10 from the top-left corner.
  p.Nine("img_area_content.png", 0, x0, y0, x1 - x0, y1 - y0, 10);
  p.Text(title, x0 + 10, y0 + 10, 300, 36, 16, kText);
}

void WindowFrame(Preview& p, int selectedTab) {
  const double W = kPreviewWidth, H = kPreviewHeight;
  p.Put("main_bkg.png", 0, 0, 0);
  // The caption and footer strips are each 49 high, inside a 1-pixel border on every side of the
  // window.
  p.Nine("img_caption.png", 0, 1, 1, W - 2, 49, 6);
  p.Nine("img_caption.png", 0, 1, H - 50, W - 2, 49, 6);
  p.Nine("img_tab_bkg.png", 0, 1, 1, 200, H - 2, 12);
  p.Put("logo/logo.png", 0, 2, 2);
  p.Text(L"ORVEK Driver", (W - 260) / 2, 10, 260, 30, 18, kText, Align::Center);
  p.Put("sysbtn_close.png", 0, W - 50, 10);
  p.Put("sysbtn_min.png", 0, W - 81, 10);
  p.Put("sysbtn_setting.png", 1, W - 112, 10);
  // The battery at four segments, charging.
  p.Put("icon/icon_battery_bkg.png", 0, W - 110, 50);
  // Segment i is cut from x = 8i of the level image, 6 wide, and placed at the body's (4, 4) plus
  // 8i, as the manifest row describes; four segments are shown.
  for (int i = 0; i < 4; ++i) p.Cut("icon/icon_batteryvalue.png", i * 8, 0, 6, 14, W - 110 + 4 + i * 8, 54);
  p.Put("icon/icon_charge.png", 0, W - 110 + 50, 51);
  p.Text(L"Version: v1.0.3", 25, H - 38, 160, 26, 13, kGlyph);
  p.Text(L"© ORVEK. All rights reserved.", W / 2 - 275, H - 38, 550, 26, 13, kGlyph, Align::Center);
  p.Nine("img_button.png", 0, W - 150, H - 38, 130, 26, 8);
  p.Put("icon/icon_arrow_up.png", 0, W - 138, H - 33);
  p.Text(L"Profile 1", W - 118, H - 38, 90, 26, 14, kText, Align::Center);

  const wchar_t* names[] = {L"Home", L"Buttons", L"Performance", L"Macros", L"Texts", L"Lighting", L"Device"};
  const char* icons[] = {"icon/tab_home.png", "icon/tab_key.png",   "icon/tab_dpi.png", "icon/tab_macro.png",
                         "icon/tab_text.png", "icon/tab_light.png", "icon/tab_set.png"};
  for (int i = 0; i < 7; ++i) {
    const double y = 120 + 60 * i;
    // Frames follow the manifest's order (normal, hover, selected, disabled): the selected tab
    // uses frame 2, the Texts tab stands in as hovered with frame 1, and the rest use frame 0.
    const int state = i == selectedTab ? 2 : i == 4 ? 1 : 0;
    p.Put("img_tabitem_bkg.png", state, 1, y);
    p.Put(icons[i], state, 36, y + 18);
    p.Text(names[i], 74, y, 116, 60, 15, state == 2 ? kAccent : (state == 1 ? kText : kGlyph.Shade(0.2)));
  }
}

void PerformancePage(Preview& p) {
  // The margins match the manifest row, so the 50-pixel title band and the wide right edge keep
  // their size while the panel stretches to 1000.
  p.Nine("img_area_bkg.png", 0, 230, 75, 1000, 650, 10, 50, 260, 10);
  p.Text(L"Performance", 245, 75, 185, 40, 18, kText);

  Area(p, L"DPI", 245, 125, 1215, 385);
  p.Put("img_help.png", 1, 495, 146);
  p.Put("btn_reset.png", 0, 1145, 144);
  p.Text(L"Stages", 945, 135, 95, 30, 14, kGlyph);
  p.Nine("img_combobox.png", 0, 1045, 135, 80, 30, 6, 6, 26, 6);
  p.Text(L"6", 1055, 135, 40, 30, 14, kText);
  const std::uint32_t colours[] = {0xFF3B30, 0xFF9F0A, 0xFFD60A, 0x30D158, 0x0A84FF, 0xBF5AF2};
  const int values[] = {400, 800, 1600, 3200, 6400, 12000};
  cairo_t* cr = p.Cr();
  for (int i = 0; i < 6; ++i) {
    // Six stage cards, 110 wide and 130 apart, starting at x = 260.
    const double x = 260 + 130 * i, y = 175, h = 80;
    // The card body is filled first; then the 29-pixel header band is clipped to the same rounded
    // path, so its top corners follow the card.
    FillRoundRect(cr, x + 1, y + 1, 108, h - 2, 10, Hex(0x231C14));
    cairo_save(cr);
    RoundRectPath(cr, x + 1, y + 1, 108, h - 2, 10);
    cairo_clip(cr);
    FillRect(cr, x + 1, y + 1, 108, 29, Hex(colours[i]));
    cairo_restore(cr);
    p.Text(L"DPI " + std::to_wstring(i + 1), x, y, 110, 30, 13, Hex(0x050505), Align::Center, true);
    p.Text(std::to_wstring(values[i]), x, y + 30, 110, h - 30, 18, kText, Align::Center, true);
    if (i == 2) StrokeRoundRect(cr, x, y, 110, h, 10, 2, kAccent);
  }
  p.Nine("img_area2.png", 0, 260, 275, 930, 80, 10);
  // 43 one-pixel ticks 18 apart from x = 340; the last one lands at 340 + 18 × 42 = 1096.
  for (int i = 0; i < 43; ++i) FillRect(cr, 260 + 80 + 18 * i, 305, 1, 15, Hex(0xFFFFFF, 0.9));
  p.Text(L"50", 270, 305, 50, 20, 12, kGlyph);
  p.Text(L"12000", 1110, 305, 55, 20, 12, kGlyph);
  // The expression is integer arithmetic: 756 × 32 / 239 is 101, so the 16-wide thumb's left edge
  // is at 433, which puts its centre at 441.
  p.Put("img_dpi_bar.png", 0, 260 + 80 + 756 * 32 / 239 - 8, 325);

  Area(p, L"Report rate", 245, 395, 1215, 490);
  p.Put("img_help.png", 0, 495, 416);
  const wchar_t* rates[] = {L"125 Hz", L"250 Hz", L"500 Hz", L"1000 Hz"};
  for (int i = 0; i < 4; ++i) {
    const double x = 245 + 11 + 130 * i, y = 445, h = 36;
    FillRoundRect(cr, x, y + 1, 108, h - 2, 10, Hex(0x231C14));
    cairo_save(cr);
    RoundRectPath(cr, x, y + 1, 108, h - 2, 10);
    cairo_clip(cr);
    // A 20-pixel accent bar on each rate chip's left end, clipped to the chip's rounded corners.
    FillRect(cr, x, y + 1, 20, h - 2, kAccentMid);
    cairo_restore(cr);
    p.Text(rates[i], x + 29, y, 80, h, 14, kText);
    if (i == 3) StrokeRoundRect(cr, x, y + 1, 108, h - 2, 10, 2, kAccent);
  }

  Area(p, L"Lift-off distance", 245, 500, 565, 600);
  // The radio strip holds four unchecked frames and then four checked ones, so frame 4 draws a
  // checked box and frames 0–3 draw unchecked ones.
  Choice(p, "btn_radiobox.png", 4, L"1.0mm", 260, 550);
  Choice(p, "btn_radiobox.png", 1, L"2.0mm", 385, 550);
  Area(p, L"Scroll direction", 245, 610, 565, 710);
  Choice(p, "btn_radiobox.png", 4, L"Normal", 260, 660);
  Choice(p, "btn_radiobox.png", 0, L"Reversed", 385, 660);
  Area(p, L"High-speed mode", 575, 500, 885, 600);
  p.Put("img_switch_btn_on.png", 0, 725, 520);
  p.Text(L"Faster reports while the mouse moves.", 585, 555, 290, 30, 11, kGlyph);
  Area(p, L"Windows pointer", 575, 610, 885, 710);
  p.Nine("img_button.png", 1, 585, 660, 160, 30, 8);
  p.Text(L"Mouse settings", 585, 660, 160, 30, 14, kText, Align::Center);
  Area(p, L"Sensor", 895, 500, 1215, 630);
  Choice(p, "btn_checkbox.png", 0, L"Ripple control", 910, 550);
  Choice(p, "btn_checkbox.png", 1, L"Angle snapping", 1040, 550);
  Choice(p, "btn_checkbox.png", 4, L"Motion sync", 910, 586);
  Area(p, L"Debounce (ms)", 895, 640, 1215, 710);
  p.Nine("img_edit.png", 0, 1095, 660, 60, 30, 6);
  p.Text(L"4", 1095, 660, 60, 30, 14, kText, Align::Center);
}

// The home page with two devices online, the first selected: the device list's cards with the
// models' pictures, batteries and connection modes.
void HomePage(Preview& p) {
  cairo_t* cr = p.Cr();
  // The list area sits 90 in from the left, 60 from the right, 130 from the top and 100 from the
  // bottom.
  const double listX = 90, listY = 130, listW = kPreviewWidth - 60 - 90, listH = kPreviewHeight - 100 - 130;
  const double cardW = 500, cardH = 400;
  const char* pictures[] = {"device/kestrel.png", "device/merlin2.png"};
  const wchar_t* names[] = {L"ORVEK Kestrel", L"ORVEK Merlin 2"};
  for (int i = 0; i < 2; ++i) {
    // The two cards are 30 apart. Subtracting 2 × 500 + 60 from the list width and halving gives
    // the first card's offset from the list's left edge.
    const double left = listX + (listW - 2 * cardW - 60) / 2 + i * (cardW + 30), top = listY + (listH - cardH) / 2;
    const double right = left + cardW, bottom = top + cardH;
    FillRoundRect(cr, left, top, cardW, cardH, 6, i == 0 ? kAccent : Hex(0x050505, 0x82 / 255.0));
    StrokeRoundRect(cr, left, top, cardW, cardH, 6, 2, Hex(0x050505, 0x82 / 255.0));
    Canvas& picture = p.Picture(pictures[i]);
    const double boxW = cardW - 100, boxH = cardH - 70;
    // Fits the picture inside the 400 × 330 box while keeping its proportions: kestrel.png at 360
    // × 510 scales by min(1.11, 0.647) = 0.647 to about 233 × 330, centred 83.5 from the box's
    // left edge.
    const double scale = std::min(boxW / picture.Width(), boxH / picture.Height());
    const double w = picture.Width() * scale, h = picture.Height() * scale;
    p.Stretch(pictures[i], left + 50 + (boxW - w) / 2, top + 50 + (boxH - h) / 2, w, h);
    p.Put("icon/icon_battery_bkg.png", 0, right - 230, top + 20);
    // The first card shows 3 battery segments and the second shows 4.
    for (int k = 0; k < 3 + i; ++k) p.Cut("icon/icon_batteryvalue.png", k * 8, 0, 6, 14, right - 226 + k * 8, top + 24);
    // With radius 0 and width 1 the inset path lies on half pixels, so on whole-pixel coordinates
    // the border covers exactly one row of pixels.
    StrokeRoundRect(cr, right - 150, top + 20, 80, 30, 0, 1, Hex(0xFFFFFF));
    p.Text(i == 0 ? L"Wireless" : L"Wired", right - 150, top + 20, 80, 30, 14, Hex(0xFFFFFF), Align::Center);
    p.Text(names[i], left + 20, bottom - 40, 200, 30, 20, Hex(0xFFFFFF), Align::Near, true);
  }
  p.Nine("img_button.png", 0, kPreviewWidth - 170, kPreviewHeight - 40, 150, 30, 8);
  p.Text(L"Pair", kPreviewWidth - 170, kPreviewHeight - 40, 150, 30, 14, kText, Align::Center);
}

// The elements <tag ...> of an XML text, each from '<' to '>'.
std::vector<std::string> Elements(const std::string& text, const std::string& tag) {
  std::vector<std::string> found;
  // Each search resumes one character past the last match, so every "<tag" occurrence is tried.
  for (std::size_t at = text.find("<" + tag); at != std::string::npos; at = text.find("<" + tag, at + 1)) {
    // The character after the tag name must be a space, '/' or '>', so looking for "key" does not
    // match a longer name that starts with "key". The end of the text counts as '>'.
    const char after = at + 1 + tag.size() < text.size() ? text[at + 1 + tag.size()] : '>';
    if (after != ' ' && after != '/' && after != '>') continue;
    const std::size_t end = text.find('>', at);
    // An element with no closing '>' ends the scan.
    if (end == std::string::npos) break;
    found.push_back(text.substr(at, end - at + 1));
  }
  return found;
}

// An attribute's value in an element, empty when it has none.
std::string Attribute(const std::string& element, const std::string& name) {
  // The leading space and the opening quote keep "name" from matching the end of a longer
  // attribute name. Only double-quoted values are found, and a value with no closing quote runs to
  // the end of the element.
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size(), end = element.find('"', start);
  return element.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The key page with the model layout's mouse picture and its callouts (key name, side, anchor
// and label point as the layout gives them; the second callout selected, as after a model is
// loaded).
void KeyPage(Preview& p, const std::string& layout) {
  const double W = kPreviewWidth, H = kPreviewHeight;
  cairo_t* cr = p.Cr();
  p.Nine("img_area_bkg.png", 0, 230, 75, 495, 650, 10, 50, 260, 10);
  p.Text(L"Buttons", 255, 80, 260, 40, 18, kText);
  FillRect(cr, 230, 140, 495, 1, kLine);
  FillRect(cr, 470, 140, 1, H - 190, kLine);
  const wchar_t* types[] = {L"Default",  L"Mouse button", L"Keyboard key",   L"Macro",         L"Multimedia",
                            L"Shortcut", L"Disabled",     L"Launch program", L"Open web page", L"Send text"};
  const char* icons[] = {"icon/keytype_0.png",  "icon/keytype_1.png", "icon/keytype_2.png", "icon/keytype_4.png",
                         "icon/keytype_6.png",  "icon/keytype_7.png", "icon/keytype_9.png", "icon/keytype_10.png",
                         "icon/keytype_11.png", "icon/keytype_12.png"};
  for (int i = 0; i < 10; ++i) {
    const double y = 150 + 40 * i;
    const bool selected = i == 1, hovered = i == 3;
    // The selected row and the hovered row both use frame 1, the strip's second state, and both
    // take the accent colour.
    p.Put(icons[i], selected || hovered ? 1 : 0, 265, y + 8);
    p.Text(types[i], 305, y, 170, 40, 14, selected || hovered ? kAccent : kText);
  }
  p.Text(L"Mouse function", 500, 150, 200, 30, 14, kGlyph);
  p.Nine("img_combobox.png", 0, 500, 190, 200, 30, 6, 6, 26, 6);
  p.Text(L"Right click", 510, 190, 160, 30, 14, kText);
  p.Nine("img_combobox.png", 1, 500, 226, 200, 30, 6, 6, 26, 6);
  p.Text(L"Double click", 510, 226, 160, 30, 14, kText);
  for (int i = 0; i < 4; ++i) {
    const wchar_t* keys[] = {L"Ctrl", L"Shift", L"Alt", L"Win"};
    // The toggle strip has four unchecked frames and then four checked ones: Shift uses frame 4,
    // the first checked state, and Alt uses frame 1, the second unchecked state.
    p.Nine("img_button2.png", i == 1 ? 4 : i == 2 ? 1 : 0, 500 + 51 * i, 270, 45, 28, 8);
    p.Text(keys[i], 500 + 51 * i, 270, 45, 28, 13, kText, Align::Center);
  }
  p.Nine("img_button.png", 0, 500, 570, 90, 30, 8);
  p.Text(L"Apply", 500, 570, 90, 30, 14, kText, Align::Center);
  p.Nine("img_button.png", 3, 610, 570, 90, 30, 8);
  p.Text(L"Cancel", 610, 570, 90, 30, 14, Hex(0x808080), Align::Center);

  // The mouse picture control and the picture the window places at top 145, 150 pixels from the
  // right edge.
  const double cx0 = W - 510, cy0 = H / 2 - 230;
  // Only layout pictures that the manifest names are drawn, right-aligned 150 pixels from the
  // window's right edge at top 145.
  for (const std::string& image : Elements(layout, "image_file")) {
    const std::string name = "device/" + Attribute(image, "mouse_img");
    if (FindSkinImage(name) != nullptr) p.Put(name, 0, W - p.Picture(name).Width() - 150, 145);
  }
  int index = 0;
  for (const std::string& key : Elements(layout, "key")) {
    int anchor = 0, point = 0, at = 0;
    // rect holds three '#'-separated integers: the anchor x, the label-point x and the y, all
    // relative to (cx0, cy0). Keys without three numbers are skipped and do not count toward
    // index.
    if (std::sscanf(Attribute(key, "rect").c_str(), "%d#%d#%d", &anchor, &point, &at) != 3) continue;
    const std::string label = Attribute(key, "name");
    // A direction of 1 puts the 66-wide box just to the right of the label point; any other value
    // puts it to the left, at lx − 67.
    const int side = std::atoi(Attribute(key, "direction").c_str());
    const double ax = cx0 + anchor, lx = cx0 + point, y = cy0 + at;
    const bool selected = index == 1;
    Line(cr, ax, y, lx, y, 2, selected ? kAccent : Hex(0xFFFFFF));
    FillCircle(cr, side == 1 ? lx - 5 + 3 : lx - 1 + 3, y, 3, selected ? kAccent : Hex(0xFFFFFF));
    const double bx = side == 1 ? lx + 1 : lx - 67;
    p.Nine("img_key_bkg.png", selected ? 1 : 0, bx, y - 13, 66, 26, 6);
    // Each byte of the label becomes one wide character.
    p.Text(std::wstring(label.begin(), label.end()), bx, y - 13, 66, 26, 11, selected ? Hex(0x050505) : kText,
           Align::Center);
    // index counts only drawn callouts, so the second valid key is shown as selected.
    ++index;
  }
}

}  // namespace

// The save, translate and restore place the mock-up at (x, y) without leaving the translation on
// the canvas. Each call builds a fresh Preview, so pictures are rendered again for every call.
void DrawWindowPreview(Canvas& canvas, double x, double y) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  Preview preview(canvas);
  // Tab 2 is selected, matching the Performance page drawn next.
  WindowFrame(preview, 2);
  PerformancePage(preview);
  cairo_restore(cr);
}

void DrawHomePreview(Canvas& canvas, double x, double y) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  Preview preview(canvas);
  WindowFrame(preview, 0);
  HomePage(preview);
  cairo_restore(cr);
}

// layout is the model layout's XML text, which KeyPage scans for image_file and key elements.
void DrawKeyPagePreview(Canvas& canvas, double x, double y, const std::string& layout) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  Preview preview(canvas);
  WindowFrame(preview, 1);
  KeyPage(preview, layout);
  cairo_restore(cr);
}

}  // namespace skin
