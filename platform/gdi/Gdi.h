#pragma once
// Everything of the drawing layer: handles and constants, the drawing calls by
// their system names, and the framework's CDC, CPen, CBrush, CFont, CBitmap
// and CRgn classes.

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"
