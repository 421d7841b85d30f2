// Everything of the GDI-style drawing calls in one include.
#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiDraw.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/GdiText.h"
#include "platform/gfx/GdiTypes.h"
