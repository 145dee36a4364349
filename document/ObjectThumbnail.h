#pragma once
// The thumbnails (".tmb", 24-bit BMP) of library items: one object,
// or a group of objects, rendered by the document as the canvas shows them,
// squared about their bounds with a margin and scaled down. The program
// writes them for the user's styles and objects, the factory tool for the
// items the program ships.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <vector>

class CDrawObject;
class CVistrelDoc;

// The side of the thumbnails the program writes, and of those the factory
// ships (the lists show both 64 units square; 128 pixels stay sharp on a
// screen of two pixels per unit).
constexpr int kLibraryThumbnailSide = 50;
constexpr int kFactoryThumbnailSide = 128;

// A thumbnail's side in pixels and its ground (the factory shows bevel and
// shadow styles on a light or a dark one).
struct ThumbnailLook {
    int side = kLibraryThumbnailSide;
    COLORREF ground = RGB(255, 255, 255);
    // A 32-bit BMP instead: the objects over white in B, G, R (what a reader
    // of the 24-bit form shows) and their coverage in the fourth byte, so a
    // list can show them on a ground that contrasts with them (a white
    // speech bubble on a white list). For the factory's library objects.
    bool coverage = false;
};

// The object on white, or on checks (styles, so a transparency shows what
// it lets through). The kit's error number, 0 when written; nothing is
// written (and 0 answered) for an object without extent.
UINT SaveObjectThumbnailFile(CVistrelDoc& doc, CDrawObject* object, const CString& path, bool checkerboard,
                             const ThumbnailLook& look = ThumbnailLook());
// The objects on white, framed to the bounds of bounds.
UINT SaveObjectsThumbnailFile(CVistrelDoc& doc, const std::vector<CDrawObject*>& bounds,
                              const std::vector<CDrawObject*>& objects, const CString& path,
                              const ThumbnailLook& look = ThumbnailLook());
