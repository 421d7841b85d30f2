/*
 * Implements an edit-control window procedure that keeps one EditState per window in a global map,
 * created on WM_NCCREATE, removed on WM_NCDESTROY, and passed to Handle for every other message.
 * Every text change goes through ReplaceSelection, SetText or Undo; ReplaceSelection and Undo then
 * call TextChanged, which re-syncs the title, scrolls to the caret, restarts the caret blink,
 * repaints and notifies the parent. Layout is built lazily by EnsureLayout from a "shown" string
 * (password masking, with any input-method composition standing in for the selection), and cached
 * by style bits and view width. ToShown and FromShown convert between text indices and shown
 * indices wherever layout results meet the text. Paint draws from the cached layout: lines,
 * selection, composition underline, cue banner and caret.
 */
#include "platform/window/Edit.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/gfx/Gdi.h"
#include "platform/os/TextConvert.h"
#include "platform/window/Clipboard.h"
#include "platform/window/EditLayout.h"
#include "platform/window/Focus.h"
#include "platform/window/Ime.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTimer.h"

namespace plat {

namespace {

using gfx::HDC;
using gfx::HFONT;
using Brush = gfx::HBRUSH;

// Fixed colors used for painting; the parent may still change the text and background colors of
// the DC in its WM_CTLCOLOREDIT or WM_CTLCOLORSTATIC handler before Paint reads them back.
constexpr COLORREF kWindowText = 0x000000;
constexpr COLORREF kWindow = 0xFFFFFF;
constexpr COLORREF kFace = 0xF0F0F0;
constexpr COLORREF kGrayText = 0x6D6D6D;
constexpr COLORREF kHighlight = 0xD77800;  // RGB(0, 120, 215)
constexpr COLORREF kHighlightText = 0xFFFFFF;
constexpr COLORREF kInactiveHighlight = 0xD9D9D9;
constexpr wchar_t kDefaultPasswordChar = 0x25CF;  // ●
// Largest text limit; EM_LIMITTEXT maps zero, negative or larger requests to this value.
constexpr int kNoLimit = 0x7FFFFFFE;
// Lines scrolled for each WHEEL_DELTA of wheel rotation.
constexpr int kWheelLines = 3;

// A snapshot of the whole text and selection. Only one record is kept, so undo is a single step
// that toggles between two states.
struct UndoRecord {
  std::wstring text;
  int anchor = 0;
  int caret = 0;
};

// All per-window state of one edit control; Handle and the helpers mutate it directly and are not
// synchronized with each other, only the map holding it is locked.
struct EditState {
  HWND hwnd = nullptr;
  std::wstring text;
  int anchor = 0;  // the selection runs from anchor to caret
  int caret = 0;
  // Enforced by ReplaceSelection only; SetText accepts text of any length.
  int limit = EDIT_DEFAULT_LIMIT;
  int leftMargin = 0;
  int rightMargin = 0;
  HFONT font = nullptr;     // as set by WM_SETFONT (WM_GETFONT hands it back)
  HFONT ownFont = nullptr;  // a copy of it that we draw with, so the caller may delete its own
  wchar_t passwordChar = kDefaultPasswordChar;
  std::wstring cue;
  bool cueWhenFocused = false;
  bool focused = false;
  // Current blink phase, flipped by the caret timer and forced on by RestartCaret.
  bool caretOn = false;
  bool modified = false;
  bool shift = false;  // modifier state as the key messages delivered it
  bool ctrl = false;
  std::optional<UndoRecord> undo;
  bool typing = false;  // the last change was typing at the caret (the undo record grows with it)
  // An input-method composition is in progress; its text is shown in place of the selection
  // without being part of text.
  bool composing = false;
  std::wstring composition;
  // Cursor inside the composition, in characters of composition.
  int compositionCursor = 0;
  // A high surrogate from WM_CHAR waiting for its low surrogate.
  wchar_t highSurrogate = 0;
  // Horizontal scroll in pixels of content x; firstLine is the layout line at the top of the view.
  int scrollX = 0;
  int firstLine = 0;
  bool dragging = false;
  int goalX = -1;  // content x kept by vertical caret moves
  // Memory DC created in Create and used only to measure text and font metrics.
  HDC measure = nullptr;
  EditLayout layout;
  // Cache key of layout: the layout-relevant style bits and view width it was built for.
  bool layoutValid = false;
  DWORD layoutStyle = 0;
  int layoutWidth = -1;
  std::wstring shown;  // the text as laid out: password characters, the composition
  // Set by Destroy so Alive fails for a handler that still holds the state.
  bool destroyed = false;
};

// Guards only the map itself; the states are used without the lock.
std::mutex g_lock;
std::unordered_map<HWND, std::shared_ptr<EditState>>& Edits() {
  // Allocated once and never deleted, so the map is never torn down by static destructors.
  static auto* edits = new std::unordered_map<HWND, std::shared_ptr<EditState>>();
  return *edits;
}

// Returns a shared copy so the state stays alive for the caller even if Destroy erases it from the
// map meanwhile.
std::shared_ptr<EditState> StateOf(HWND hwnd) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = Edits().find(hwnd);
  return it == Edits().end() ? nullptr : it->second;
}

// Read on every use because styles can change underneath, for example through EM_SETREADONLY or
// SetWindowLongPtr from outside.
DWORD StyleOf(const EditState& s) {
  return static_cast<DWORD>(GetWindowLongPtrW(s.hwnd, GWL_STYLE));
}
bool Multiline(DWORD style) {
  return (style & ES_MULTILINE) != 0;
}
// EM_SETPASSWORDCHAR with zero clears both the character and the style, so either alone turns
// masking off.
bool Password(const EditState& s, DWORD style) {
  return (style & ES_PASSWORD) != 0 && s.passwordChar != 0;
}
int Length(const EditState& s) {
  return static_cast<int>(s.text.size());
}
int SelMin(const EditState& s) {
  return std::min(s.anchor, s.caret);
}
int SelMax(const EditState& s) {
  return std::max(s.anchor, s.caret);
}
bool Alive(const EditState& s) {
  return !s.destroyed && IsWindow(s.hwnd);
}
bool IsBlankChar(wchar_t c) {
  return c == L' ' || c == L'\t' || c == 0x3000;
}
bool IsLineBreak(wchar_t c) {
  return c == L'\r' || c == L'\n';
}

bool AllDigits(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

HFONT DrawingFont(const EditState& s) {
  return s.ownFont != nullptr ? s.ownFont : gfx::GetStockFont(gfx::DEFAULT_GUI_FONT);
}

// Sends WM_COMMAND with the control ID (cut to 16 bits) in the low word and the code in the high
// word; skipped once the window is dead or has no parent.
void Notify(EditState& s, WORD code) {
  if (!Alive(s)) return;
  HWND parent = GetParent(s.hwnd);
  if (parent == nullptr) return;
  const auto id = static_cast<int>(GetWindowLongPtrW(s.hwnd, GWLP_ID));
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id & 0xFFFF, code), reinterpret_cast<LPARAM>(s.hwnd));
}

