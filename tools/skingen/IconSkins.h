// Painters of the icons under icon/ and of the connection-mode icons: tab icons, function-type
// icons, the record button icons, the event icons of the macro list and the battery parts.
#pragma once

#include "tools/skingen/SkinManifest.h"

namespace skin {

// Tab icons: normal, hover, selected, disabled.
void PaintTabHome(Canvas& c, const Frame& f);
void PaintTabKeys(Canvas& c, const Frame& f);
void PaintTabPerformance(Canvas& c, const Frame& f);
void PaintTabMacro(Canvas& c, const Frame& f);
void PaintTabText(Canvas& c, const Frame& f);
void PaintTabLighting(Canvas& c, const Frame& f);
void PaintTabSettings(Canvas& c, const Frame& f);

// Function types: normal, selected.
void PaintKeyTypeDefault(Canvas& c, const Frame& f);
void PaintKeyTypeMouse(Canvas& c, const Frame& f);
void PaintKeyTypeKeyboard(Canvas& c, const Frame& f);
void PaintKeyTypeMacro(Canvas& c, const Frame& f);
void PaintKeyTypeMedia(Canvas& c, const Frame& f);
void PaintKeyTypeShortcut(Canvas& c, const Frame& f);
void PaintKeyTypeDisabled(Canvas& c, const Frame& f);
void PaintKeyTypeProgram(Canvas& c, const Frame& f);
void PaintKeyTypeWebPage(Canvas& c, const Frame& f);
void PaintKeyTypeText(Canvas& c, const Frame& f);

// Button icons: normal, hover, pressed, disabled.
void PaintArrowUpIcon(Canvas& c, const Frame& f);
void PaintRecordIcon(Canvas& c, const Frame& f);
void PaintStopRecordIcon(Canvas& c, const Frame& f);
// Macro events: key normal, key selected, mouse button normal, mouse button selected.
void PaintEventIcons(Canvas& c, const Frame& f);
// Connection modes: by cable, through the receiver.
void PaintModeIcons(Canvas& c, const Frame& f);

void PaintBatteryBody(Canvas& c, const Frame& f);
void PaintBatteryLevel(Canvas& c, const Frame& f);
void PaintChargingBolt(Canvas& c, const Frame& f);

}  // namespace skin
