// The performance page: the DPI stages (count, values, colours, the selected one), the report
// rate and the pointer options beside them (lift-off distance, sensor options, scroll direction,
// high-speed mode, button debounce).  Every handler stores the value for the active profile
// first and then queues the device task that sends it; Refresh rebuilds the controls from the
// store.
#pragma once

#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"

namespace Tessel {
class DPIControl;
class DPISlider;
}  // namespace Tessel

class PerformancePage : public MainPageHandler {
 public:
  explicit PerformancePage(PageHost& host) : m_host(host) {}

  void InitControls() override;
  long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void Refresh() override;
  void ShowDpiStage(int stage, int sliderPosition) override;
  void ApplyLanguage() override;

  // The report-rate items: text, stored key, colour.
  struct RateItem {
    const wchar_t* text;
    int key;
    int colour;
  };
  static const RateItem kRateItems[4];
  // The stages a restore brings back (value, shown colour when the store has none).
  static constexpr int kDefaultStageValues[6] = {400, 800, 1200, 1600, 2400, 3200};
  static constexpr int kDefaultStageIndex = 1;

 private:
  // ---- DPI stages ----
  void OnDpiStages(unsigned code);
  void OnDpiSlider(unsigned code);
  void OnStageCount();
  void OnDpiRestore();
  // Rebuilds the stage list from the store for count stages and selects index.
  void RebuildStages(int count, int index);
  void SelectStage(int index);
  int StageValue(int stage);
  int Limit() const;

  // ---- report rate and options ----
  void FillReportRates();
  void OnReportRate();
  void OnRateRestore();
  void OnSensorCheck();
  void OnDebounce(unsigned code);
  void ApplyHighSpeedRule();
  void StoreAndSend(const wchar_t* key, int value, DeviceTask task);

  Tessel::DPIControl* Stages() const;
  Tessel::DPISlider* Slider() const;
  bool IsChecked(unsigned id) const;
  void SetChecked(unsigned id, bool checked);

  PageHost& m_host;
};