// Characters of the text and of the text as shown (the composition stands in for the selection).
int ToShown(const EditState& s, int index) {
  // Example: selection 2..5 and composition "ab": index 1 stays 1, index 6 becomes 6 - 3 + 2 = 5,
  // and index 3, inside the replaced selection, becomes 2.
  if (!s.composing || s.composition.empty()) return index;
  const int a = SelMin(s), b = SelMax(s);
  if (index <= a) return index;
  if (index >= b) return index - (b - a) + static_cast<int>(s.composition.size());
  return a;
}

// Inverse of ToShown. With selection 2..5 and composition "ab": shown 5 becomes 5 - 2 + 3 = 6, and
// shown 3, inside the composition, becomes 2.
int FromShown(const EditState& s, int index) {
  if (!s.composing || s.composition.empty()) return index;
  const int a = SelMin(s), comp = static_cast<int>(s.composition.size());
  if (index <= a) return index;
  if (index < a + comp) return a;
  return index - comp + (SelMax(s) - a);
}

int ShownCaret(const EditState& s) {
  // While composing, the caret is the composition cursor counted from the selection start.
  if (s.composing && !s.composition.empty()) return SelMin(s) + s.compositionCursor;
  return s.caret;
}

RECT Client(const EditState& s) {
  RECT r;
  GetClientRect(s.hwnd, &r);
  return r;
}

int ViewWidth(const EditState& s) {
  const RECT c = Client(s);
  // Never below 1, even when the margins exceed the client width.
  return std::max(1, RectWidth(c) - s.leftMargin - s.rightMargin);
}

// Rebuilds only when the cache is invalid or the layout style bits or view width differ, so a
// resize rebuilds by itself. Changes to text, font, margins or composition must clear layoutValid
// explicitly or the old layout is reused.
void EnsureLayout(EditState& s) {
  const DWORD style = StyleOf(s);
  const DWORD layoutBits = style & (ES_CENTER | ES_RIGHT | ES_MULTILINE | ES_AUTOHSCROLL | ES_PASSWORD);
  const int width = ViewWidth(s);
  if (s.layoutValid && s.layoutStyle == layoutBits && s.layoutWidth == width) return;
  // Masking keeps one shown character per text character, so indices stay aligned apart from the
  // composition.
  std::wstring shown = Password(s, style) ? std::wstring(s.text.size(), s.passwordChar) : s.text;
  if (s.composing && !s.composition.empty()) {
    const std::wstring comp = Password(s, style) ? std::wstring(s.composition.size(), s.passwordChar) : s.composition;
    shown.replace(static_cast<std::size_t>(SelMin(s)), static_cast<std::size_t>(SelMax(s) - SelMin(s)), comp);
  }
  s.shown = std::move(shown);
  EditLayout::Options options;
  options.multiline = Multiline(style);
  // A multi-line field wraps unless ES_AUTOHSCROLL is set.
  options.wrap = options.multiline && (style & ES_AUTOHSCROLL) == 0;
  options.align = (style & ES_RIGHT) ? EditAlign::Right : (style & ES_CENTER) ? EditAlign::Center : EditAlign::Left;
  options.viewWidth = width;
  // The drawing font is selected only for the build and the previous font is put back.
  HFONT previous = gfx::SelectObject(s.measure, DrawingFont(s));
  s.layout.Build(s.measure, s.shown, options);
  gfx::SelectObject(s.measure, previous);
  s.layoutValid = true;
  s.layoutStyle = layoutBits;
  s.layoutWidth = width;
}

// The text area: the client rectangle less the margins; a single line sits in its middle.
RECT FormatRect(EditState& s) {
  // Calls EnsureLayout first because the line height comes from the layout.
  EnsureLayout(s);
  const RECT c = Client(s);
  RECT r{s.leftMargin, 0, s.leftMargin + ViewWidth(s), c.bottom};
  if (!Multiline(StyleOf(s))) {
    const int lineHeight = s.layout.LineHeight();
    // Example: client height 30 and line height 16 give top 7 and bottom 23; a client shorter than
    // a line gives top 0.
    r.top = std::max(0, (c.bottom - lineHeight) / 2);
    r.bottom = r.top + lineHeight;
  }
  return r;
}

int VisibleLines(EditState& s) {
  const RECT f = FormatRect(s);
  // Partial lines do not count: height 50 with line height 16 gives 3; never less than 1.
  return std::max(1, RectHeight(f) / s.layout.LineHeight());
}

// Client position of the top of the boundary before a shown character.
POINT ShownPoint(EditState& s, int shownIndex) {
  // Lines above firstLine give a y above the format rectangle.
  const RECT f = FormatRect(s);
  const int line = s.layout.LineOf(shownIndex);
  return POINT{f.left + s.layout.XOf(shownIndex) - s.scrollX, f.top + (line - s.firstLine) * s.layout.LineHeight()};
}

RECT CaretRect(EditState& s) {
  const POINT p = ShownPoint(s, ShownCaret(s));
  // The caret is one pixel wide and a full line high.
  return RECT{p.x, p.y, p.x + 1, p.y + s.layout.LineHeight()};
}

// The widest line's right edge plus one pixel for a caret after its last character, less the view
// width. Example: right 250, view 200 gives 51; never negative.
int MaxScrollX(EditState& s) {
  int right = 0;
  for (int i = 0; i < s.layout.LineCount(); ++i) right = std::max(right, s.layout.Line(i).x + s.layout.Line(i).width);
  return std::max(0, right + 1 - ViewWidth(s));
}

void ClampScroll(EditState& s) {
  EnsureLayout(s);
  const DWORD style = StyleOf(s);
  // Wrapped text never scrolls horizontally.
  const bool wraps = Multiline(style) && (style & ES_AUTOHSCROLL) == 0;
  s.scrollX = wraps ? 0 : std::clamp(s.scrollX, 0, MaxScrollX(s));
  s.firstLine = Multiline(style) ? std::clamp(s.firstLine, 0, std::max(0, s.layout.LineCount() - VisibleLines(s))) : 0;
}

