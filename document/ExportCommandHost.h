#pragma once
// What the document's export commands ask of the rest of the program: the
// active canvas view's steps around an export, and the Export Animation
// dialog. The defaults take the steps on the document's active canvas view
// and run the animation floor's dialog; tests install their doubles.

#include "animation/AnimationExportValues.h"

class CVistrelDoc;

class IDocumentExportHost {
public:
    virtual ~IDocumentExportHost() = default;
    // The active view stops its animation playback.
    virtual void StopPlayback(CVistrelDoc& document);
    // The active view clears its current object and repaints at once; after
    // an animation export it also rebuilds its whole back buffer.
    virtual void ClearCurrentObject(CVistrelDoc& document, bool afterAnimationExport);
    // Runs the Export Animation dialog on the values (modal).
    virtual void RunAnimationExport(CAnimationExportValues& values);
};

// The installed host, or the defaults; null restores the defaults.
IDocumentExportHost& GetDocumentExportHost();
void SetDocumentExportHost(IDocumentExportHost* host);
