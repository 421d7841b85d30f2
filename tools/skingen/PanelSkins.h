// Painters of the surfaces: the window background, caption and tab column, page panels and
// content areas, the message box, balloons and the dialog shadow.  Most of them are drawn as
// nine-grids, so their corners stay sharp at any size and their edges stretch.
#pragma once

#include "tools/skingen/SkinManifest.h"

namespace skin {

void PaintWindowBackground(Canvas& c, const Frame& f);
void PaintCaptionStrip(Canvas& c, const Frame& f);
void PaintTabColumn(Canvas& c, const Frame& f);
void PaintPagePanel(Canvas& c, const Frame& f);
void PaintPanelCaption(Canvas& c, const Frame& f);
void PaintContentArea(Canvas& c, const Frame& f);
void PaintWell(Canvas& c, const Frame& f);
void PaintNoticeArea(Canvas& c, const Frame& f);
void PaintDeviceArea(Canvas& c, const Frame& f);
void PaintEventCaption(Canvas& c, const Frame& f);
void PaintPromptBackground(Canvas& c, const Frame& f);
void PaintTipBackground(Canvas& c, const Frame& f);
void PaintTipArrowLeft(Canvas& c, const Frame& f);
void PaintTipArrowRight(Canvas& c, const Frame& f);
void PaintTipArrowTop(Canvas& c, const Frame& f);
void PaintDialogShadow(Canvas& c, const Frame& f);

}  // namespace skin