// Scrolls as little as possible to bring the caret into view. Example: width 100, scrollX 0 and
// caret x 130 give scrollX 31, so the caret sits on the last visible pixel.
void ScrollToCaret(EditState& s) {
  EnsureLayout(s);
  const int caret = ShownCaret(s);
  const int width = ViewWidth(s);
  const int x = s.layout.XOf(caret);
  if (x < s.scrollX) s.scrollX = x;
  if (x > s.scrollX + width - 1) s.scrollX = x - width + 1;
  if (Multiline(StyleOf(s))) {
    const int line = s.layout.LineOf(caret);
    const int visible = VisibleLines(s);
    if (line < s.firstLine) s.firstLine = line;
    if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
  }
  ClampScroll(s);
}

void Invalidate(EditState& s) {
  // Repaints the whole client without erasing; Paint fills the background itself.
  InvalidateRect(s.hwnd, nullptr, 0);
}

// Moves the input method's composition window over the caret; does nothing unless focused.
void PlaceInputMethod(EditState& s) {
  if (!s.focused) return;
  HIMC context = ImmGetContext(s.hwnd);
  if (context == nullptr) return;
  COMPOSITIONFORM form;
  form.dwStyle = CFS_RECT;
  form.rcArea = CaretRect(s);
  form.ptCurrentPos = POINT{form.rcArea.left, form.rcArea.top};
  ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(s.hwnd, context);
}

// After a change or a caret move: the caret is shown (and blinks from now on) where it is.
void RestartCaret(EditState& s) {
  if (!s.focused) return;
  s.caretOn = true;
  // Setting the timer again with the same ID replaces it, so the blink period starts over with the
  // caret visible.
  SetTimer(s.hwnd, EDIT_CARET_TIMER, EDIT_CARET_BLINK_MS, nullptr);
  PlaceInputMethod(s);
}

// Keeps the window's stored title equal to the text, so threads other than the window's read it.
void SyncTitle(EditState& s) {
  // Calls DefWindowProcW directly, so the title is stored without re-entering this procedure's
  // WM_SETTEXT and SetText.
  DefWindowProcW(s.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
}

// A position that does not split a "\r\n" pair.
int Snap(const EditState& s, int index) {
  index = std::clamp(index, 0, Length(s));
  if (index > 0 && index < Length(s) && s.text[static_cast<std::size_t>(index) - 1] == L'\r' &&
      s.text[static_cast<std::size_t>(index)] == L'\n')
    --index;
  return index;
}

// keepGoal keeps goalX for runs of vertical moves. Any selection change ends the typing run, so
// the next typed character starts a new undo step.
void SetSelection(EditState& s, int anchor, int caret, bool keepGoal = false) {
  anchor = Snap(s, anchor);
  caret = Snap(s, caret);
  if (!keepGoal) s.goalX = -1;
  s.typing = false;
  const bool changed = anchor != s.anchor || caret != s.caret;
  s.anchor = anchor;
  s.caret = caret;
  // The shown text places the composition at the selection, so moving the selection while
  // composing moves the composition.
  if (s.composing && !s.composition.empty()) s.layoutValid = false;
  ScrollToCaret(s);
  RestartCaret(s);
  // Repaints when the selection moved, or while focused so the restarted caret appears.
  if (changed || s.focused) Invalidate(s);
}

void TextChanged(EditState& s, bool maxText) {
  // The order matters: the title is synced and the view scrolled and the caret restarted before
  // the parent hears EN_UPDATE and EN_CHANGE, and EN_MAXTEXT comes last when the insert was cut.
  s.modified = true;
  s.layoutValid = false;
  s.goalX = -1;
  SyncTitle(s);
  ScrollToCaret(s);
  RestartCaret(s);
  Invalidate(s);
  Notify(s, EN_UPDATE);
  Notify(s, EN_CHANGE);
  if (maxText) Notify(s, EN_MAXTEXT);
}

enum class Origin { User, Program };

// Replaces the selection.  The user's changes obey the read-only and number styles; every
// change obeys the limit (what does not fit is cut, and EN_MAXTEXT tells the parent).
// typing: the change extends a run of typed characters (one undo step for the run).
bool ReplaceSelection(EditState& s, std::wstring insert, Origin origin, bool undoable, bool typing = false) {
  const DWORD style = StyleOf(s);
  if (origin == Origin::User && (style & ES_READONLY)) return false;
  if (origin == Origin::User && (style & ES_NUMBER) && !AllDigits(insert)) return false;
  const int a = SelMin(s), b = SelMax(s);
  // Room left once the selection is removed. Example: limit 10, length 8, selection 2 wide gives
  // room 4, so "abcdef" becomes "abcd". A text already longer than the limit, such as from
  // WM_SETTEXT, gives zero.
  const long long room = std::max<long long>(0, static_cast<long long>(s.limit) - (Length(s) - (b - a)));
  bool cut = false;
  if (static_cast<long long>(insert.size()) > room) {
    insert.resize(static_cast<std::size_t>(room));
    if (!insert.empty() && insert.back() == L'\r') insert.pop_back();  // a line break stays whole
    cut = true;
  }
  // Nothing to do; the parent still hears EN_MAXTEXT when the insert was cut to nothing.
  if (insert.empty() && a == b) {
    if (cut) Notify(s, EN_MAXTEXT);
    return false;
  }
  if (undoable) {
    // A typed character at a collapsed caret that continues a typing run keeps the record taken
    // before the run, so one undo removes the whole run.
    if (!(typing && s.typing && a == b && s.undo)) s.undo = UndoRecord{s.text, s.anchor, s.caret};
  } else {
    // A change made without undo discards the old record, which would no longer match the text.
    s.undo.reset();
  }
  s.text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), insert);
  s.anchor = s.caret = a + static_cast<int>(insert.size());
  s.typing = typing;
  TextChanged(s, cut);
  return true;
}

// Sets anchor and caret directly, without scrolling or repainting, because ReplaceSelection does
// both. Both ends are snapped so a "\r\n" pair is never split.
bool DeleteRange(EditState& s, int from, int to) {
  if (StyleOf(s) & ES_READONLY) return false;
  from = Snap(s, from);
  to = Snap(s, to);
  if (from == to) return false;
  s.anchor = from;
  s.caret = to;
  return ReplaceSelection(s, L"", Origin::User, true);
}

