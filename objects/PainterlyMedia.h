#pragma once
// The brushes and papers of painterly rendering: found in the texture
// registry or loaded from the NPR library folder ("Brushes\", "Paper\"),
// a missing file reported once and its setting cleared; a tonal paper's
// companion files ("x.pn1" brings "x.pn2", "x.pt1" brings "x.pt2" and
// "x.pt3") come along silently when they exist.

#include "objects/StageKernels.h"
#include "platform/framework/String.h"

class CDrawObject;

// The pictures, borrowed from the registry until a resize makes a copy.
struct CPainterlyMedia {
    CStagePicture brush;
    CStagePicture papers[3];  // paper 2 and 3 only in tonal mode
    bool HasBrush() const { return brush.pixels != nullptr; }
    bool HasPaper() const { return papers[0].pixels != nullptr; }
};

// The object's brush into media.brush; false when none is used (no name,
// or the file could be had neither way: then reported and NPRPen cleared).
bool LoadPainterlyBrush(CDrawObject& object, CPainterlyMedia& media);
// The object's paper (and tonal companions) into media.papers; false when
// there is none (reported and NPRPaper cleared as for the brush).
bool LoadPainterlyPapers(CDrawObject& object, CPainterlyMedia& media);

// The brush variant a stroke starts on: brushes named ".pn0" vary by object
// (the low bytes of characters 1 to 3 of its id), every other brush starts on 0.
int BrushStartVariant(const CString& brushName, const CString& objectId);
