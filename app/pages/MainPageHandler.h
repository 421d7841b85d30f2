// What a page of the main window does for the controller: it takes the notifications of its
// controls (the routing table hands them over by the row that built the control), fills its
// controls once they exist, re-reads its values from the store, and gives its own texts again
// when the language changes.  Every call comes on the user-interface thread.
#pragma once

class MainPageHandler {
 public:
  virtual ~MainPageHandler() = default;
  // The controls exist: the page fills in what the layout rows do not carry (list items, slider
  // ranges, preset colours).
  virtual void InitControls() {}
  // A notification of one of the page's controls; the result is OnMessage's (0: not handled).
  virtual long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) = 0;
  // The page re-reads its values from the store.
  virtual void Refresh() = 0;
  // The device state changed under the page: it ends what it has open (a macro recording).
  virtual void EndTransientState() {}
  // The mouse chose a DPI stage itself (the performance page).
  virtual void ShowDpiStage(int /*stage*/, int /*sliderPosition*/) {}
  // The language changed: the page gives the texts it filled in itself again.
  virtual void ApplyLanguage() {}
  // The macro or text library changed (the key page refills its macro and text lists).
  virtual void RefreshLibraryLists() {}
  // The window was laid out again at another scale (pages whose controls change size by their
  // state lay those out again).
  virtual void Relayout() {}
};
