/*
 * Shows one card per DPI stage in a row, each holding the stage's value and colour, and lets the
 * user select a stage and type a new value. Drawing happens at 100 % under a scale transform. Each
 * draw stores the card and value-area rectangles in the stage, so HitTest and ShowEdit can use
 * them; before the first draw both fall back to the same geometry computed from kCardPitch. The
 * value editor is a separate window, either supplied through SetEditWindow or created on first
 * use, and placed in window pixels over the selected card. Closing it sends 29 first and then
 * writes the typed value, unless the owner changed the stages while handling 29, which m_writes
 * detects.
 */
#include "tessel/controls/DPIControl.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "platform/gfx/GdiObject.h"
#include "platform/os/Format.h"
#include "platform/window/Edit.h"
#include "tessel/core/ControlFactory.h"
#include "tessel/core/MRender.h"
#include "tessel/core/Manager.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace Tessel {

TESSEL_REGISTER_CONTROL(DPIControl);

namespace {

constexpr gfx::ARGB kCardFill = 0xFF231C14;
constexpr gfx::ARGB kLabelColor = 0xFF050505;
constexpr COLORREF kEditTextColor = 0x141CFF;
constexpr COLORREF kEditBackColor = 0x141C23;
// The editor accepts at most this many characters.
constexpr int kEditLimit = 5;
constexpr unsigned kEditId = 0x7D10;

gfx::RectF RectFrom(int x, int y, int w, int h) {
  return gfx::RectF(static_cast<gfx::REAL>(x), static_cast<gfx::REAL>(y), static_cast<gfx::REAL>(w),
                    static_cast<gfx::REAL>(h));
}

// A rectangle whose two top corners are rounded.
void FillTopRounded(gfx::Graphics& g, int x, int y, int w, int h, int radius, gfx::Color color) {
  gfx::GraphicsPath path;
  const auto fx = static_cast<gfx::REAL>(x), fy = static_cast<gfx::REAL>(y);
  const auto fw = static_cast<gfx::REAL>(w), fh = static_cast<gfx::REAL>(h), d = static_cast<gfx::REAL>(radius * 2);
  path.AddArc(fx, fy, d, d, 180, 90);
  path.AddArc(fx + fw - d, fy, d, d, 270, 90);
  path.AddLine(fx + fw, fy + fh, fx, fy + fh);
  path.CloseFigure();
  gfx::SolidBrush brush(color);
  g.FillPath(&brush, &path);
}

void DrawCentred(gfx::Graphics& g, const std::wstring& text, const gfx::Font& font, const gfx::RectF& rect,
                 gfx::Color color) {
  gfx::StringFormat format(gfx::StringFormatFlagsNoWrap);
  format.SetAlignment(gfx::StringAlignmentCenter);
  format.SetLineAlignment(gfx::StringAlignmentCenter);
  gfx::SolidBrush brush(color);
  g.DrawString(text.c_str(), -1, &font, rect, &format, &brush);
}

}  // namespace

DPIControl::DPIControl(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible) {
  m_accent = Manager::GetSelectColor().ToCOLORREF();
  m_enableScroll = 0;
}

DPIControl::~DPIControl() {
  // The owned editor goes before the font it was given, so the font is not deleted while that
  // editor still exists.
  m_ownEdit.reset();
  if (m_editFont != nullptr) gfx::DeleteObject(m_editFont);
}

void DPIControl::Redraw() {
  SetUpdate(0, 0);
  UpdateControl(1);
}

int DPIControl::AddItem(int dpi, int colour) {
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    Stage stage;
    stage.dpi = dpi;
    stage.color = static_cast<COLORREF>(colour);
    m_stages.push_back(stage);
    index = static_cast<int>(m_stages.size()) - 1;
  }
  // m_writes counts changes to the stage values and to the list; HideEdit compares it to decide
  // whether its text still applies.
  ++m_writes;
  Redraw();
  return index;
}

void DPIControl::ClearList() {
  HideEdit();
  {
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    m_stages.clear();
  }
  ++m_writes;
  m_hover = -1;
  m_hoverZone = -1;
  // The selection resets to stage 0 even though the list is now empty; ShowEdit checks the range
  // before using it.
  m_selected = 0;
  Redraw();
}

