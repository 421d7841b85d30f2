// A dialog with a page (an MPanel) on which the mouse controls are made by class name, and the
// mouse and keyboard steps the tests of these controls take.
#pragma once

#include <functional>
#include <memory>

#include "tessel/core/MPanel.h"
#include "tests/tessel/core/TesselTestSupport.h"

namespace mouse_controls_test {

using tessel_test::CPoint;
using tessel_test::CRect;

// Records notifications like ProbeDialog and lets a test answer them.
class ReplyDialog : public tessel_test::ProbeDialog {
 public:
  long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override {
    const long r = ProbeDialog::OnMessage(id, code, wParam, lParam);
    if (onMessage) onMessage(id, code, wParam, lParam);
    return r;
  }
  std::function<void(unsigned, unsigned, unsigned, long)> onMessage;
};

class MouseControlsTest : public tessel_test::TesselTest {
 protected:
  // A control of that class on a fresh dialog of 1100 × 400 pixels, painted once.
  template <class T>
  T* Make(const wchar_t* className, CRect rect) {
    m_dialog = std::make_unique<ReplyDialog>();
    m_dialog->onInitUI = [this](tessel_test::ProbeDialog& d, CRect) {
      m_page = new Tessel::MPanel(&d, 50, CRect(0, 0, 1100, 400));
      d.GetPaintManager().AddControl(m_page, 1);
    };
    m_dialog->Create(nullptr, L"Probe", 0x96000000, 0, CRect(0, 0, 1100, 400));
    Pump();
    auto* control = dynamic_cast<T*>(m_page->CreateControl(className, 103, rect, L"", 1, 1));
    EXPECT_NE(control, nullptr);
    if (control != nullptr) control->UpdateControl(1);
    Pump();
    return control;
  }
  plat::HWND Hwnd() const { return m_dialog->GetSafeHwnd(); }
  void Move(CPoint pt) {
    Headless().MoveMouse(Hwnd(), pt);
    Pump();
  }
  void Press(CPoint pt, plat::MouseButton button = plat::MouseButton::Left) {
    Move(pt);
    Headless().ButtonDown(button);
    Pump();
  }
  void Release(CPoint pt, plat::MouseButton button = plat::MouseButton::Left) {
    Move(pt);
    Headless().ButtonUp(button);
    Pump();
  }
  void Click(CPoint pt, plat::MouseButton button = plat::MouseButton::Left) {
    Press(pt, button);
    Release(pt, button);
  }
  void Type(const std::wstring& text) {
    Headless().TypeText(text);
    Pump();
  }
  void Key(unsigned vk) {
    Headless().KeyPress(vk);
    Pump();
  }
  std::vector<tessel_test::ProbeDialog::Note> Notes(unsigned code) const { return m_dialog->Notes(code); }
  void ClearNotes() { m_dialog->notes.clear(); }
  std::uint32_t Pixel(CPoint pt) { return Headless().Snapshot(Hwnd()).Row(pt.y)[pt.x]; }

  std::unique_ptr<ReplyDialog> m_dialog;
  Tessel::MPanel* m_page = nullptr;
};

}  // namespace mouse_controls_test
