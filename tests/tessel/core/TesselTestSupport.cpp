/*
 * Shared fixture code for the toolkit tests. TesselTest::SetUp installs a manual clock, starts the
 * headless backend and makes a temporary program folder with skins/theme1 as the app folder;
 * TearDown undoes these steps in the reverse order. ProbeControl counts each input it receives and
 * records points, scroll flags and timer threads. It paints its solid colour into its memory DC
 * only when a redraw is needed, and otherwise reuses that cache. ProbeDialog logs every
 * notification it is sent and, from InitUI, runs the callback that MakeDialog stores before
 * Create, so each test builds its controls inside the dialog's own setup.
 */
#include "tests/tessel/core/TesselTestSupport.h"

#include <filesystem>

#include "platform/gfx/Gdiplus.h"
#include "platform/os/Folders.h"
#include "platform/os/TextConvert.h"
#include "tessel/core/Notifications.h"
#include "tessel/core/PaintManager.h"

namespace tessel_test {

ProbeControl::ProbeControl(Tessel::MObject* parent, unsigned id, CRect rect, std::uint32_t argb)
    : MControl(parent, id, rect, 1, 1, 1), color(argb) {}

// renders counts real redraws only: while GetUpdate is true the cached memory DC is kept, and the
// blit below repaints from it.
void ProbeControl::DrawControl(gfx::HDC& hdc, CRect) {
  if (!GetUpdate()) {
    ++renders;
    PrepareMemDC(hdc, 1);
    // Guards the fill when PrepareMemDC leaves no memory DC; the blit still runs.
    if (GetMemDC() != nullptr) {
      gfx::Graphics g(GetMemDC());
      gfx::SolidBrush brush{gfx::Color(color)};
      g.FillRectangle(&brush, 0, 0, m_rect.Width(), m_rect.Height());
    }
  }
  BlitSlot(hdc, 0);
}

int ProbeControl::OnControlMouseMove(unsigned, CPoint pt) {
  ++moves;
  // Returns 1 only when the pointer is inside the rect; the header notes that 0 lets the event go
  // on.
  return m_rect.PtInRect(pt) ? 1 : 0;
}

int ProbeControl::OnControlLButtonDown(unsigned, CPoint pt) {
  ++downs;
  lastDown = pt;
  SendMessageW(Tessel::NOTIFY_PRESSED, 0, 0);
  return 1;
}

int ProbeControl::OnControlLButtonUp(unsigned, CPoint pt) {
  ++ups;
  lastUp = pt;
  // A press followed by a release outside the rect yields NOTIFY_PRESSED without NOTIFY_CLICKED.
  if (m_rect.PtInRect(pt)) SendMessageW(Tessel::NOTIFY_CLICKED, 0, 0);
  return 1;
}

int ProbeControl::OnControlLButtonDblClk(unsigned, CPoint) {
  ++dblClks;
  return dblClkResult;
}

int ProbeControl::OnControlRButtonDown(unsigned, CPoint) {
  ++rightDowns;
  return 1;
}

int ProbeControl::OnControlKeyDown(unsigned vk, unsigned repeat, unsigned modifiers) {
  ++keys;
  // A nonzero keyResult consumes the key without calling the base handler, because ||
  // short-circuits; with 0 the MControl handler decides the answer.
  return keyResult || MControl::OnControlKeyDown(vk, repeat, modifiers);
}

int ProbeControl::OnControlScroll(int, unsigned down, CPoint) {
  scrolls.push_back(down);
  return scrollResult;
}

int ProbeControl::OnControlTimer() {
  ++timers;
  // Keeps the thread of each tick so tests can check which thread runs control timers.
  timerThreads.push_back(std::this_thread::get_id());
  return 1;
}

int ProbeControl::SetControlFocus(int focus) {
  return MControl::SetControlFocus(focus);
}

// Every notification is kept in arrival order and answered with 0.
long ProbeDialog::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
  notes.push_back(Note{id, code, wParam, lParam});
  return 0;
}

void ProbeDialog::InitUI(CRect client) {
  // onInitUI may be empty, since MakeDialog's default is nullptr.
  if (onInitUI) onInitUI(*this, client);
}

// Copies out the notes of one code, keeping their order.
std::vector<ProbeDialog::Note> ProbeDialog::Notes(unsigned code) const {
  std::vector<Note> out;
  for (const Note& n : notes) {
    if (n.code == code) out.push_back(n);
  }
  return out;
}

void TesselTest::SetUp() {
  // The manual clock is scoped first and released last in TearDown, so it covers the backend's
  // whole lifetime.
  m_scopedClock = std::make_unique<plat::ScopedClock>(m_clock);
  std::string error;
  ASSERT_TRUE(plat::InitWindowBackend(plat::BackendKind::Headless, &error)) << error;
  m_programFolder = std::make_unique<testing_support::TempDir>();
  std::filesystem::create_directories(m_programFolder->Path() / "skins/theme1");
  // The skin folder lives inside the temporary program folder, so skins written by WriteSkin are
  // found by name.
  plat::SetAppFolder(m_programFolder->Folder());
}

void TesselTest::TearDown() {
  plat::ShutdownWindowBackend();
  plat::SetAppFolder(L"");
  // The backend is shut down and the app folder cleared before the folder is deleted.
  m_programFolder.reset();
  m_scopedClock.reset();
}

std::unique_ptr<ProbeDialog> TesselTest::MakeDialog(CRect rect, std::function<void(ProbeDialog&, CRect)> initUI,
                                                    plat::HWND owner) {
  auto dialog = std::make_unique<ProbeDialog>();
  // The callback has to be set before Create, because Create is what calls InitUI.
  dialog->onInitUI = std::move(initUI);
  dialog->Create(owner, L"Probe", 0x96000000, 0, rect);
  // Pumping delivers the creation and the first paint, so the dialog is drawn when it is returned.
  Pump();
  return dialog;
}

std::wstring TesselTest::WriteSkin(const std::string& name, int width, int height,
                                   const std::function<std::uint32_t(int, int)>& pixel) {
  gfx::Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Row(y)[x] = gfx::ToPremultiplied(gfx::Color(pixel(x, y)));
  const std::filesystem::path path = m_programFolder->Path() / "skins/theme1" / name;
  std::filesystem::create_directories(path.parent_path());
  EXPECT_TRUE(s.SavePng(path.string()));
  // Returns only the file name, because LoadBKImage and LoadAnimateImage take names relative to
  // the skin folder.
  return plat::FromUtf8(name);
}

void TesselTest::ClickAt(plat::HWND hwnd, CPoint pt) {
  // Pumping after each step delivers the move, the press and the release as separate events, in
  // that order.
  Headless().MoveMouse(hwnd, pt);
  Pump();
  Headless().ButtonDown();
  Pump();
  Headless().ButtonUp();
  Pump();
}

}  // namespace tessel_test