void DPIControl::SetDPIValue(int index, int dpi) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    if (index < 0 || index >= static_cast<int>(m_stages.size())) return;
    m_stages[static_cast<std::size_t>(index)].dpi = dpi;
  }
  ++m_writes;
  Redraw();
}

void DPIControl::SetDPIColorValue(int index, int colour) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    if (index < 0 || index >= static_cast<int>(m_stages.size())) return;
    m_stages[static_cast<std::size_t>(index)].color = static_cast<COLORREF>(colour);
  }
  // Colour changes leave m_writes alone, so they never stop HideEdit from storing the typed value.
  Redraw();
}

int DPIControl::GetDPIValue(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
  if (index < 0) return 50;
  if (index >= static_cast<int>(m_stages.size())) return 26000;
  return m_stages[static_cast<std::size_t>(index)].dpi;
}

int DPIControl::GetDPIColorValue(int index) {
  std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
  if (index < 0 || index >= static_cast<int>(m_stages.size())) return 0;
  return static_cast<int>(m_stages[static_cast<std::size_t>(index)].color);
}

int DPIControl::GetItemCount() {
  std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
  return static_cast<int>(m_stages.size());
}

void DPIControl::SetSelectItem(int index) {
  // Ends the rename first, while m_selected still names the stage the text belongs to. The new
  // index is not range-checked here.
  HideEdit();
  m_selected = index;
  Redraw();
}

HFONT DPIControl::GetDefaultFont() {
  if (m_editFont == nullptr) {
    // Made once and reused; a negative height asks GDI for the character height rather than the
    // cell height.
    m_editFont =
        gfx::CreateFontW(-ScaledTextSize(m_fontSize), 0, 0, 0, (m_fontStyle & gfx::FontStyleBold) ? gfx::FW_BOLD : 400,
                         (m_fontStyle & gfx::FontStyleItalic) ? 1 : 0, (m_fontStyle & gfx::FontStyleUnderline) ? 1 : 0,
                         0, gfx::DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  }
  return m_editFont;
}

void DPIControl::SetEditWindow(ValueEditWnd2* edit) {
  // A supplied editor is not owned here and is not destroyed here; with none supplied, ShowEdit
  // creates one.
  m_edit = edit;
}

CString DPIControl::GetEditText() {
  // While the editor is open, its live text; otherwise the text kept when it last closed or last
  // changed.
  if (m_edit != nullptr && m_edit->IsShown()) return m_edit->GetText();
  return m_editText;
}

void DPIControl::SetEditText(const wchar_t* text) {
  m_editText = text != nullptr ? text : L"";
}

void DPIControl::ShowEdit() {
  if (m_manager == nullptr || m_manager->GetPaintWnd() == nullptr) return;
  CRect editor;
  int dpi = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    if (m_selected < 0 || m_selected >= static_cast<int>(m_stages.size())) return;
    const Stage& stage = m_stages[static_cast<std::size_t>(m_selected)];
    editor = stage.editor;
    // Before the first draw no value area is stored, so the same rectangle DrawControl would store
    // is computed here.
    if (editor.IsRectEmpty()) {
      const int x = kCardPitch * m_selected;
      editor = CRect(x + 24, 46, x + 89, 66);
    }
    dpi = stage.dpi;
  }
  // The editor is a window of its own, in the window's pixels.
  const float s = DrawScale();
  // At scale 1.5, stage 0's area (24, 46, 89, 66) becomes (36, 69, 134, 99), with halves rounded
  // away from zero; it then moves by the control's position.
  editor = CRect(static_cast<int>(std::lround(editor.left * s)), static_cast<int>(std::lround(editor.top * s)),
                 static_cast<int>(std::lround(editor.right * s)), static_cast<int>(std::lround(editor.bottom * s)));
  editor.OffsetRect(m_rect.left, m_rect.top);
  if (m_edit == nullptr) {
    m_ownEdit = std::make_unique<ValueEditWnd2>(this);
    m_edit = m_ownEdit.get();
  }
  // Created once; the colours, font, limit and margins are set only at that point. ES_NUMBER
  // limits typing to digits.
  if (!m_edit->IsCreated()) {
    if (!m_edit->Create(m_manager->GetPaintWnd(), plat::ES_CENTER | plat::ES_AUTOHSCROLL | plat::ES_NUMBER, editor,
                        kEditId)) {
      return;
    }
    m_edit->SetColors(kEditTextColor, kEditBackColor);
    m_edit->SetFont(GetDefaultFont());
    m_edit->SetLimit(kEditLimit);
    m_edit->SetMargins(2, 2);
  }
  // The stored text first, so that placing the value is not reported as typing.
  m_editText = plat::FormatW(L"%d", dpi);
  m_edit->SetText(m_editText);
  m_edit->ShowAt(editor, m_enabled != 0);
  m_focused = 1;
  // 30 goes out with the editor already open and showing the stage's value.
  SendMessageW(NOTIFY_EDIT_OPENED, 0, 0);
}

