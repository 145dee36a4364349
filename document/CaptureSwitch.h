#pragma once
// What the document's capture and clipboard code asks of its active canvas
// view. The defaults keep the document consistent on their own; the canvas
// view installs the full behaviour.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Types.h"

class CView;
class CVistrelDoc;

class IDocumentCaptureSwitch {
public:
    virtual ~IDocumentCaptureSwitch() = default;
    // The active view recomputes its scroll sizes and its zoom.
    virtual void RefitActiveView(CVistrelDoc& document) { (void)document; }
    // The active view pastes the object records of the block (which stays
    // the clipboard's) and trims its canvas to them. Default: the records
    // are read as a paste, the canvas fitted and an undo snapshot taken.
    virtual void PasteObjects(CVistrelDoc& document, HGLOBAL records);
    // The document's active canvas view, or null. Default: none.
    virtual CView* ActiveView(CVistrelDoc& document)
    {
        (void)document;
        return nullptr;
    }
    // A capture taken in edit mode (R, G, B rows top-down) becomes a new
    // bitmap object of the active view; false when none was made. Default:
    // no view, no object.
    virtual bool InsertCaptureObject(CVistrelDoc& document, const BYTE* rgb, int width, int height)
    {
        (void)document, (void)rgb, (void)width, (void)height;
        return false;
    }
};

// The installed switch, or the defaults; null restores the defaults.
IDocumentCaptureSwitch& GetCaptureSwitch();
void SetCaptureSwitch(IDocumentCaptureSwitch* captureSwitch);
