// The macro page: the model's macro library (shared by all profiles) and the event editor of the
// selected macro.  Every change of a macro's events or delay settings stores the whole macro
// and asks for the macro image to be written to the mouse; macro files are exported from the
// selected macro and imported as new macros.  The record button records the desktop's keys and
// clicks into the selected macro; the insert panel's key field takes the key pressed, as the key
// page's does.
#pragma once

#include <string>
#include <vector>

#include "app/pages/KeyCaptureField.h"
#include "app/pages/MacroPageIds.h"
#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"
#include "keys/InputDecoder.h"
#include "keys/MacroRecorder.h"
#include "store/StoreRecords.h"

class MacroPage : public MainPageHandler {
 public:
  static constexpr int kMaxEvents = 200;
  static constexpr int kEventDelay = 10;
  static constexpr int kMinUniformDelay = 10;
  static constexpr int kMaxUniformDelay = 10000;
  static constexpr int kMaxInsertDelay = 10000;
  // Event types of a macro.
  static constexpr int kKeyDown = 2, kKeyUp = 3, kButtonDown = 4, kButtonUp = 5;

  explicit MacroPage(PageHost& host)
      : m_host(host),
        m_key_field(host, macro_id::kKeyEdit, [this](int) { return CheckedInsertKind() == macro_id::kInsertKey; }) {}

  void InitControls() override;
  long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  // Fills the macro list again and loads the first macro.
  void Refresh() override;
  void ApplyLanguage() override;

  // The name a stored macro name is shown with: a stored "宏" or "Macro" prefix becomes the
  // current language's word for a macro.
  static std::wstring ShownName(const std::wstring& stored);

  // The selected macro's id, 0 when none is selected.
  int SelectedMacro();
  // The device went away or changed: a recording ends.
  void EndTransientState() override;
  bool Recording() const { return m_recorder.Recording(); }

 private:
  struct Event {
    std::wstring text;
    int type = 0;
    int value = 0;
    int delay = kEventDelay;
  };

  void FillList(int selectId);
  void LoadMacro(int macroId);
  void OnNew();
  void OnDuplicate();
  void OnDelete();
  void OnRename(int row);
  void OnImport();
  void OnExport();
  void OnDelayRadio(unsigned id);
  void NormaliseUniformDelay();
  void NormaliseInsertDelay();
  void ChooseInsertKind(unsigned id);
  void OnInsert();
  void OnMoveMenu(long item);
  void OnInsertMenu(long item);
  void OnDeleteEvent(bool all);
  void ShowEventMenu(bool insertMenu);
  void InsertPair(const Event& down, const Event& up, bool after);
  bool Save();
  void UpdateCounter();
  void SetDelayEditEnabled(bool enabled, const std::wstring& text);
  unsigned CheckedInsertKind();
  int EventCount();

  void OnRecord();
  void StartRecording();
  void StopRecording();
  void OnInput(const plat::RawInput& input);
  void SetEditingEnabled(bool enabled);

  PageHost& m_host;
  InputDecoder m_decoder;
  MacroRecorder m_recorder;
  KeyCaptureField m_key_field;
};