void DPIControl::HideEdit() {
  if (m_edit == nullptr || !m_edit->IsShown()) return;
  // Stage and write count are taken before 29, because the handler may select another stage or
  // change the list.
  const int stage = m_selected;
  const unsigned writes = m_writes;
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
  // The handler may have detached the editor through SetEditWindow.
  if (m_edit == nullptr) return;
  // The text is read after 29, so the handler still sees the editor open and can read its live
  // text.
  const CString text = m_edit->GetText();
  m_editText = text;
  m_edit->Hide();
  // The owner validates the typed value while it handles 29; a stage list it changed meanwhile
  // (a clamped value set, the list rebuilt) wins over the raw text.
  if (writes != m_writes || stage < 0 || stage >= GetItemCount()) return;
  const int now = GetDPIValue(stage);
  // Only a text that differs from the stage's value as printed is written: "0800" against 800 is
  // written as 800, and an empty text parses as 0.
  if (text != plat::FormatW(L"%d", now)) SetDPIValue(stage, static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)));
}

void DPIControl::OnValueEditChange(ValueEditWnd2* edit) {
  const CString text = edit->GetText();
  // Ignores reports that leave the text as stored, such as the value placed by ShowEdit.
  if (text == m_editText) return;
  m_editText = text;
  SendMessageW(NOTIFY_EDIT_CHANGED, 0, 0);
  Redraw();
}

void DPIControl::OnValueEditDone(ValueEditWnd2*, bool) {
  // The flag is not consulted: a commit and a cancel alike go through HideEdit, which stores the
  // text.
  HideEdit();
}

int DPIControl::SetControlFocus(int focus) {
  // Closes the editor before the panel changes the focus.
  if (!focus) HideEdit();
  return MPanel::SetControlFocus(focus);
}

int DPIControl::HitTest(CPoint pt, int* zone) {
  // The cards are measured at 100 %.
  const float s = DrawScale();
  // Maps back to 100 %: at scale 1.5, a point 300 pixels right of the control's left edge maps to
  // x 200.
  const CPoint local(static_cast<int>((pt.x - m_rect.left) / s), static_cast<int>((pt.y - m_rect.top) / s));
  std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
  for (std::size_t i = 0; i < m_stages.size(); ++i) {
    CRect card = m_stages[i].card;
    if (card.IsRectEmpty()) {
      const int x = kCardPitch * static_cast<int>(i);
      // The fallback before the first draw makes the card fill the control's unscaled height.
      card = CRect(x, 0, x + m_cardWidth, static_cast<int>(m_rect.Height() / s));
    }
    if (card.PtInRect(local)) {
      // Zone 0 is the top band, kBandHeight high; zone 1 is the rest of the card.
      if (zone != nullptr) *zone = local.y - card.top < kBandHeight ? 0 : 1;
      return static_cast<int>(i);
    }
  }
  if (zone != nullptr) *zone = -1;
  return -1;
}

int DPIControl::OnControlSetCursor(unsigned, CPoint pt) {
  if (!m_rect.PtInRect(pt)) return 0;
  // A hand over a card, the arrow over the gaps between cards.
  plat::SetCursor(plat::LoadCursorW(nullptr, HitTest(pt, nullptr) >= 0 ? plat::IDC_HAND : plat::IDC_ARROW));
  return 1;
}

int DPIControl::OnControlMouseMove(unsigned, CPoint pt) {
  int zone = -1;
  const int stage = m_rect.PtInRect(pt) ? HitTest(pt, &zone) : -1;
  // Redraws only when the stage or zone under the pointer changes.
  if (stage != m_hover || zone != m_hoverZone) {
    m_hover = stage;
    m_hoverZone = zone;
    Redraw();
  }
  return stage >= 0 ? 1 : 0;
}

