// Painters of the controls' strips: buttons, caption buttons, check, radio and switch buttons,
// edit and combo fields, sliders, tab items, list rows, callout boxes, menus.
#pragma once

#include "tools/skingen/SkinManifest.h"

namespace skin {

// Strips in the order normal, hover, pressed, disabled (four frames) or those four unchecked
// and then checked (eight frames).
void PaintButton(Canvas& c, const Frame& f);
void PaintToggleButton(Canvas& c, const Frame& f);
void PaintCaptionClose(Canvas& c, const Frame& f);
void PaintCaptionMinimize(Canvas& c, const Frame& f);
void PaintCaptionMaximize(Canvas& c, const Frame& f);
void PaintCaptionRestore(Canvas& c, const Frame& f);
void PaintCaptionSettings(Canvas& c, const Frame& f);
void PaintHelpButton(Canvas& c, const Frame& f);
void PaintResetButton(Canvas& c, const Frame& f);
void PaintOpenFileButton(Canvas& c, const Frame& f);
void PaintCharacterMapButton(Canvas& c, const Frame& f);
void PaintCheckBox(Canvas& c, const Frame& f);
void PaintRadioBox(Canvas& c, const Frame& f);
void PaintEditField(Canvas& c, const Frame& f);
void PaintComboField(Canvas& c, const Frame& f);
void PaintTabItem(Canvas& c, const Frame& f);
void PaintStateLabel(Canvas& c, const Frame& f);

// Two frames: normal, hovered.
void PaintSwitchOff(Canvas& c, const Frame& f);
void PaintSwitchOn(Canvas& c, const Frame& f);
// Two frames: the empty track, the filled part.
void PaintSliderBar(Canvas& c, const Frame& f);
void PaintSliderThumb(Canvas& c, const Frame& f);
void PaintDpiThumb(Canvas& c, const Frame& f);
// Two frames: normal, hovered or selected.
void PaintListRow(Canvas& c, const Frame& f);
void PaintCalloutBox(Canvas& c, const Frame& f);
// Three frames: normal, hovered, selected.
void PaintMoreButton(Canvas& c, const Frame& f);

void PaintMenuBackground(Canvas& c, const Frame& f);
void PaintMenuHighlight(Canvas& c, const Frame& f);

}  // namespace skin
