// The key assignment page: a button chosen on the mouse picture, a function type from the type
// list with only that type's value controls shown, apply (stored for the active profile, then
// all buttons written to the mouse) and restore default.  The capture field takes the key
// pressed in it, not typed letters.
#pragma once

#include <string>
#include <vector>

#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"
#include "app/pages/KeyCaptureField.h"
#include "app/pages/KeyPageIds.h"
#include "keys/KeyAssignment.h"

class KeyPage : public MainPageHandler {
 public:
  explicit KeyPage(PageHost& host)
      : m_host(host), m_capture(host, key_id::kCaptureField, [this](int vk) { return AcceptsKey(vk); }) {}

  void InitControls() override;
  long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  // Labels of every button (default, then stored), then the selected button's assignment.
  void Refresh() override;
  void ApplyLanguage() override;
  void RefreshLibraryLists() override;

  // The capture field got a key (virtual-key code): the left/right Shift, Ctrl and Alt keys are
  // left to the toggles.
  void CaptureKey(int vk);

  // The value controls each type shows; everything else of the value area is hidden.
  static std::vector<unsigned> ControlsOfType(int type);
  int CurrentKeyCode() const { return m_key_code; }

 private:
  void SelectButton();
  bool AcceptsKey(int vk) const;
  void ShowType(int type);
  void FillFirstCombo(int type);
  void OnFirstComboChanged();
  void ShowStored();
  void Apply();
  void RestoreDefault();
  void NormaliseCount();
  void ChooseProgram();
  int SelectedType() const;
  std::wstring FieldText(unsigned id) const;
  void SetFieldText(unsigned id, const std::wstring& text);
  bool Toggle(unsigned id) const;
  void SetToggle(unsigned id, bool on);
  void SetPictureLabel(int keyCode, const std::wstring& text);

  PageHost& m_host;
  int m_key_code = 1;
  KeyCaptureField m_capture;
  std::wstring m_program_path;
};
