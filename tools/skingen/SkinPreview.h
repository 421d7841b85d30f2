// A preview of the skin in use: the main window at 1280 x 780 on its performance page, put
// together from the skin's own pictures the way the window lays them out (nine-grids, strips,
// frames of the states), with the texts and the code-drawn controls roughed in.  The contact
// sheet starts with it, so a reviewer sees the pieces together before seeing them one by one.
#pragma once

#include <string>

#include "tools/skingen/Canvas.h"

namespace skin {

constexpr int kPreviewWidth = 1280;
constexpr int kPreviewHeight = 780;

void DrawWindowPreview(Canvas& canvas, double x, double y);
// The window on its home page with two devices in the list.
void DrawHomePreview(Canvas& canvas, double x, double y);
// The window on its key page for the model layout (the text of a data/device/<model>.xml): the
// model's mouse picture with the layout's button callouts.
void DrawKeyPagePreview(Canvas& canvas, double x, double y, const std::string& layout);

}  // namespace skin
