/*
 * Holds the pointer to the installed capture switch, with a static fallback answered while it is
 * null, and pastes records into a document without a view.
 */
#include "document/CaptureSwitch.h"

#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"

namespace {
IDocumentCaptureSwitch* g_switch = nullptr;
}

IDocumentCaptureSwitch& GetCaptureSwitch()
{
    static CViewlessCaptureSwitch defaults;
    return g_switch ? *g_switch : defaults;
}

void SetCaptureSwitch(IDocumentCaptureSwitch* captureSwitch) { g_switch = captureSwitch; }

void PasteObjectsWithoutView(CVistrelDoc& document, HGLOBAL records)
{
    // No records read means no canvas fit and no undo step.
    if (ReadTransferBlock(document, records, TransferReader::Paste).empty()) return;
    document.FitCanvasToObjects();
    document.SaveUndoState(document.AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
}
