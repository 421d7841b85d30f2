// The text page: the model's library of named texts (shared by all profiles) that a button can
// have typed into the focused application.  New, delete, rename in place, the content with its
// 500-character counter, save and clear.  An empty library gets the two sample entries in the
// language active at that moment.
#pragma once

#include <string>

#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"

class TextPage : public MainPageHandler {
 public:
  static constexpr int kMaxContent = 500;

  explicit TextPage(PageHost& host) : m_host(host) {}

  void InitControls() override;
  long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  // Fills the text list (adding the samples to an empty library) and shows the first entry.
  void Refresh() override;
  void ApplyLanguage() override;

  // What the content field shows for a stored content when the list is filled: the sample
  // texts in the current language, anything else as stored.
  static std::wstring ShownContent(const std::wstring& stored);

 private:
  void ShowSelected();
  void OnNew();
  void OnDelete();
  void OnRename(int row);
  void OnSave();
  void OnClear();
  void UpdateCounter();
  int SelectedId();
  std::wstring ContentText();
  void SetContentText(const std::wstring& text);

  PageHost& m_host;
};