// Resets caret, scroll, undo and the modified flag; the limit is not applied.
void SetText(EditState& s, const wchar_t* text) {
  s.text = text != nullptr ? text : L"";
  s.anchor = s.caret = 0;
  s.scrollX = 0;
  s.firstLine = 0;
  s.undo.reset();
  s.typing = false;
  s.modified = false;
  s.layoutValid = false;
  s.goalX = -1;
  SyncTitle(s);
  ScrollToCaret(s);
  RestartCaret(s);
  Invalidate(s);
  // As on Windows, a multi-line field does not report text set by WM_SETTEXT.
  if (!Multiline(StyleOf(s))) {
    Notify(s, EN_UPDATE);
    Notify(s, EN_CHANGE);
  }
}

// Word boundaries: runs of blanks, of word characters, of Chinese characters (one word each)
// and of other marks.
int CharClass(wchar_t c) {
  // Class 0 is blanks and line breaks, 3 comes from IsBreakAnywhereChar, 1 is letters, digits,
  // underscore and any other non-ASCII character, and 2 is the rest.
  if (IsBlankChar(c) || IsLineBreak(c)) return 0;
  if (IsBreakAnywhereChar(c)) return 3;
  if (c == L'_' || std::iswalnum(static_cast<wint_t>(c)) || c >= 0x80) return 1;
  return 2;
}

// Skips blanks and line breaks backwards, then one run of a single class. Example: in "foo  bar",
// from 8 it stops at 5; from 5 it skips the blanks to 3 and then "foo" to 0.
int WordLeft(const EditState& s, int index) {
  auto at = [&](int i) { return s.text[static_cast<std::size_t>(i)]; };
  while (index > 0 && CharClass(at(index - 1)) == 0) --index;
  if (index > 0) {
    const int cls = CharClass(at(index - 1));
    while (index > 0 && CharClass(at(index - 1)) == cls) --index;
  }
  return index;
}

// Skips the run of the class at the index, then trailing blanks, stopping at a line break.
// Example: in "foo  bar", from 0 it goes to 3 and then past the blanks to 5.
int WordRight(const EditState& s, int index) {
  const int n = Length(s);
  auto at = [&](int i) { return s.text[static_cast<std::size_t>(i)]; };
  if (index < n) {
    const int cls = CharClass(at(index));
    while (index < n && CharClass(at(index)) == cls) ++index;
  }
  while (index < n && CharClass(at(index)) == 0 && !IsLineBreak(at(index))) ++index;
  return index;
}

// Steps over a "\r\n" pair as one position; PrevIndex does the same backwards.
int NextIndex(const EditState& s, int index) {
  if (index >= Length(s)) return Length(s);
  if (s.text[static_cast<std::size_t>(index)] == L'\r' && index + 1 < Length(s) &&
      s.text[static_cast<std::size_t>(index) + 1] == L'\n')
    return index + 2;
  return index + 1;
}

int PrevIndex(const EditState& s, int index) {
  if (index <= 0) return 0;
  if (index >= 2 && s.text[static_cast<std::size_t>(index) - 1] == L'\n' &&
      s.text[static_cast<std::size_t>(index) - 2] == L'\r')
    return index - 2;
  return index - 1;
}

// The character nearest to a client point.
int HitTest(EditState& s, POINT pt) {
  const RECT f = FormatRect(s);
  int line = 0;
  if (Multiline(StyleOf(s))) {
    const int dy = pt.y - f.top;
    line = s.firstLine + (dy < 0 ? -1 : dy / s.layout.LineHeight());
    line = std::clamp(line, 0, s.layout.LineCount() - 1);
  }
  return FromShown(s, s.layout.IndexAt(line, pt.x - f.left + s.scrollX));
}

void Copy(EditState& s) {
  // Nothing is copied from a password field or from an empty selection.
  if (SelMin(s) == SelMax(s) || Password(s, StyleOf(s))) return;
  SetClipboardText(s.text.substr(static_cast<std::size_t>(SelMin(s)), static_cast<std::size_t>(SelMax(s) - SelMin(s))));
}

void Cut(EditState& s) {
  const DWORD style = StyleOf(s);
  // Cut does nothing in a password or read-only field, so nothing reaches the clipboard there
  // either.
  if (SelMin(s) == SelMax(s) || Password(s, style) || (style & ES_READONLY)) return;
  Copy(s);
  ReplaceSelection(s, L"", Origin::User, true);
}

void Paste(EditState& s) {
  // Goes through ReplaceSelection as a user change, so read-only, ES_NUMBER and the limit apply.
  std::wstring text = GetClipboardText();
  if (!Multiline(StyleOf(s))) {
    // A single-line field takes the first line.
    const std::size_t end = text.find_first_of(L"\r\n");
    if (end != std::wstring::npos) text.resize(end);
  }
  if (text.empty()) return;
  ReplaceSelection(s, std::move(text), Origin::User, true);
}

bool Undo(EditState& s) {
  // The record is swapped with the current state, so a second undo brings the change back.
  if (!s.undo || (StyleOf(s) & ES_READONLY)) return false;
  UndoRecord redo{s.text, s.anchor, s.caret};
  s.text = std::move(s.undo->text);
  // The text is restored first so Snap checks the positions against the restored text.
  s.anchor = Snap(s, s.undo->anchor);
  s.caret = Snap(s, s.undo->caret);
  s.undo = std::move(redo);  // undoing again brings the change back
  s.typing = false;
  TextChanged(s, false);
  return true;
}

// goalX is taken from the caret on the first move of a run and reused, so the caret keeps its
// column across short lines. At the first or last line nothing changes.
void MoveVertically(EditState& s, int lines, bool extend) {
  EnsureLayout(s);
  const int caret = ShownCaret(s);
  if (s.goalX < 0) s.goalX = s.layout.XOf(caret);
  const int from = s.layout.LineOf(caret);
  const int to = std::clamp(from + lines, 0, s.layout.LineCount() - 1);
  if (to == from) return;
  const int target = FromShown(s, s.layout.IndexAt(to, s.goalX));
  SetSelection(s, extend ? s.anchor : target, target, true);
}

int LineEnd(EditState& s, int index) {
  EnsureLayout(s);
  const EditLine& line = s.layout.Line(s.layout.LineOf(ToShown(s, index)));
  // When next equals end before the end of the shown text, that end is also the next line's first
  // position, so the caret steps one character back to stay on this line.
  const bool wrapped = line.next == line.end && line.end < s.layout.TextLength();
  return FromShown(s, wrapped && line.end > line.start ? line.end - 1 : line.end);
}

int LineStart(EditState& s, int index) {
  EnsureLayout(s);
  return FromShown(s, s.layout.Line(s.layout.LineOf(ToShown(s, index))).start);
}

