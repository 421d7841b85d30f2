#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Edit.h"
#include "platform/window/Focus.h"
#include "platform/window/Ime.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/PixelTestSupport.h"
#include "tests/platform/window/HeadlessFixture.h"

namespace window_test {
namespace {

using namespace plat;
using gfx_test::InkBounds;

constexpr int kEditId = 7;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The parent: keeps the edit's notifications and, when asked to, answers for its colours.
std::vector<WORD> g_codes;
gfx::HBRUSH g_brush = nullptr;
COLORREF g_textColor = 0;

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && LOWORD(wParam) == kEditId) g_codes.push_back(HIWORD(wParam));
  if (msg == WM_CTLCOLOREDIT && g_brush != nullptr) {
    gfx::SetTextColor(reinterpret_cast<gfx::HDC>(wParam), g_textColor);
    return reinterpret_cast<LRESULT>(g_brush);
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Records what the edit asks of the backend.
class RecordingBackend : public HeadlessBackend {
 public:
  void TextInputWanted(HWND hwnd, bool on) override { wanted.push_back({hwnd, on}); }
  void TextInputArea(HWND /*hwnd*/, const RECT& screenRect) override { area = screenRect; }
  std::vector<std::pair<HWND, bool>> wanted;
  RECT area{};
};

class EditTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSEXW cls;
    cls.lpfnWndProc = HostProc;
    cls.lpszClassName = L"EditHost";
    RegisterClassExW(&cls);  // already there from an earlier test: fine
    m_parent = CreateWindowExW(0, L"EditHost", L"host", WS_POPUP | WS_VISIBLE, 100, 100, 420, 300, nullptr, nullptr,
                               nullptr, nullptr);
    gfx::LOGFONTW lf;
    lf.lfHeight = -16;
    std::wcscpy(lf.lfFaceName, L"Arial");
    m_font = gfx::CreateFontIndirectW(&lf);
    g_codes.clear();
    g_brush = nullptr;
    SetClipboardText(L"");
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    gfx::DeleteObject(m_font);
    if (g_brush != nullptr) gfx::DeleteObject(g_brush);
    g_brush = nullptr;
  }

