#pragma once
// What the document's export commands ask of the rest of the program: the
// active canvas view's steps around an export and before the drawing is
// closed, switched or rendered, and the Export Animation dialog. The
// program's own (used while none is installed) takes the steps on the
// document's active canvas view and runs the animation floor's dialog;
// tests install their doubles.

#include "animation/AnimationExportValues.h"

class CVistrelDoc;

class IDocumentExportServices {
public:
    virtual ~IDocumentExportServices() = default;
    // The active view stops its animation playback, so that its timer never
    // draws a frame mid-way through an export, a close, a mode switch or a render.
    virtual void StopPlayback(CVistrelDoc& document) = 0;
    // The active view clears its current object and repaints at once; after
    // an animation export it also rebuilds its whole back buffer.
    virtual void ClearCurrentObject(CVistrelDoc& document, bool afterAnimationExport) = 0;
    // Runs the Export Animation dialog on the values (modal).
    virtual void RunAnimationExport(CAnimationExportValues& values) = 0;
};

// The program's own: the steps reach the canvas view that the document's
// capture switch names active (ICaptureSwitchServices::ActiveView).
class CCanvasExportHost : public IDocumentExportServices {
public:
    void StopPlayback(CVistrelDoc& document) override;
    void ClearCurrentObject(CVistrelDoc& document, bool afterAnimationExport) override;
    void RunAnimationExport(CAnimationExportValues& values) override;
};