// The modifier flags are updated before the composition check so they stay right while the input
// method takes the other keys.
void KeyDown(EditState& s, UINT vk) {
  if (vk == VK_SHIFT) s.shift = true;
  if (vk == VK_CONTROL) s.ctrl = true;
  if (s.composing && !s.composition.empty()) return;  // the input method has the keys
  const bool shift = s.shift, ctrl = s.ctrl;
  const bool multi = Multiline(StyleOf(s));
  const bool selected = SelMin(s) != SelMax(s);
  // With Shift the anchor stays and only the caret moves, extending the selection.
  auto moveTo = [&](int pos) { SetSelection(s, shift ? s.anchor : pos, pos); };
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      if (vk == VK_UP && multi) {
        MoveVertically(s, -1, shift);
      } else if (selected && !shift && !ctrl) {
        moveTo(SelMin(s));
      } else {
        moveTo(ctrl ? WordLeft(s, s.caret) : PrevIndex(s, s.caret));
      }
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (vk == VK_DOWN && multi) {
        MoveVertically(s, 1, shift);
      } else if (selected && !shift && !ctrl) {
        moveTo(SelMax(s));
      } else {
        moveTo(ctrl ? WordRight(s, s.caret) : NextIndex(s, s.caret));
      }
      break;
    case VK_HOME:
      moveTo(ctrl || !multi ? 0 : LineStart(s, s.caret));
      break;
    case VK_END:
      moveTo(ctrl || !multi ? Length(s) : LineEnd(s, s.caret));
      break;
    case VK_PRIOR:
      if (multi) MoveVertically(s, -VisibleLines(s), shift);
      break;
    case VK_NEXT:
      if (multi) MoveVertically(s, VisibleLines(s), shift);
      break;
    case VK_DELETE:
      // Shift+Delete cuts, Ctrl+Delete deletes to the next word end, and plain Delete removes a
      // selection or the next character ("\r\n" as one).
      if (shift && !ctrl) {
        Cut(s);
      } else if (selected) {
        DeleteRange(s, SelMin(s), SelMax(s));
      } else {
        DeleteRange(s, s.caret, ctrl ? WordRight(s, s.caret) : NextIndex(s, s.caret));
      }
      break;
    case VK_INSERT:
      if (ctrl && !shift) Copy(s);
      if (shift && !ctrl) Paste(s);
      break;
    default:
      break;
  }
}

// Example of joining a surrogate pair: high 0xD83D then low 0xDE00 give 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600. A low surrogate without a pending high one is dropped, and any other character
// clears a pending high surrogate.
void Char(EditState& s, wchar_t c) {
  if (c >= 0xD800 && c <= 0xDBFF) {
    s.highSurrogate = c;
    return;
  }
  if (c >= 0xDC00 && c <= 0xDFFF) {
    if (s.highSurrogate == 0) return;
    c = static_cast<wchar_t>(0x10000 + ((s.highSurrogate - 0xD800) << 10) + (c - 0xDC00));
  }
  s.highSurrogate = 0;
  const bool multi = Multiline(StyleOf(s));
  switch (c) {
    case 0x01:
      SetSelection(s, 0, Length(s));
      return;  // Ctrl+A
    case 0x03:
      Copy(s);
      return;  // Ctrl+C
    case 0x16:
      Paste(s);
      return;  // Ctrl+V
    case 0x18:
      Cut(s);
      return;  // Ctrl+X
    case 0x1A:
      Undo(s);
      return;   // Ctrl+Z
    case 0x08:  // Backspace
      if (SelMin(s) != SelMax(s)) {
        DeleteRange(s, SelMin(s), SelMax(s));
      } else {
        DeleteRange(s, PrevIndex(s, s.caret), s.caret);
      }
      return;
    case 0x7F:  // Ctrl+Backspace: the word before the caret
      if (SelMin(s) != SelMax(s)) {
        DeleteRange(s, SelMin(s), SelMax(s));
      } else {
        DeleteRange(s, WordLeft(s, s.caret), s.caret);
      }
      return;
    case L'\r':
    case L'\n':
      // Enter inserts "\r\n" as its own undo step; a single-line field ignores Enter and Tab.
      if (multi) ReplaceSelection(s, L"\r\n", Origin::User, true);
      return;
    case L'\t':
      if (multi) ReplaceSelection(s, L"\t", Origin::User, true, true);
      return;
    default:
      // Other control characters are dropped; printable ones extend the typing run.
      if (c < 0x20) return;
      ReplaceSelection(s, std::wstring(1, c), Origin::User, true, true);
      return;
  }
}

void ReadComposition(EditState& s) {
  HIMC context = ImmGetContext(s.hwnd);
  if (context == nullptr) return;
  // The input method reports sizes in bytes, so the buffer holds half as many UTF-16 units.
  const LONG_PTR bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
  std::u16string units(static_cast<std::size_t>(std::max<LONG_PTR>(bytes, 0)) / sizeof(char16_t), u'\0');
  if (!units.empty())
    ImmGetCompositionStringW(context, GCS_COMPSTR, units.data(), static_cast<DWORD>(units.size() * sizeof(char16_t)));
  const auto cursorUnits =
      static_cast<std::size_t>(std::max<LONG_PTR>(0, ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0)));
  ImmReleaseContext(s.hwnd, context);
  s.composition = FromUtf16(units);
  // The cursor is reported in UTF-16 units; converting the prefix before it and taking its length
  // turns it into characters of composition.
  s.compositionCursor =
      static_cast<int>(FromUtf16(std::u16string_view(units).substr(0, std::min(cursorUnits, units.size()))).size());
  s.compositionCursor = std::clamp(s.compositionCursor, 0, static_cast<int>(s.composition.size()));
}

void SetFont(EditState& s, HFONT font) {
  // The caller's handle is kept only for WM_GETFONT; drawing uses a copy made from its LOGFONTW.
  // If the font is null or cannot be read, ownFont stays null and drawing falls back to the
  // default GUI font.
  s.font = font;
  if (s.ownFont != nullptr) gfx::DeleteObject(s.ownFont);
  s.ownFont = nullptr;
  gfx::LOGFONTW lf;
  if (font != nullptr && gfx::GetObjectW(font, sizeof lf, &lf) == static_cast<int>(sizeof lf))
    s.ownFont = gfx::CreateFontIndirectW(&lf);
  s.layoutValid = false;
  ScrollToCaret(s);
  PlaceInputMethod(s);
  Invalidate(s);
}