  // A focused edit child of the host (client rectangle r).
  HWND Edit(DWORD style, const wchar_t* text = L"", RECT r = RECT{20, 20, 220, 44}, bool focus = true) {
    HWND edit = CreateWindowExW(0, WC_EDITW, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, RectWidth(r),
                                RectHeight(r), m_parent, reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 1);
    if (focus) SetFocus(edit);
    Pump();
    g_codes.clear();
    return edit;
  }
  int Count(WORD code) const { return static_cast<int>(std::count(g_codes.begin(), g_codes.end(), code)); }
  static std::pair<int, int> Sel(HWND edit) {
    DWORD a = 0, b = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
  static POINT Pos(HWND edit, int index) {
    const LRESULT p = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    return MakePoint(p);
  }
  void Type(const std::wstring& text) {
    Headless().TypeText(text);
    Pump();
  }
  // A key with modifiers held around it.
  void Key(UINT vk, std::initializer_list<UINT> held = {}) {
    for (UINT m : held) Headless().KeyDown(m);
    Headless().KeyPress(vk);
    for (UINT m : held) Headless().KeyUp(m);
    Pump();
  }
  gfx::Surface Shot(HWND edit) {
    Pump();
    return Headless().Snapshot(edit);
  }

  HWND m_parent = nullptr;
  gfx::HFONT m_font = nullptr;
};

TEST_F(EditTest, TypingStopsAtTheLimitAndPasteIsCutToIt) {
  HWND edit = Edit(ES_AUTOHSCROLL);
  SendMessageW(edit, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
  Type(L"123456");
  EXPECT_EQ(GetWindowTextString(edit), L"12345");
  EXPECT_EQ(Count(EN_CHANGE), 5);
  EXPECT_EQ(Count(EN_UPDATE), 5);
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
  EXPECT_EQ(Sel(edit), std::make_pair(5, 5));

  // Pasting over a selection: what fits replaces it, the rest is dropped.
  SendMessageW(edit, EM_SETSEL, 1, 3);
  SetClipboardText(L"abcdef");
  g_codes.clear();
  Key('V', {VK_CONTROL});
  EXPECT_EQ(GetWindowTextString(edit), L"1ab45");
  EXPECT_EQ(Count(EN_CHANGE), 1);
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
}

TEST_F(EditTest, NumberFieldRefusesEverythingButDigits) {
  HWND edit = Edit(ES_NUMBER | ES_CENTER);
  Type(L"a1b2 3");
  EXPECT_EQ(GetWindowTextString(edit), L"123");
  EXPECT_EQ(Count(EN_CHANGE), 3);  // refused characters change nothing
  struct Case {
    const wchar_t* clip;
    const wchar_t* after;
  };
  for (const Case& c : {Case{L"4x5", L"123"}, Case{L"12.5", L"123"}, Case{L"45", L"12345"}}) {
    SetClipboardText(c.clip);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextString(edit), c.after) << c.clip;
  }
  // The program may still put anything there.
  SetWindowTextW(edit, L"n/a");
  EXPECT_EQ(GetWindowTextString(edit), L"n/a");
}

TEST_F(EditTest, ShiftWithArrowsHomeAndEndSelects) {
  HWND edit = Edit(ES_AUTOHSCROLL, L"hello big world");
  Key(VK_END);
  EXPECT_EQ(Sel(edit), std::make_pair(15, 15));
  for (int i = 0; i < 5; ++i) Key(VK_LEFT, {VK_SHIFT});
  EXPECT_EQ(Sel(edit), std::make_pair(10, 15));
  Key(VK_LEFT, {VK_CONTROL, VK_SHIFT});  // a word further: "big "
  EXPECT_EQ(Sel(edit), std::make_pair(6, 15));
  Key(VK_HOME, {VK_SHIFT});
  EXPECT_EQ(Sel(edit), std::make_pair(0, 15));
  Key(VK_RIGHT);  // collapses to the selection's end
  EXPECT_EQ(Sel(edit), std::make_pair(15, 15));
  Key(VK_HOME);
  Key(VK_RIGHT, {VK_CONTROL});
  EXPECT_EQ(Sel(edit), std::make_pair(6, 6));
  Key('A', {VK_CONTROL});
  EXPECT_EQ(Sel(edit), std::make_pair(0, 15));
  EXPECT_TRUE(g_codes.empty());  // moving and selecting change no text
}

TEST_F(EditTest, MouseSelectsByClickDragAndDoubleClick) {
  HWND edit = Edit(ES_AUTOHSCROLL, L"alpha beta gamma", RECT{20, 20, 320, 44}, false);
  EXPECT_NE(GetFocus(), edit);
  const POINT p1 = Pos(edit, 1), p4 = Pos(edit, 4), p8 = Pos(edit, 8);
  const int y = p1.y + 5;
  Headless().MoveMouse(edit, POINT{p1.x + 1, y});
  Headless().ButtonDown();
  Pump();
  EXPECT_EQ(GetFocus(), edit);  // the click gave it the focus
  EXPECT_EQ(Count(EN_SETFOCUS), 1);
  EXPECT_EQ(GetCapture(), edit);
  Headless().MoveMouse(edit, POINT{p4.x + 1, y});
  Pump();
  EXPECT_EQ(Sel(edit), std::make_pair(1, 4));
  Headless().MoveMouse(POINT{10, 10});  // far to the left, outside the window: to the start
  Headless().ButtonUp();
  Pump();
  EXPECT_EQ(Sel(edit), std::make_pair(0, 1));
  EXPECT_EQ(GetCapture(), nullptr);

  m_clock.Advance(std::chrono::seconds(2));  // no double click with the earlier press
  Headless().Click(edit, POINT{p8.x, y});
  Headless().Click(edit, POINT{p8.x, y});
  Pump();
  EXPECT_EQ(Sel(edit), std::make_pair(6, 10));  // "beta"
}

TEST_F(EditTest, CutCopyPasteAndUndoThroughTheClipboard) {
  HWND edit = Edit(ES_AUTOHSCROLL, L"hello world");
  SendMessageW(edit, EM_SETSEL, 6, 11);
  Key('C', {VK_CONTROL});
  EXPECT_EQ(GetClipboardText(), L"world");
  EXPECT_TRUE(g_codes.empty());
  Key('X', {VK_CONTROL});
  EXPECT_EQ(GetWindowTextString(edit), L"hello ");
  Key(VK_HOME);
  Key('V', {VK_CONTROL});
  EXPECT_EQ(GetWindowTextString(edit), L"worldhello ");
  EXPECT_EQ(Sel(edit), std::make_pair(5, 5));
  EXPECT_EQ(Count(EN_CHANGE), 2);
  Key('Z', {VK_CONTROL});
  EXPECT_EQ(GetWindowTextString(edit), L"hello ");
  Key('Z', {VK_CONTROL});  // and again: the paste comes back
  EXPECT_EQ(GetWindowTextString(edit), L"worldhello ");

  // Typing is undone as one step; the messages work as the keys do.
  Key(VK_END);
  Type(L"there");
  SendMessageW(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(GetWindowTextString(edit), L"worldhello ");
  SendMessageW(edit, EM_SETSEL, 0, 5);
  SendMessageW(edit, WM_CUT, 0, 0);
  EXPECT_EQ(GetClipboardText(), L"world");
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(GetWindowTextString(edit), L"");

  // A password field gives nothing away; a single-line field pastes the first line.
  HWND secret = Edit(ES_PASSWORD, L"pin", RECT{20, 60, 220, 84});
  SendMessageW(secret, EM_SETSEL, 0, -1);
  SendMessageW(secret, WM_COPY, 0, 0);
  EXPECT_EQ(GetClipboardText(), L"world");
  SetClipboardText(L"first\r\nsecond");
  SendMessageW(secret, WM_PASTE, 0, 0);
  EXPECT_EQ(GetWindowTextString(secret), L"first");
}

TEST_F(EditTest, ChangeIsReportedOncePerChangeAndNeverForRefusedKeys) {
  HWND edit = Edit(ES_AUTOHSCROLL, L"ab");
  struct Step {
    UINT vk;
    int changes;  // EN_CHANGE after the step
  };
  // Home, Backspace at the start, Delete, Delete, Delete on empty text, Backspace.
  for (const Step& step : {Step{VK_HOME, 0}, Step{VK_BACK, 0}, Step{VK_DELETE, 1}, Step{VK_DELETE, 2},
                           Step{VK_DELETE, 2}, Step{VK_BACK, 2}}) {
    Key(step.vk);
    EXPECT_EQ(Count(EN_CHANGE), step.changes) << step.vk;
  }
  EXPECT_EQ(GetWindowTextString(edit), L"");
  Key(VK_RETURN);  // a single line takes no line break
  Key(VK_ESCAPE);
  EXPECT_EQ(Count(EN_CHANGE), 2);

  SendMessageW(edit, EM_SETREADONLY, 1, 0);
  g_codes.clear();
  Type(L"xyz");
  SetClipboardText(L"paste");
  Key('V', {VK_CONTROL});
  EXPECT_EQ(GetWindowTextString(edit), L"");
  EXPECT_TRUE(g_codes.empty());

  // The program's changes are reported: WM_SETTEXT of a single line and EM_REPLACESEL.
  SetWindowTextW(edit, L"set");
  EXPECT_EQ(Count(EN_CHANGE), 1);
  SendMessageW(edit, EM_SETSEL, 3, 3);
  SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"!"));
  EXPECT_EQ(GetWindowTextString(edit), L"set!");
  EXPECT_EQ(Count(EN_CHANGE), 2);
  EXPECT_EQ(SendMessageW(edit, EM_CANUNDO, 0, 0), 0);  // replaced without undo
}

