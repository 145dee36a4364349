#pragma once
// What the document's capture and clipboard code asks of its active canvas
// view. The canvas view installs the full behaviour; without a view, the
// document keeps itself consistent on its own (CViewlessCaptureSwitch).

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Types.h"

class CView;
class CVistrelDoc;

class ICaptureSwitchServices {
public:
    virtual ~ICaptureSwitchServices() = default;
    // The active view recomputes its scroll sizes and its zoom.
    virtual void RefitActiveView(CVistrelDoc& document) = 0;
    // The active view pastes the object records of the block (which stays
    // the clipboard's) and trims its canvas to them.
    virtual void PasteObjects(CVistrelDoc& document, HGLOBAL records) = 0;
    // The document's active canvas view, or null: the one route from the
    // document to its canvas.
    virtual CView* ActiveView(CVistrelDoc& document) = 0;
    // A capture taken in edit mode (R, G, B rows top-down) becomes a new
    // bitmap object of the active view; false when none was made.
    virtual bool InsertCaptureObject(CVistrelDoc& document, const BYTE* rgb, int width, int height) = 0;
};

// Pastes object records into a document that has no canvas view: the
// records are read as a paste, the canvas fitted and an undo snapshot taken.
void PasteObjectsWithoutView(CVistrelDoc& document, HGLOBAL records);

// The switch used while none is installed (and the base of doubles that
// answer only some calls): no view to refit, paste, name or insert into.
class CViewlessCaptureSwitch : public ICaptureSwitchServices {
public:
    void RefitActiveView(CVistrelDoc&) override {}
    void PasteObjects(CVistrelDoc& document, HGLOBAL records) override { PasteObjectsWithoutView(document, records); }
    CView* ActiveView(CVistrelDoc&) override { return nullptr; }
    bool InsertCaptureObject(CVistrelDoc&, const BYTE*, int, int) override { return false; }
};
