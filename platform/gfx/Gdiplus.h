// Everything of the GDI+-style drawing classes in one include.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageAttributes.h"
#include "platform/gfx/ImageCache.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/StringFormat.h"
