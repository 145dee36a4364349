/*
 * Pastes transferred records directly into a document, saving the undo state last, once objects
 * and canvas are settled.
 */
#include "document/CaptureSwitchServices.h"

#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"

void PasteObjectsWithoutView(CVistrelDoc& document, HGLOBAL records)
{
    if (ReadTransferBlock(document, records, TransferReader::Paste).empty()) return;
    document.FitCanvasToObjects();
    document.SaveUndoState(document.AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
}