void SetMargins(EditState& s, WPARAM flags, LPARAM value) {
  if (flags == EC_USEFONTINFO) {
    // A third of the average character width on each side.
    gfx::TEXTMETRICW tm;
    HFONT previous = gfx::SelectObject(s.measure, DrawingFont(s));
    gfx::GetTextMetricsW(s.measure, &tm);
    gfx::SelectObject(s.measure, previous);
    // Example: an average character width of 7 gives margins of 2.
    s.leftMargin = s.rightMargin = static_cast<int>(tm.tmAveCharWidth / 3);
  } else {
    // Otherwise the low word of value is the left margin and the high word the right, each applied
    // only when its flag is set.
    if (flags & EC_LEFTMARGIN) s.leftMargin = std::max(0, static_cast<int>(LOWORD(static_cast<std::uintptr_t>(value))));
    if (flags & EC_RIGHTMARGIN)
      s.rightMargin = std::max(0, static_cast<int>(HIWORD(static_cast<std::uintptr_t>(value))));
  }
  s.layoutValid = false;
  ScrollToCaret(s);
  Invalidate(s);
}

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  if (IsRectEmpty(&r)) return;
  // A brush is created and deleted on every call.
  Brush brush = gfx::CreateSolidBrush(color);
  gfx::FillRect(dc, &r, brush);
  gfx::DeleteObject(brush);
}

// Fills the background, then per visible line draws the text, overlays the selection by refilling
// its rectangle and redrawing the text clipped to it, and underlines the composition; the cue
// banner and caret come last.
void Paint(EditState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.hwnd, &ps);
  if (dc == nullptr) return;
  EnsureLayout(s);
  const DWORD style = StyleOf(s);
  const RECT client = Client(s);
  const bool disabled = !IsWindowEnabled(s.hwnd);
  const bool quiet = disabled || (style & ES_READONLY);

  gfx::SetTextColor(dc, disabled ? kGrayText : kWindowText);
  gfx::SetBkColor(dc, quiet ? kFace : kWindow);
  gfx::SetBkMode(dc, gfx::OPAQUE);
  gfx::SelectObject(dc, DrawingFont(s));
  Brush background = nullptr;
  if (HWND parent = GetParent(s.hwnd)) {
    // The parent's reply brush, if any, paints the background; otherwise the background color left
    // in the DC (possibly changed by the parent) is used.
    background = reinterpret_cast<Brush>(SendMessageW(parent, quiet ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                      reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.hwnd)));
  }
  const COLORREF textColor = gfx::GetTextColor(dc);
  if (background != nullptr) {
    gfx::FillRect(dc, &client, background);
  } else {
    FillColor(dc, client, gfx::GetBkColor(dc));
  }
  // Selected again after the parent's handler, which may have selected another font into the DC.
  gfx::SelectObject(dc, DrawingFont(s));
  // Transparent from here on, so text drawn over the selection fill keeps the fill.
  gfx::SetBkMode(dc, gfx::TRANSPARENT);

  const RECT f = FormatRect(s);
  const int lineHeight = s.layout.LineHeight();
  const bool composing = s.composing && !s.composition.empty();
  // While composing no selection is shown; the composition underline marks it instead.
  const int selA = composing ? 0 : ToShown(s, SelMin(s)), selB = composing ? 0 : ToShown(s, SelMax(s));
  const bool showSelection = selA < selB && (s.focused || (style & ES_NOHIDESEL));
  const int compA = SelMin(s), compB = SelMin(s) + static_cast<int>(s.composition.size());

  const int level = gfx::SaveDC(dc);
  // Clips only left and right to the text area; lines keep their full height.
  gfx::IntersectClipRect(dc, f.left, 0, f.right, client.bottom);
  for (int i = s.firstLine; i < s.layout.LineCount(); ++i) {
    const int y = f.top + (i - s.firstLine) * lineHeight;
    if (y >= client.bottom) break;
    const EditLine& line = s.layout.Line(i);
    const int x = f.left + line.x - s.scrollX;
    const wchar_t* chars = s.shown.data() + line.start;
    const auto count = static_cast<UINT>(line.end - line.start);
    gfx::ExtTextOutW(dc, x, y, 0, nullptr, chars, count, nullptr);
    auto span = [&](int a, int b, bool throughBreak) {
      RECT r{f.left + s.layout.XOf(a) - s.scrollX, y, f.left + s.layout.XOf(b) - s.scrollX, y + lineHeight};
      if (throughBreak) r.right += std::max(2, lineHeight / 4);  // the selected line break
      return r;
    };
    // An empty overlap gives an empty rectangle and is skipped. The extra width for the line break
    // is added only when the selection goes past this line's end and break characters follow it.
    if (showSelection && selA <= line.end && selB > line.start) {
      const int a = std::max(selA, line.start), b = std::min(selB, line.end);
      const RECT r = span(a, b, selB > line.end && line.next > line.end);
      if (!IsRectEmpty(&r)) {
        FillColor(dc, r, s.focused ? kHighlight : kInactiveHighlight);
        const int inner = gfx::SaveDC(dc);
        gfx::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        gfx::SetTextColor(dc, s.focused ? kHighlightText : textColor);
        gfx::ExtTextOutW(dc, x, y, 0, nullptr, chars, count, nullptr);
        gfx::RestoreDC(dc, inner);
      }
    }
    if (composing && compA < line.end && compB > line.start) {
      RECT r = span(std::max(compA, line.start), std::min(compB, line.end), false);
      // A one-pixel underline along the bottom of the line.
      r.top = r.bottom - 1;
      FillColor(dc, r, textColor);
    }
  }
  // The cue shows only on an empty field without a composition, and while focused only if asked
  // for by EM_SETCUEBANNER.
  if (s.text.empty() && !composing && !s.cue.empty() && (!s.focused || s.cueWhenFocused)) {
    SIZE extent;
    gfx::GetTextExtentPoint32W(dc, s.cue.c_str(), static_cast<int>(s.cue.size()), &extent);
    const int room = RectWidth(f) - extent.cx;
    int x = f.left;
    if (room > 0 && (style & ES_CENTER)) x += room / 2;
    if (room > 0 && (style & ES_RIGHT)) x += room;
    gfx::SetTextColor(dc, kGrayText);
    gfx::ExtTextOutW(dc, x, f.top, 0, nullptr, s.cue.c_str(), static_cast<UINT>(s.cue.size()), nullptr);
  }
  // The caret shows while composing or when nothing is selected.
  if (s.focused && s.caretOn && (composing || selA == selB)) FillColor(dc, CaretRect(s), textColor);
  gfx::RestoreDC(dc, level);
  gfx::SelectObject(dc, static_cast<HFONT>(nullptr));
  EndPaint(s.hwnd, &ps);
}

