// The lighting page: which lighting mode is active and, per mode, its brightness, speed and
// colour.  Each profile keeps one lighting row per mode; every change is stored at once and the
// lighting task is queued (the shipped mice take no lighting command, so it sends nothing).
#pragma once

#include <string>

#include "app/pages/MainPageHandler.h"
#include "app/pages/PageHost.h"

struct LightData;

class LightingPage : public MainPageHandler {
 public:
  explicit LightingPage(PageHost& host) : m_host(host) {}

  void InitControls() override;
  long OnControlMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
  void Refresh() override;
  void ApplyLanguage() override;
  void Relayout() override;

  // The preset colours of the buttons 188 ... 195 (0x00BBGGRR).
  static constexpr unsigned kPresetColours[8] = {0x0000FF, 0xFF00F0, 0xFF0C00, 0xFCFF00,
                                                 0x06FF00, 0x00DEFF, 0x0048FF, 0xFFFFFF};
  static constexpr unsigned kInitialPreview = 0xD027FB;
  // config_func bits of a lighting row.
  static constexpr int kHasBrightness = 0x01;
  static constexpr int kHasSpeed = 0x02;
  static constexpr int kHasColour = 0x10;

  // The page background's height at scale 1 for a mode's config_func.
  static int BackgroundHeight(int configFunc);

 private:
  void ApplyMode();
  void OnValueSlider(unsigned id);
  void OnPreset(unsigned id);
  void OnHue();
  void OnColourEdit(unsigned id);
  void SetColour(unsigned colour);
  void FillColourEdits(unsigned colour);
  void OnReread();
  void PlaceBackground();
  bool ActiveRow(LightData& row);

  PageHost& m_host;
  int m_config_func = -1;  // of the mode shown; -1 before the first refresh
  bool m_filling_edits = false;
};