TEST_F(EditTest, FocusInAndOutNotifiesAndSwitchesTextInput) {
  auto* recording = new RecordingBackend();
  InstallBackend(recording);
  HWND edit = Edit(ES_AUTOHSCROLL, L"abc", RECT{20, 20, 220, 44}, false);
  SetFocus(edit);
  Pump();
  EXPECT_EQ(g_codes, std::vector<WORD>{EN_SETFOCUS});
  EXPECT_EQ(GetTextInputWindow(), edit);
  ASSERT_FALSE(recording->wanted.empty());
  EXPECT_EQ(recording->wanted.back(), std::make_pair(edit, true));
  // The input method's window is placed at the caret (screen coordinates, line high).
  const POINT origin = [&] {
    POINT p{0, 0};
    ClientToScreen(edit, &p);
    return p;
  }();
  EXPECT_EQ(recording->area.left, origin.x);
  EXPECT_GE(recording->area.top, origin.y);
  EXPECT_GT(RectHeight(recording->area), 10);
  Key(VK_END);
  EXPECT_GT(recording->area.left, origin.x + 10);  // it follows the caret

  SetFocus(m_parent);
  Pump();
  EXPECT_EQ(g_codes, (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
  EXPECT_EQ(GetTextInputWindow(), nullptr);
  EXPECT_EQ(recording->wanted.back(), std::make_pair(edit, false));
  Type(L"zz");  // typed while another window has the focus
  EXPECT_EQ(GetWindowTextString(edit), L"abc");

  ShutdownWindowBackend();
  InstallBackend(nullptr);
  delete recording;
}

TEST_F(EditTest, AlignmentPlacesTheTextInTheField) {
  struct Case {
    DWORD style;
    int expectedCentre;  // of the ink, in the 200-pixel field
  };
  for (const Case& c : {Case{ES_LEFT, -1}, Case{ES_CENTER, 100}, Case{ES_RIGHT, -2}}) {
    HWND edit = Edit(c.style, L"Mid", RECT{20, 20, 220, 50}, false);
    const RECT ink = InkBounds(Shot(edit), kWhite);
    ASSERT_FALSE(IsRectEmpty(&ink)) << c.style;
    if (c.expectedCentre == -1) {
      EXPECT_LE(ink.left, 3);
    }
    if (c.expectedCentre == -2) {
      EXPECT_GE(ink.right, 196);
    }
    if (c.expectedCentre > 0) {
      EXPECT_NEAR((ink.left + ink.right) / 2, c.expectedCentre, 3) << c.style;
    }
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 15, 4) << c.style;  // a single line sits in the middle
    // The positions the edit reports agree with what it drew.
    EXPECT_NEAR(Pos(edit, 0).x, ink.left, 3) << c.style;
    DestroyWindow(edit);
  }
  // Margins move the text in.
  HWND edit = Edit(ES_LEFT, L"Mid", RECT{20, 20, 220, 50}, false);
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(30, 10));
  EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), MAKELRESULT(30, 10));
  EXPECT_GE(InkBounds(Shot(edit), kWhite).left, 30);
}