int DPIControl::OnControlLButtonDown(unsigned, CPoint pt) {
  int zone = -1;
  const int stage = HitTest(pt, &zone);
  if (stage < 0) return 0;
  // HideEdit must run before m_selected changes, since it writes the text to the stage that
  // m_selected names.
  if (stage != m_selected) HideEdit();
  m_selected = stage;
  // A press on the band records the stage in m_colorStage.
  if (zone == 0) m_colorStage = stage;
  CRect editor;
  {
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    if (stage < static_cast<int>(m_stages.size())) editor = m_stages[static_cast<std::size_t>(stage)].editor;
  }
  editor.OffsetRect(m_rect.left, m_rect.top);
  Redraw();
  // The stored value area, offset by the control's position, is tested against the press. Before
  // the first draw it is empty, so nothing opens.
  if (editor.PtInRect(pt) && (m_edit == nullptr || !m_edit->IsShown())) ShowEdit();
  return 1;
}

int DPIControl::OnControlLButtonUp(unsigned, CPoint pt) {
  int zone = -1;
  const int stage = HitTest(pt, &zone);
  if (stage < 0) return 0;
  // A release on a card's band sends NOTIFY_SECONDARY, and elsewhere on a card NOTIFY_CLICKED; the
  // stage pressed on is not compared.
  SendMessageW(zone == 0 ? NOTIFY_SECONDARY : NOTIFY_CLICKED, 0, 0);
  return 1;
}

void DPIControl::DrawControl(HDC& hdc, CRect) {
  // Drawn at 100 % under the window's scale.
  const float s = DrawScale();
  // Height is taken in 100 % units so that, once scaled, the cards fill the control.
  const int width = m_rect.Width(), height = static_cast<int>(std::lround(m_rect.Height() / s));
  if (width <= 0 || height <= 0) return;
  if (!GetUpdate()) {
    PrepareMemDC(hdc, 1);
    HDC mem = GetMemDC();
    if (mem == nullptr) return;
    gfx::Graphics g(mem);
    g.ScaleTransform(s, s);
    g.SetSmoothingMode(gfx::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(gfx::TextRenderingHintAntiAlias);
    const gfx::Font valueFont(m_fontName.c_str(), static_cast<gfx::REAL>(m_fontSize), m_fontStyle | gfx::FontStyleBold,
                              gfx::UnitPixel);
    const gfx::Font labelFont(m_fontName.c_str(), static_cast<gfx::REAL>(m_fontSize), m_fontStyle, gfx::UnitPixel);
    const gfx::Color accent = gfx::Color::FromCOLORREF(m_accent);
    // Held for the whole loop, because drawing writes each stage's card and value-area rectangles
    // back for HitTest and ShowEdit.
    std::lock_guard<std::recursive_mutex> guard(m_stagesLock);
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
      Stage& stage = m_stages[i];
      const int index = static_cast<int>(i);
      const int x = kCardPitch * index;
      stage.card = CRect(x, 0, x + m_cardWidth, height);
      MRender::DrawRoundRectange(g, x + 1, 1, 108, height - 2, 10, gfx::Color(kCardFill));
      // The band across the top 30 units is filled with the stage's colour, fully opaque.
      FillTopRounded(g, x + 1, 1, 108, 30, 10, gfx::Color::FromCOLORREF(stage.color, 255));
      stage.editor = CRect(x + 24, 46, x + 89, 66);
      DrawCentred(g, plat::FormatW(L"%d", stage.dpi), valueFont, RectFrom(x, 30, m_cardWidth, height - 30),
                  gfx::Color(0xFFFFFFFFu));
      DrawCentred(g, plat::FormatW(L"DPI %d", index + 1), labelFont, RectFrom(x, 0, m_cardWidth, 30),
                  gfx::Color(kLabelColor));
      // The hovered card and the selected card both get the accent outline.
      if (index == m_hover || index == m_selected) {
        gfx::Pen pen(accent, 2.0f);
        gfx::GraphicsPath path;
        MRender::AddRoundRectPath(path, static_cast<gfx::REAL>(x + 1), 1, 108, static_cast<gfx::REAL>(height - 2), 10);
        g.DrawPath(&pen, &path);
      }
    }
  }
  BlitSlot(hdc, 0);
}

}  // namespace Tessel
