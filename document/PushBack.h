#pragma once
// What a Push-Back object (DropType EFF_XRAY) shows: the objects below it
// that its rectangle meets, with the one directly below pushed back by its
// DropOffset.

#include "objects/DrawObject.h"
#include "platform/framework/String.h"

#include <vector>

class CVistrelDoc;

// The objects a Push-Back object's layer shows, in the order they are
// composed into it (list: the drawing order, up to the object itself).
std::vector<CDrawObject*> PushBackShows(const CDrawObject& pushBack, const std::vector<CDrawObject*>& list);

// Makes the object's layer (its bitmap, at its outer size, transparent) and
// composes the objects shown into it, in order.
void ComposePushBackLayer(CVistrelDoc& document, CDrawObject& pushBack, const std::vector<CDrawObject*>& shows);

// For a scaled render: the Push-Back object's id and the ids of what it shows.
struct CPushBackRecord {
    CString id;
    std::vector<CString> shows;
};