void Create(HWND hwnd, const CREATESTRUCTW* cs) {
  // The text comes from the creation name; the title itself is stored by DefWindowProcW handling
  // WM_NCCREATE. No notifications are sent.
  auto s = std::make_shared<EditState>();
  s->hwnd = hwnd;
  s->text = cs != nullptr && cs->lpszName != nullptr ? cs->lpszName : L"";
  s->measure = gfx::CreateCompatibleDC(nullptr);
  std::lock_guard<std::mutex> guard(g_lock);
  Edits()[hwnd] = std::move(s);
}

// The state leaves the map under the lock, and its resources are released outside it. Any handler
// still holding the state sees Alive fail afterwards.
void Destroy(HWND hwnd) {
  std::shared_ptr<EditState> s;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = Edits().find(hwnd);
    if (it == Edits().end()) return;
    s = std::move(it->second);
    Edits().erase(it);
  }
  s->destroyed = true;
  KillTimer(hwnd, EDIT_CARET_TIMER);
  EndTextInput(hwnd);
  gfx::DeleteDC(s->measure);
  s->measure = nullptr;
  if (s->ownFont != nullptr) gfx::DeleteObject(s->ownFont);
  s->ownFont = nullptr;
}

LRESULT Handle(EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      // The state lives on until WM_NCDESTROY; only the timer and text input stop here.
      KillTimer(hwnd, EDIT_CARET_TIMER);
      EndTextInput(hwnd);
      return 0;
    case WM_SETTEXT:
      SetText(s, reinterpret_cast<const wchar_t*>(lParam));
      return 1;
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<wchar_t*>(lParam);
      if (out == nullptr || wParam == 0) return 0;
      // wParam is the buffer size in characters including the terminator. Example: size 5 and text
      // "hello world" copy "hell" and return 4.
      const std::size_t n = std::min(s.text.size(), static_cast<std::size_t>(wParam) - 1);
      std::wmemcpy(out, s.text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s.text.size());
    case WM_SETFONT:
      SetFont(s, reinterpret_cast<HFONT>(wParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SIZE:
      ScrollToCaret(s);
      PlaceInputMethod(s);
      Invalidate(s);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so the default erase is skipped.
      return 1;
    case WM_PAINT:
      Paint(s);
      return 0;
    case WM_ENABLE:
      Invalidate(s);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multi-line field also takes Enter and Tab from a dialog.
      if (Multiline(StyleOf(s))) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      s.focused = true;
      // Modifier state is re-read because key-ups may have gone to another window while unfocused.
      s.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      s.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
      BeginTextInput(hwnd);
      RestartCaret(s);
      Invalidate(s);
      Notify(s, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      s.caretOn = false;
      KillTimer(hwnd, EDIT_CARET_TIMER);
      EndTextInput(hwnd);
      // An unfinished composition is discarded; it was never part of the text.
      if (s.composing) {
        s.composing = false;
        s.composition.clear();
        s.layoutValid = false;
      }
      if (s.dragging) {
        s.dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      Invalidate(s);
      Notify(s, EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      if (wParam != EDIT_CARET_TIMER) return DefWindowProcW(hwnd, msg, wParam, lParam);
      // A timer left over after focus loss stops itself.
      if (!s.focused) {
        KillTimer(hwnd, EDIT_CARET_TIMER);
        return 0;
      }
      s.caretOn = !s.caretOn;
      {
        // Only the caret's rectangle is repainted on each blink.
        const RECT r = CaretRect(s);
        InvalidateRect(hwnd, &r, 0);
      }
      return 0;
    case WM_KEYDOWN:
      KeyDown(s, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SHIFT) s.shift = false;
      if (wParam == VK_CONTROL) s.ctrl = false;
      return 0;
    case WM_CHAR:
      Char(s, static_cast<wchar_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // Taking focus can run other code that destroys this window, so the state is checked
        // before going on.
        if (!Alive(s)) return 0;
      }
      const int pos = HitTest(s, MakePoint(lParam));
      // Shift-click extends from the anchor; capture keeps mouse moves coming while dragging
      // outside the window.
      SetSelection(s, (wParam & MK_SHIFT) ? s.anchor : pos, pos);
      s.dragging = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.dragging && GetCapture() == hwnd) {
        const int pos = HitTest(s, MakePoint(lParam));
        // The anchor stays where the button went down.
        if (pos != s.caret) SetSelection(s, s.anchor, pos);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.dragging) {
        s.dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      s.dragging = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int pos = HitTest(s, MakePoint(lParam));
      int start = pos, end = pos;
      // Selects the run of one class around the point without crossing line breaks; on a line
      // break or at the end the selection is just a caret. Example: in "foo bar", a hit at 5
      // selects 4..7.
      if (pos < Length(s) && !IsLineBreak(s.text[static_cast<std::size_t>(pos)])) {
        const int cls = CharClass(s.text[static_cast<std::size_t>(pos)]);
        while (start > 0 && CharClass(s.text[static_cast<std::size_t>(start) - 1]) == cls &&
               !IsLineBreak(s.text[static_cast<std::size_t>(start) - 1]))
          --start;
        while (end < Length(s) && CharClass(s.text[static_cast<std::size_t>(end)]) == cls &&
               !IsLineBreak(s.text[static_cast<std::size_t>(end)]))
          ++end;
      }
      SetSelection(s, start, end);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (!Multiline(StyleOf(s))) return DefWindowProcW(hwnd, msg, wParam, lParam);
      // Example: a delta of -240 moves firstLine down by 6; a single-line field leaves the wheel
      // to DefWindowProcW.
      s.firstLine -= GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA;
      ClampScroll(s);
      Invalidate(s);
      return 0;
    case WM_CUT:
      Cut(s);
      return 0;
    case WM_COPY:
      Copy(s);
      return 0;
    case WM_PASTE:
      Paste(s);
      return 0;
    case WM_CLEAR:
      // Only a selection is cleared; with none nothing is deleted.
      if (SelMin(s) != SelMax(s)) DeleteRange(s, SelMin(s), SelMax(s));
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      // Returns 1 when a change was undone.
      return Undo(s) ? 1 : 0;
    case EM_CANUNDO:
      return s.undo ? 1 : 0;
    case EM_EMPTYUNDOBUFFER:
      s.undo.reset();
      return 0;
    case WM_IME_STARTCOMPOSITION:
      s.composing = true;
      s.composition.clear();
      s.compositionCursor = 0;
      return 0;
    case WM_IME_COMPOSITION:
      // Only updates carrying the composition string are handled; others return without change.
      if ((lParam & GCS_COMPSTR) == 0) return 0;
      ReadComposition(s);
      if (StyleOf(s) & ES_READONLY) s.composition.clear();  // nothing to commit it into
      s.composing = true;
      s.layoutValid = false;
      ScrollToCaret(s);
      RestartCaret(s);
      Invalidate(s);
      return 0;
    case WM_IME_ENDCOMPOSITION:
      s.composing = false;
      s.composition.clear();
      s.compositionCursor = 0;
      s.layoutValid = false;
      ScrollToCaret(s);
      RestartCaret(s);
      Invalidate(s);
      return 0;
    case EM_GETSEL: {
      const auto a = static_cast<DWORD>(SelMin(s)), b = static_cast<DWORD>(SelMax(s));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = a;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = b;
      // The pointers receive the full values; the packed return caps each at 0xFFFF.
      return MAKELRESULT(static_cast<int>(std::min<DWORD>(a, 0xFFFF)), static_cast<int>(std::min<DWORD>(b, 0xFFFF)));
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(static_cast<std::intptr_t>(wParam));
      const auto end = static_cast<int>(lParam);
      // A negative start collapses the selection at the caret; a negative end means the end of the
      // text, so (0, -1) selects all.
      if (start < 0) {
        SetSelection(s, s.caret, s.caret);
      } else {
        SetSelection(s, start, end < 0 ? Length(s) : end);
      }
      return 0;
    }
    case EM_REPLACESEL:
      // A program change ignores read-only and ES_NUMBER but not the limit; wParam decides whether
      // it can be undone.
      ReplaceSelection(
          s, reinterpret_cast<const wchar_t*>(lParam) != nullptr ? reinterpret_cast<const wchar_t*>(lParam) : L"",
          Origin::Program, wParam != 0);
      return 0;
    case EM_LIMITTEXT: {
      const auto limit = static_cast<long long>(static_cast<std::intptr_t>(wParam));
      s.limit = limit <= 0 || limit > kNoLimit ? kNoLimit : static_cast<int>(limit);
      return 0;
    }
    case EM_GETLIMITTEXT:
      return s.limit;
    case EM_SETMARGINS:
      SetMargins(s, wParam, lParam);
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(s.leftMargin, s.rightMargin);
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(s);
      // Only the style bit changes; ES_READONLY is not a layout bit, so no rebuild is needed.
      SetWindowLongPtrW(hwnd, GWL_STYLE,
                        static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      Invalidate(s);
      return 1;
    }
    case EM_SETPASSWORDCHAR: {
      // Zero removes ES_PASSWORD, any other character sets it.
      s.passwordChar = static_cast<wchar_t>(wParam);
      const DWORD style = StyleOf(s);
      SetWindowLongPtrW(hwnd, GWL_STYLE,
                        static_cast<LONG_PTR>(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
      s.layoutValid = false;
      ScrollToCaret(s);
      Invalidate(s);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      // The stored character is reported only while ES_PASSWORD is set.
      return (StyleOf(s) & ES_PASSWORD) ? s.passwordChar : 0;
    case EM_SETCUEBANNER: {
      const auto* text = reinterpret_cast<const wchar_t*>(lParam);
      s.cue = text != nullptr ? text : L"";
      s.cueWhenFocused = wParam != 0;
      Invalidate(s);
      return 1;
    }
    case EM_GETCUEBANNER: {
      auto* out = reinterpret_cast<wchar_t*>(wParam);
      // wParam is the buffer and lParam its size in characters; a cue that does not fit is cut and
      // 1 is still returned.
      const auto size = static_cast<std::size_t>(lParam);
      if (out == nullptr || size == 0) return 0;
      const std::size_t n = std::min(s.cue.size(), size - 1);
      std::wmemcpy(out, s.cue.data(), n);
      out[n] = 0;
      return 1;
    }
    case EM_GETMODIFY:
      return s.modified ? 1 : 0;
    case EM_SETMODIFY:
      s.modified = wParam != 0;
      return 0;
    case EM_SCROLLCARET:
      ScrollToCaret(s);
      Invalidate(s);
      return 1;
    case EM_GETRECT: {
      if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = FormatRect(s);
      return 0;
    }
    case EM_GETLINECOUNT:
      EnsureLayout(s);
      return s.layout.LineCount();
    case EM_GETFIRSTVISIBLELINE:
      EnsureLayout(s);
      if (Multiline(StyleOf(s))) return s.firstLine;
      // For a single-line field, the index of the first character at the left edge of the view.
      return FromShown(s, s.layout.IndexAt(0, s.scrollX));
    case EM_LINEFROMCHAR: {
      EnsureLayout(s);
      const auto index = static_cast<std::intptr_t>(wParam);
      // A negative index means the caret's line; larger indices are clamped to the text length.
      return s.layout.LineOf(ToShown(s, index < 0 ? s.caret : std::min<int>(static_cast<int>(index), Length(s))));
    }
    case EM_LINEINDEX: {
      EnsureLayout(s);
      const auto line = static_cast<std::intptr_t>(wParam);
      const int which = line < 0 ? s.layout.LineOf(ToShown(s, s.caret)) : static_cast<int>(line);
      // Returns -1 for a line past the last; a negative line means the caret's line.
      if (which >= s.layout.LineCount()) return -1;
      return FromShown(s, s.layout.Line(which).start);
    }
    case EM_LINELENGTH: {
      EnsureLayout(s);
      const auto index = static_cast<std::intptr_t>(wParam);
      const int at = index < 0 ? s.caret : std::min<int>(static_cast<int>(index), Length(s));
      const EditLine& line = s.layout.Line(s.layout.LineOf(ToShown(s, at)));
      // Both ends are mapped back to text indices, so the length is in text characters, not shown
      // ones.
      return FromShown(s, line.end) - FromShown(s, line.start);
    }
    case EM_POSFROMCHAR: {
      const auto index = static_cast<std::intptr_t>(wParam);
      // Returns -1 for an index at or past the end of the text; x and y are packed into 16 bits
      // each.
      if (index < 0 || index >= Length(s)) return -1;
      const POINT p = ShownPoint(s, ToShown(s, static_cast<int>(index)));
      return MAKELRESULT(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      const int index = HitTest(s, MakePoint(lParam));
      // The character index goes in the low word and its line in the high word.
      return MAKELRESULT(index, s.layout.LineOf(ToShown(s, index)));
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state is created before DefWindowProcW so every later message finds it; messages arriving
  // before creation or after destruction go to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    Destroy(hwnd);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  std::shared_ptr<EditState> s = StateOf(hwnd);  // held while the message runs
  if (s == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return Handle(*s, msg, wParam, lParam);
}

}  // namespace plat