TEST_F(EditTest, SingleLineScrollsToKeepTheCaretInView) {
  HWND edit = Edit(0, L"", RECT{20, 20, 100, 44});  // no ES_AUTOHSCROLL: it scrolls all the same
  Type(L"a rather long line of text");
  EXPECT_EQ(GetWindowTextLengthW(edit), 26);  // nothing refused for want of room
  EXPECT_LT(Pos(edit, 0).x, -40);             // the start scrolled out to the left
  EXPECT_GE(Pos(edit, 25).x, 50);             // the last character shows at the right
  EXPECT_LT(Pos(edit, 25).x, 80);
  Key(VK_HOME);
  EXPECT_EQ(Pos(edit, 0).x, 0);
  Key(VK_END, {VK_SHIFT});
  EXPECT_LT(Pos(edit, 0).x, -40);
  Key(VK_DELETE);  // with less text the view comes back
  EXPECT_EQ(GetWindowTextString(edit), L"");
  Type(L"ab");
  EXPECT_EQ(Pos(edit, 0).x, 0);
}

TEST_F(EditTest, MultilineWrapsBreaksAtEnterAndMovesBetweenLines) {
  HWND edit = Edit(ES_MULTILINE | ES_AUTOVSCROLL, L"", RECT{20, 20, 140, 120});
  Type(L"one two three four five");
  const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  EXPECT_GE(lines, 2);
  for (int line = 1; line < lines; ++line) {
    // Each wrapped line starts a word, at the left edge, below the one before.
    const int first = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    EXPECT_EQ(GetWindowTextString(edit)[static_cast<std::size_t>(first) - 1], L' ') << line;
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(first), 0), line);
    EXPECT_LE(Pos(edit, first).x, 2);
    EXPECT_GT(Pos(edit, first).y, Pos(edit, first - 1).y);
  }
  EXPECT_GT(RectHeight(InkBounds(Shot(edit), kWhite)), 30);

  // Chinese text has no blanks: it breaks between any two characters, and no line overflows.
  HWND chinese = Edit(ES_MULTILINE, L"", RECT{150, 20, 270, 120});
  Type(L"祝福你心想事成步步高升风生水起前途无量");
  const int chineseLines = static_cast<int>(SendMessageW(chinese, EM_GETLINECOUNT, 0, 0));
  EXPECT_GE(chineseLines, 3);
  for (int line = 0; line < chineseLines; ++line) {
    const int first = static_cast<int>(SendMessageW(chinese, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    const int length = static_cast<int>(SendMessageW(chinese, EM_LINELENGTH, static_cast<WPARAM>(first), 0));
    EXPECT_GT(length, 1) << line;
    EXPECT_LE(Pos(chinese, first + length - 1).x, 120 - 10) << line;  // its last character starts inside
  }
  SetFocus(edit);
  Pump();

  g_codes.clear();
  SetWindowTextW(edit, L"ab");
  EXPECT_EQ(Count(EN_CHANGE), 0);  // a multi-line field does not report WM_SETTEXT
  Key(VK_END, {VK_CONTROL});
  Key(VK_RETURN);
  Type(L"cd");
  EXPECT_EQ(GetWindowTextString(edit), L"ab\r\ncd");
  EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
  Key(VK_UP);
  EXPECT_EQ(Sel(edit), std::make_pair(2, 2));  // end of "ab": same column
  Key(VK_DOWN);
  EXPECT_EQ(Sel(edit), std::make_pair(6, 6));
  Key(VK_HOME);
  Key(VK_BACK);  // the line break goes as one
  EXPECT_EQ(GetWindowTextString(edit), L"abcd");

  // Many lines: the view follows the caret down.
  for (int i = 0; i < 12; ++i) Key(VK_RETURN);
  EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  Key(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, CaretBlinksOnTheWindowTimerWhileFocused) {
  HWND edit = Edit(ES_AUTOHSCROLL);
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(6, 0));
  // Dark pixels in the caret's column.
  auto caretInk = [&] {
    const gfx::Surface shot = Shot(edit);
    int dark = 0;
    for (int y = 0; y < shot.Height(); ++y) dark += gfx_test::R(shot.Row(y)[6]) < 100 ? 1 : 0;
    return dark;
  };
  EXPECT_GT(caretInk(), 10);
  Advance(static_cast<int>(EDIT_CARET_BLINK_MS) - 1);
  EXPECT_GT(caretInk(), 10);
  Advance(1);
  EXPECT_EQ(caretInk(), 0);
  Advance(static_cast<int>(EDIT_CARET_BLINK_MS));
  EXPECT_GT(caretInk(), 10);
  Advance(static_cast<int>(EDIT_CARET_BLINK_MS));
  EXPECT_EQ(caretInk(), 0);
  Key(VK_END);  // any caret move shows it again
  EXPECT_GT(caretInk(), 10);
  SetFocus(m_parent);
  Advance(static_cast<int>(EDIT_CARET_BLINK_MS) * 3);
  EXPECT_EQ(caretInk(), 0);  // no caret without the focus
}

TEST_F(EditTest, CompositionShowsUnderlinedAtTheCaretThenCommits) {
  HWND edit = Edit(ES_AUTOHSCROLL, L"ab", RECT{20, 20, 320, 50});
  Key(VK_END);
  const RECT before = InkBounds(Shot(edit), kWhite);
  Headless().Compose(L"nihao", 5);
  Pump();
  EXPECT_EQ(GetWindowTextString(edit), L"ab");  // not text yet
  EXPECT_TRUE(g_codes.empty());
  const gfx::Surface composing = Shot(edit);
  const RECT ink = InkBounds(composing, kWhite);
  EXPECT_GT(ink.right, before.right + 20);  // shown after "ab"
  // Underlined: a dark row below the composed letters.
  int underline = 0;
  for (int x = before.right + 4; x < ink.right - 4; ++x) {
    underline += gfx_test::R(composing.Row(ink.bottom - 1)[x]) < 100 ? 1 : 0;
  }
  EXPECT_GT(underline, 15);

  Headless().Compose(L"你好", 2);
  Pump();
  Headless().TypeText(L"你好");
  Pump();
  EXPECT_EQ(GetWindowTextString(edit), L"ab你好");
  EXPECT_EQ(Sel(edit), std::make_pair(4, 4));
  EXPECT_EQ(Count(EN_CHANGE), 2);  // one per committed character
  // Committed text is no longer underlined: no unbroken dark row under it (the caret aside).
  const gfx::Surface done = Shot(edit);
  const int from = Pos(edit, 2).x + 1, to = InkBounds(done, kWhite).right - 3;
  ASSERT_GT(to - from, 20);
  int underlined = 0;
  for (int x = from; x < to; ++x) underlined += gfx_test::R(done.Row(ink.bottom - 1)[x]) < 100 ? 1 : 0;
  EXPECT_LT(underlined, (to - from) / 2);

  // A character outside the basic plane arrives as two halves and is kept as one character.
  Type(L"\U0001F600");
  EXPECT_EQ(GetWindowTextLengthW(edit), 5);
}

TEST_F(EditTest, PaintedChineseAndEnglishTextIsNotBlank) {
  HWND edit = Edit(ES_AUTOHSCROLL, L"中文输入 English", RECT{20, 20, 320, 52}, false);
  const gfx::Surface shot = Shot(edit);
  const int split = Pos(edit, 5).x;  // where "English" starts
  int chinese = 0, english = 0, beyond = 0;
  const int end = Pos(edit, 11).x + 12;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const bool dark = gfx_test::R(shot.Row(y)[x]) < 128;
      if (!dark) continue;
      if (x < split) ++chinese;
      if (x >= split && x < end) ++english;
      if (x >= end + 10) ++beyond;
    }
  }
  EXPECT_GT(chinese, 80);
  EXPECT_GT(english, 40);
  EXPECT_EQ(beyond, 0);
  EXPECT_EQ(shot.Row(0)[shot.Width() - 1], kWhite);  // the default background

  // The parent's colours: its brush fills the field and its text colour draws the text.
  g_brush = gfx::CreateSolidBrush(0x231C14);
  g_textColor = 0x141CFF;
  InvalidateRect(edit, nullptr, 0);
  const gfx::Surface coloured = Shot(edit);
  EXPECT_TRUE(gfx_test::Near(coloured.Row(0)[0], 0xFF141C23)) << gfx_test::Hex(coloured.Row(0)[0]);
  int red = 0;
  for (int y = 0; y < coloured.Height(); ++y) {
    for (int x = 0; x < coloured.Width(); ++x) red += gfx_test::R(coloured.Row(y)[x]) > 200 ? 1 : 0;
  }
  EXPECT_GT(red, 60);
}

TEST_F(EditTest, SuperclassOfEditEditsThroughTheOriginalProcedure) {
  static WNDPROC original = nullptr;
  static int chars = 0;
  WNDCLASSEXW cls;
  ASSERT_NE(GetClassInfoExW(nullptr, L"Edit", &cls), 0);
  original = cls.lpfnWndProc;
  cls.lpszClassName = L"ValueEditWnd2";
  cls.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CHAR) ++chars;
    return CallWindowProcW(original, h, m, w, l);
  };
  if (RegisterClassExW(&cls) == 0) {
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  }
  chars = 0;
  HWND edit = CreateWindowExW(0, L"ValueEditWnd2", L"", WS_CHILD | WS_VISIBLE | ES_CENTER | ES_NUMBER, 10, 10, 80, 22,
                              m_parent, reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, EM_LIMITTEXT, 5, 0);
  SetWindowTextW(edit, L"800");
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  Pump();
  Type(L"123456");
  EXPECT_EQ(GetWindowTextString(edit), L"12345");
  EXPECT_EQ(chars, 6);
  EXPECT_EQ(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, DLGC_WANTCHARS);
}

}  // namespace
}  // namespace window_test
